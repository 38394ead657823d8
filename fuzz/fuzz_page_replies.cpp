// The readers of the pages' replies, on any bytes: a draw of each gacha machine, a genie item
// (level and limit) applied to a genie, the word study's start and end (the review test reads
// its replies with the same), the typing games' start (by the valley's and the beanstalk's
// rules) and end, and the friend actions (the answer, the kind, the friendship gain, a search's
// list, a note's present credited).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHarness.h"
#include "account/Genie.h"
#include "account/LoginReplyModels.h"
#include "account/Note.h"
#include "beanStalkPac/StudyData.h"
#include "friends/FriendReplies.h"
#include "friends/FriendRules.h"
#include "hub/GachaPrize.h"
#include "hub/GenieItemReply.h"
#include "kingOfvalley/ValleyReplies.h"
#include "platform/Stage.h"
#include "platform/Xml.h"
#include "shell/Tamsel.h"
#include "vocaStudyPac/Exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::document();  // the models a claimed present credits
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto xml = platform::XmlDocument::parse(bytes);
    const platform::XmlNode root = xml.root();

    for (std::uint32_t tab = 0; tab < 3; ++tab) (void)hub::readGachaPrize(root, tab);
    // A genie at the first level and one at its limit, as the settings page may hold them.
    for (std::uint32_t level : {1u, 100u}) {
        Genie genie(1, 2, 1, 3, level, 0, 10, 10, 10, 100);
        (void)hub::applyLevelItemReply(root, genie, level);
        (void)hub::applyLimitItemReply(root, genie);
    }

    (void)vocaStudyPac::readStartReply(root, 7);
    (void)vocaStudyPac::readEndReply(root);
    (void)kingOfvalley::readStartReply(root, 7);
    (void)kingOfvalley::readEndReply(root);
    miniGame::StartReply beanStart;
    (void)miniGame::readStartReply(root, beanStalkPac::StudyData::startRules(), 7, beanStart);

    (void)friends::answerOf(root);
    (void)LoginReplyModels::toUint(root.child("KIND"));
    auto rows = LoginReplyModels::readFriendList(root.child("FRIEND_LIST"), root.child("FRIEND_STUDY"),
                                                 LoginReplyModels::FriendKind::Friend);
    const std::int64_t gain = friends::friendshipGain(root);
    for (const auto& f : rows)
        if (f) friends::addFriendship(*f, gain);
    for (const auto& note : LoginReplyModels::readNotes(root.child("NOTE_LIST")))
        if (note) (void)friends::creditPresent(*note);
    return 0;
}
