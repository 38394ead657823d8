// The friend data. The friend actions (allow, ban, apply, search, notes) add their paths here.
#include "Profile.h"
#include "Reply.h"

namespace service {

namespace {

// "/app/t9d/friendPage.html": uIdx, uid.
// The app reads RS ("false" refused, with MSG), FRIEND_LIST, FRIEND_STUDY, FRIEND_RECOM_LIST,
// FRIEND_RECOM_STUDY, ALLOWFRIEND_LIST (FRIEND with UIDX NICKNAME CHARID BASICFACE LEVEL DEX
// MANA PHY HERONUM), ALLOWFRIEND_STUDY, NOTE_LIST (NOTE with SEQ UIDX CONTENT ITEMID ITEMNUM
// MYGENIEID MYGENIEFACE ISGET WDATE) and TODAYPRESENT_LIST (UIDX).
std::string friendPage(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  Reply r;
  auto root = r.root();
  add(root, "RS", "true");
  add(root, "MSG", "");
  addFriendList(root, c.store.friends(user->uidx));
  addRecommendations(root, c.store.recommendations(user->uidx, 5));

  const auto requests = c.store.friendRequests(user->uidx);
  auto allow = list(root, "ALLOWFRIEND_LIST");
  for (const Person& p : requests) {
    auto e = add(allow, "FRIEND", "");
    add(e, "UIDX", p.uidx);
    add(e, "NICKNAME", p.nickname);
    add(e, "CHARID", p.genie.charId);
    add(e, "BASICFACE", p.genie.face);
    add(e, "LEVEL", p.genie.level);
    add(e, "DEX", p.genie.dex);
    add(e, "MANA", p.genie.mana);
    add(e, "PHY", p.genie.phy);
    add(e, "HERONUM", p.heroNum);
  }
  auto allowStudy = list(root, "ALLOWFRIEND_STUDY");
  for (const Person& p : requests) {
    auto e = add(allowStudy, "FRIEND", "");
    add(e, "UIDX", p.uidx);
    add(e, "STUDY_LEVEL", p.studyLevel);
    add(e, "STUDY_UNIT", p.studyUnit);
  }

  auto notes = list(root, "NOTE_LIST");
  for (const NoteRow& n : c.store.notes(user->uidx)) {
    auto e = add(notes, "NOTE", "");
    add(e, "SEQ", n.seq);
    add(e, "UIDX", n.fromUidx);
    add(e, "CONTENT", n.content);
    add(e, "ITEMID", n.itemId);
    add(e, "ITEMNUM", n.itemNum);
    add(e, "MYGENIEID", n.genieId);
    add(e, "MYGENIEFACE", n.genieFace);
    add(e, "ISGET", n.isGet);
    add(e, "WDATE", n.wdate);
  }
  auto today = list(root, "TODAYPRESENT_LIST");
  for (int64_t id : c.store.todayPresents(user->uidx)) add(today, "UIDX", id);
  return r.str();
}

}  // namespace

void registerFriendRoutes(Routes& r) { r.add("/app/t9d/friendPage.html", friendPage); }

}  // namespace service
