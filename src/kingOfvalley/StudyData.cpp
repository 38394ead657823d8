#include "kingOfvalley/StudyData.h"

#include "account/Friend.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyRules.h"
#include "shell/Tamsel.h"

namespace kingOfvalley {

namespace {

// A companion named to the server: only a recommended user (a member with friends sends none),
// and only when the index points into the list.
std::string companionField() {
    if (!Tamsel::friend_ar.empty() || Tamsel::startFriendIdx < 0) return "";
    const auto idx = static_cast<std::size_t>(Tamsel::startFriendIdx);
    if (idx >= Tamsel::friendRecom_ar.size() || !Tamsel::friendRecom_ar[idx]) return "";
    return std::to_string(Tamsel::friendRecom_ar[idx]->uIdx);
}

}  // namespace

miniGame::StartRules StudyData::startRules() {
    miniGame::StartRules rules;
    rules.practicePath = Valley::VALLEY_PRACTICESTART;
    rules.startPath = Valley::VALLEY_START;
    rules.extraField = "friendUidx";
    rules.extraValue = companionField;
    rules.minWords = 1;
    rules.maxWords = rules::kMaxWords;
    rules.playable = [](std::string_view word, std::string_view, std::string_view) {
        return rules::isPlayableWord(word);
    };
    rules.noLeaderText = StudyData::FAULTY_REPLY;
    return rules;
}

StudyData::StudyData(Valley& valley) : GameStart(miniGame::exchangeRunOf(valley, valley.valley_mc), startRules()) {}

}  // namespace kingOfvalley
