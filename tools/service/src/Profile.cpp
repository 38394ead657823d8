/*
 * Builds the shared parts of an XML reply under a root node the caller owns: friends,
 * recommendations, notices, pack versions and words, plus one text line for a progress row. Each
 * list element is appended before its loop, so an empty vector still leaves an empty element in
 * the reply. Nothing is stored here, and entries keep the order of the vector passed in.
 */
#include "Profile.h"

#include <cstdio>

#include "Reply.h"
#include "Rules.h"

namespace service {

namespace {

// Both person lists share this layout; `asFriend` adds the two fields that only make sense between
// friends, FRIENDSHIP and BAN.
void addPerson(pugi::xml_node list, const Person& p, bool asFriend) {
  auto f = add(list, "FRIEND", "");
  add(f, "UIDX", p.uidx);
  if (asFriend) add(f, "FRIENDSHIP", p.friendship);
  add(f, "NICKNAME", p.nickname);
  add(f, "GENIE_CHARID", p.genie.charId);
  add(f, "GENIE_BASICFACE", p.genie.face);
  add(f, "GENIE_LEVEL", p.genie.level);
  add(f, "GENIE_DEX", p.genie.dex);
  add(f, "GENIE_MANA", p.genie.mana);
  add(f, "GENIE_PHY", p.genie.phy);
  add(f, "HERONUM", p.heroNum);
  if (asFriend) add(f, "BAN", p.ban);
}

// Study positions go in a second list beside the people, in the same order and tied to them by
// UIDX, so both must be built from the same vector.
void addStudy(pugi::xml_node root, const char* name, const std::vector<Person>& people) {
  auto study = list(root, name);
  for (const Person& p : people) {
    auto f = add(study, "FRIEND", "");
    add(f, "UIDX", p.uidx);
    add(f, "STUDY_LEVEL", p.studyLevel);
    add(f, "STUDY_UNIT", p.studyUnit);
  }
}

}  // namespace

void addFriendList(pugi::xml_node root, const std::vector<Person>& friends) {
  auto l = list(root, "FRIEND_LIST");
  for (const Person& p : friends) addPerson(l, p, true);
  addStudy(root, "FRIEND_STUDY", friends);
}

void addRecommendations(pugi::xml_node root, const std::vector<Person>& people) {
  auto l = list(root, "FRIEND_RECOM_LIST");
  for (const Person& p : people) addPerson(l, p, false);
  addStudy(root, "FRIEND_RECOM_STUDY", people);
}

void addNotices(pugi::xml_node root, const std::vector<Notice>& notices) {
  auto l = list(root, "NOTICE_LIST");
  for (const Notice& n : notices) {
    auto e = add(l, "NOTICE_POPUP", "");
    add(e, "TITLE", n.title);
    add(e, "IMAGE", n.image);
    add(e, "LINK", n.link);
  }
}

void addFileVersions(pugi::xml_node root, const std::vector<Pack>& packs) {
  auto l = list(root, "FILE_VERSION");
  int64_t i = 0;
  for (const Pack& p : packs) {
    auto e = add(l, "FILE", "");
    // LEVEL is the index in `packs`, counted from 0, so reordering the vector renumbers the files.
    add(e, "LEVEL", i++);
    add(e, "FILENAME", p.name);
    add(e, "VERSION", p.version);
  }
}

void addWordList(pugi::xml_node root, const std::vector<const Word*>& words) {
  auto l = list(root, "wordList");
  for (const Word* w : words) {
    auto e = add(l, "wordInfo", "");
    add(e, "word", w->word);
    add(e, "mean", w->mean);
    add(e, "snd", w->snd);
    add(e, "sentence", w->sentence);
    add(e, "sentenceMean", w->sentenceMean);
  }
}

std::string unitInfo(const ProgressRow& r, bool voca, int64_t today) {
  char date[16];
  // The date is stored as a number and loses its leading zeros; padding to six digits restores
  // them, so 90105 is written as "090105".
  std::snprintf(date, sizeof date, "%06lld", static_cast<long long>(r.endDate));
  std::string s = std::to_string(r.level) + "|" + std::to_string(r.unit) + "|" + std::to_string(r.point) + "|" +
      std::to_string(r.star) + "|" + date + "|" + std::to_string(r.studyMin) + "|" + std::to_string(r.kind) + "|";
  // For word study `kind` holds the review stage: stage 2 reached on day 100 gives 0 on day 106
  // and 7 from day 107. This extra field makes nine instead of eight, so `voca` must match the
  // kind of row.
  if (voca) s += std::to_string(rules::dueReview(r.kind, r.stageDay, today)) + "|";
  return s + std::to_string(r.reNum);
}

}  // namespace service
