#pragma once
// The valley run's start and end replies as the run can use them, read in full before
// anything is spent or stored; nothing when a reply is not one the run can play or apply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Xml.h"

namespace kingOfvalley {

struct StartReply {
    std::int64_t useCoin = 0;
    std::vector<std::string> words, means, sounds;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> successKind, successNum, failKind, failNum;
};

struct EndReply {
    std::uint32_t bestScore = 0, studyMin = 0, endDate = 0;
    std::int32_t coin = 0, cookie = 0;
};

// The start reply for the member `uIdx` (a reply for another member is nothing).
std::optional<StartReply> readStartReply(const platform::XmlNode& root, std::uint32_t uIdx);
std::optional<EndReply> readEndReply(const platform::XmlNode& root);

}  // namespace kingOfvalley
