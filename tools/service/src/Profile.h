#pragma once
// Reply parts that several replies share, in the forms the app reads wherever they appear.
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "Routes.h"

namespace service {

// FRIEND_LIST + FRIEND_STUDY: each FRIEND with UIDX, FRIENDSHIP, NICKNAME, GENIE_CHARID,
// GENIE_BASICFACE, GENIE_LEVEL, GENIE_DEX, GENIE_MANA, GENIE_PHY, HERONUM, BAN; the study list
// FRIEND with UIDX, STUDY_LEVEL, STUDY_UNIT.
void addFriendList(pugi::xml_node root, const std::vector<Person>& friends);
// FRIEND_RECOM_LIST + FRIEND_RECOM_STUDY: as above without FRIENDSHIP and BAN.
void addRecommendations(pugi::xml_node root, const std::vector<Person>& people);
// NOTICE_LIST of NOTICE_POPUP with TITLE, IMAGE, LINK.
void addNotices(pugi::xml_node root, const std::vector<Notice>& notices);
// FILE_VERSION of FILE with LEVEL (its position), FILENAME, VERSION.
void addFileVersions(pugi::xml_node root, const std::vector<Pack>& packs);

// A progress line as the login lists it under STUDY: level|unit|point|star|yymmdd|studyMin|kind|
// then, for word study only, the review due now (`rules::dueReview`), then reNum.
std::string unitInfo(const ProgressRow& r, bool voca, int64_t today);

// wordList of wordInfo with word, mean, snd, sentence, sentenceMean: the words of a unit as the
// study and game start replies carry them.
void addWordList(pugi::xml_node root, const std::vector<const Word*>& words);

}  // namespace service
