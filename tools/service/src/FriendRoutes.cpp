// The friend data and the friend actions: answering and sending requests, the nickname search,
// claiming a note's present, writing a note with a snack present, and blocking. Every action
// checks the member, refuses with RS false and a Korean MSG, and changes its rows in one
// transaction.
#include <algorithm>
#include <optional>
#include <string_view>

#include "Profile.h"
#include "Reply.h"
#include "Rules.h"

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

std::string accepted(std::initializer_list<std::pair<const char*, std::string_view>> fields) {
  Reply r;
  add(r.root(), "RS", "true");
  for (const auto& [name, text] : fields) add(r.root(), name, text);
  return r.str();
}

// The other member an action names by f_uIdx: an existing member other than oneself.
std::optional<int64_t> otherMember(Context& c, const Form& f, const User& user) {
  const auto other = f.integer("f_uIdx");
  if (!other || *other == user.uidx || !c.store.userByIdx(*other)) return std::nullopt;
  return other;
}

// "/app/t9d/friend_allow.html": uIdx, uid, f_uIdx, isAllow (1 accept, 0 reject).
// The app reads RS, MSG and KIND (1: now friends; else the request is gone).
std::string friendAllow(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto from = otherMember(c, f, *user);
  const auto allow = f.integer("isAllow");
  if (!from || !allow || (*allow != 0 && *allow != 1)) return refusal("RS", kBadRequest);
  if (!c.store.hasRequest(*from, user->uidx)) return refusal("RS", "이미 처리된 친구 신청이에요.");
  c.store.db().transaction([&] {
    if (*allow == 1)
      c.store.befriend(user->uidx, *from);
    else
      c.store.dropRequest(*from, user->uidx);
  });
  return *allow == 1 ? accepted({{"KIND", "1"}, {"MSG", "친구가 되었어요."}})
                     : accepted({{"KIND", "0"}, {"MSG", "친구 신청을 거절했어요."}});
}

// The search text rule of the app: 2 to 8 code points, each a-z, A-Z, 0-9 or a Hangul
// syllable (U+AC00 to U+D7A3). Bytes that are no UTF-8 fail it.
bool validSearchText(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      const bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
      if (!alnum) return false;
      ++i;
      continue;
    }
    // Every Hangul syllable takes three bytes: 1110xxxx 10xxxxxx 10xxxxxx.
    if ((b & 0xF0) != 0xE0 || i + 2 >= s.size()) return false;
    const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    const uint32_t cp = ((b & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (cp < 0xAC00 || cp > 0xD7A3) return false;
    i += 3;
  }
  return count >= 2 && count <= 8;
}

// "/app/t9d/friend_searchFriend.html": uIdx, uid, searchStr.
// The app reads RS, MSG, FRIEND_LIST and FRIEND_STUDY as in the friend data.
std::string friendSearch(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const std::string& text = f.text("searchStr");
  if (!validSearchText(text)) return refusal("RS", "검색어는 2~8자의 한글/영어/숫자만 가능합니다.");
  Reply r;
  add(r.root(), "RS", "true");
  add(r.root(), "MSG", "");
  addFriendList(r.root(), c.store.searchPeople(user->uidx, text, 20));
  return r.str();
}

// "/app/t9d/friend_apply.html": uIdx, uid, f_uIdx.
// The app reads RS, MSG (shown either way) and RSKIND ("allow": the two are friends now,
// since the other had asked first).
std::string friendApply(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto to = otherMember(c, f, *user);
  if (!to) return refusal("RS", "친구 신청을 할 수 없는 회원이에요.");
  if (c.store.friendLink(user->uidx, *to)) return refusal("RS", "이미 친구예요.");
  if (c.store.hasRequest(user->uidx, *to)) return refusal("RS", "이미 친구 신청을 보냈어요.");
  if (c.store.hasRequest(*to, user->uidx)) {
    c.store.db().transaction([&] { c.store.befriend(user->uidx, *to); });
    return accepted({{"RSKIND", "allow"}, {"MSG", "친구가 되었어요."}});
  }
  c.store.db().transaction([&] { c.store.addRequest(user->uidx, *to); });
  return accepted({{"RSKIND", "apply"}, {"MSG", "친구 신청을 보냈어요."}});
}

// "/app/t9d/friend_readnote.html": uIdx, uid, f_uIdx, seq.
// The app reads RS and MSG and credits the present itself, as done here: a coin bundle pays
// its coins once whatever the count, any other item adds its count held at the item's limit.
std::string friendReadNote(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto from = f.integer("f_uIdx");
  const auto seq = f.integer("seq");
  if (!from || !seq) return refusal("RS", kBadRequest);
  const auto n = c.store.note(user->uidx, *seq);
  if (!n || n->fromUidx != *from || !rules::isItem(n->itemId) || n->itemNum <= 0) {
    return refusal("RS", "받을 수 있는 선물이 없어요.");
  }
  if (n->isGet != 0) return refusal("RS", "이미 받은 선물이에요.");
  c.store.db().transaction([&] {
    if (const int64_t coins = rules::coinBundleValue(n->itemId); coins > 0) {
      c.store.addCoins(user->uidx, coins);
    } else {
      c.store.addItem(user->uidx, n->itemId, n->itemNum);
    }
    c.store.markNoteTaken(n->seq);
  });
  return accepted({{"MSG", "선물을 받았어요."}});
}

// Friendship a note gives, and a present on top.
constexpr int64_t kNoteFriendship = 1, kPresentFriendship = 2;
constexpr size_t kMaxNoteBytes = 1000;

// "/app/t9d/friend_writenote.html": uIdx, uid, f_uIdx, itemID, itemNum, content, genieID,
// genieFace. The present may only be one of the friend genie's favourite snack: free for a
// best friend (friendship 100 or more) while fewer than five free presents went out today and
// none yet to that friend, else one owned snack is taken. The app reads RS, MSG and
// PLUSFRIENDSHIP.
std::string friendWriteNote(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto to = otherMember(c, f, *user);
  const auto link = to ? c.store.friendLink(user->uidx, *to) : std::nullopt;
  if (!link) return refusal("RS", "친구에게만 쪽지를 보낼 수 있어요.");
  const auto back = c.store.friendLink(*to, user->uidx);
  if (back && back->ban != 0) return refusal("RS", "쪽지를 받을 수 없는 친구예요.");
  const auto itemId = f.integer("itemID"), itemNum = f.integer("itemNum");
  const auto genieId = f.integer("genieID"), face = f.integer("genieFace");
  if (!itemId || !itemNum || !genieId || !face || !rules::isFace(*face) || !c.store.genie(user->uidx, *genieId)) {
    return refusal("RS", kBadRequest);
  }
  const std::string& content = f.text("content");
  if (content.size() > kMaxNoteBytes) return refusal("RS", "쪽지가 너무 길어요.");
  const bool present = *itemId != 0 || *itemNum != 0;
  if (!present && content.empty()) return refusal("RS", "내용을 작성해주세요.");
  bool free = false;
  if (present) {
    const auto theirs = c.store.bossGenie(*to);
    if (!theirs || *itemId != theirs->charId || *itemNum != 1) {
      return refusal("RS", "친구 지니가 좋아하는 간식만 선물할 수 있어요.");
    }
    const auto today = c.store.todayPresents(user->uidx);
    free = link->friendship >= rules::kBestFriendship && today.size() < rules::kFreePresentsADay &&
        std::find(today.begin(), today.end(), *to) == today.end();
    if (!free && c.store.itemCount(user->uidx, *itemId) < 1) return refusal("RS", "간식이 부족해요.");
  }
  const int64_t plus = kNoteFriendship + (present ? kPresentFriendship : 0);
  c.store.db().transaction([&] {
    if (present && free) c.store.addTodayPresent(user->uidx, *to);
    if (present && !free) c.store.addItem(user->uidx, *itemId, -1);
    NoteRow n;
    n.fromUidx = user->uidx;
    n.content = content;
    n.itemId = present ? *itemId : 0;
    n.itemNum = present ? 1 : 0;
    n.genieId = *genieId;
    n.genieFace = *face;
    n.wdate = c.clock.todayDotted();
    c.store.addNote(*to, n);
    c.store.addFriendship(user->uidx, *to, plus);
  });
  return accepted(
      {{"PLUSFRIENDSHIP", std::to_string(plus)}, {"MSG", present ? "쪽지와 선물을 보냈어요." : "쪽지를 보냈어요."}});
}

// "/app/t9d/friend_ban.html": uIdx, uid, f_uIdx, isBan (1 block, 0 unblock).
// The app reads RS, MSG and KIND (the friend's new block state).
std::string friendBan(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto to = otherMember(c, f, *user);
  const auto ban = f.integer("isBan");
  if (!ban || (*ban != 0 && *ban != 1)) return refusal("RS", kBadRequest);
  if (!to || !c.store.friendLink(user->uidx, *to)) return refusal("RS", "친구만 차단할 수 있어요.");
  c.store.db().transaction([&] {
    c.store.setBan(user->uidx, *to, *ban);
    if (*ban == 1) c.store.dropNotesOnBlock(user->uidx, *to);
  });
  return *ban == 1 ? accepted({{"KIND", "1"}, {"MSG", "친구를 차단했어요."}})
                   : accepted({{"KIND", "0"}, {"MSG", "차단을 풀었어요."}});
}

}  // namespace

void registerFriendRoutes(Routes& r) {
  r.add("/app/t9d/friendPage.html", friendPage);
  r.add("/app/t9d/friend_allow.html", friendAllow);
  r.add("/app/t9d/friend_searchFriend.html", friendSearch);
  r.add("/app/t9d/friend_apply.html", friendApply);
  r.add("/app/t9d/friend_readnote.html", friendReadNote);
  r.add("/app/t9d/friend_writenote.html", friendWriteNote);
  r.add("/app/t9d/friend_ban.html", friendBan);
}

}  // namespace service
