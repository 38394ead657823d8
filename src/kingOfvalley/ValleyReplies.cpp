/*
 * Reads the valley's server replies by passing them to the shared mini game readers, adding the
 * valley's start rules.
 */
#include "kingOfvalley/ValleyReplies.h"

#include "kingOfvalley/StudyData.h"

namespace kingOfvalley {

std::optional<StartReply> readStartReply(const platform::XmlNode& root, std::uint32_t uIdx) {
    StartReply reply;
    // Each verdict but Playable drops the whole reply, even fields already filled.
    if (miniGame::readStartReply(root, StudyData::startRules(), uIdx, reply) != miniGame::StartVerdict::Playable) {
        return std::nullopt;
    }
    return reply;
}

std::optional<EndReply> readEndReply(const platform::XmlNode& root) { return miniGame::readEndReply(root); }

}  // namespace kingOfvalley
