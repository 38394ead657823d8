// Login, guest entry, id and nickname checks, registration and the first-genie save.
#include <cctype>

#include "Profile.h"
#include "Reply.h"
#include "Rules.h"

namespace service {

namespace {

size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool validId(const std::string& id) {
  if (id.size() < 4 || id.size() > 16) return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool validNickname(const std::string& s) {
  const size_t n = codePoints(s);
  return n >= 2 && n <= 8 && s.find_first_of("<>&\"'\t\r\n") == std::string::npos;
}

// Printable ASCII, Hangul syllables and jamo: what the app's font draws for every member who
// sees the name (an emoji drew as an empty box in everyone's friend list).
bool drawableNickname(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c > 0x7E) return false;
      ++i;
      continue;
    }
    if ((c & 0xF0) != 0xE0 || i + 2 >= s.size()) return false;  // both ranges are 3 bytes long
    const uint32_t cp = (uint32_t(c & 0x0F) << 12) | (uint32_t(s[i + 1] & 0x3F) << 6) | uint32_t(s[i + 2] & 0x3F);
    const bool syllable = cp >= 0xAC00 && cp <= 0xD7A3, jamo = cp >= 0x3131 && cp <= 0x318E;
    if (!syllable && !jamo) return false;
    i += 3;
  }
  return true;
}
constexpr const char* kNickCharacters = "별명은 한글, 영문, 숫자로 작성해주세요.";

bool validPassword(const std::string& p) {
  if (p.size() < 6 || p.size() > 16) return false;
  for (char c : p) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

std::string inCase(std::string hex, HexCase hc) {
  if (hc == HexCase::Upper) {
    for (char& ch : hex) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return hex;
}

// "/app/t9d/login.html": uid, uPass, version, chks.
// The app reads LOGIN ("false" / "selgenie" / other), MSG, UIDX, VERSION, USERKEY, SERVERTIME,
// STUDY (VOCASTUDY, BEANGAME, VALLEYGAME of UNITINFO lines; VOCAFINALSTUDY is not kept),
// GENIE/GENIECHAR (SEQ CHARID BOSS BASICFACE LEVEL EXP PHY MANA DEX LIMITLEVEL), FRIEND_LIST,
// FRIEND_STUDY, FRIEND_RECOM_LIST, FRIEND_RECOM_STUDY, ITEM_LIST/ITEM (ITEMID ITEMNUM),
// LOGIN_ITEM (KIND ITEMID ITEMNUM) under the root, NOTICE_LIST, FILE_VERSION, POINT (COOKIE COIN).
std::string login(Context& c, const Form& f) {
  const std::string& uid = f.text("uid");
  const std::string& uPass = f.text("uPass");
  const std::string& chks = f.text("chks");
  if (uid.empty() || uPass.empty() || chks.empty()) return refusal("LOGIN", kBadRequest);
  const HexCase hc = c.settings.hexCase;
  if (chks != sha256Hex(uid, hc)) return refusal("LOGIN", kBadRequest);
  auto user = c.store.userByUid(uid);
  const char* wrong = "아이디 또는 비밀번호가 맞지 않습니다.";
  if (!user) return refusal("LOGIN", wrong);
  // The password digest as the app holds it, in the agreed letter case.
  const std::string passDigest = inCase(user->pass, hc);
  if (uPass != sha256Hex(uid + passDigest, hc)) return refusal("LOGIN", wrong);

  Reply r;
  auto root = r.root();
  const int64_t uidx = user->uidx;
  if (c.store.genies(uidx).empty()) {
    add(root, "LOGIN", "selgenie");
    add(root, "MSG", "함께 공부할 첫 지니를 골라 주세요.");
    add(root, "UIDX", uidx);
    return r.str();
  }

  std::vector<LoginItem> rewards;
  c.store.db().transaction([&] { rewards = c.store.takeLoginRewards(uidx); });
  user = c.store.userByIdx(uidx);
  const int64_t today = c.clock.todayDays();

  add(root, "LOGIN", "true");
  add(root, "MSG", "");
  add(root, "UIDX", uidx);
  add(root, "NICKNAME", user->nickname);
  add(root, "VERSION", c.settings.appVersion);
  add(root, "USERKEY", sha256Hex(uid + c.settings.userKeySeparator + std::to_string(uidx), hc));
  add(root, "GCMNOTE", "1");
  add(root, "GCMFRIEND", "1");
  add(root, "GCMEVENT", "1");
  add(root, "SERVERTIME", c.clock.serverTime14());
  add(root, "TENDAYBEFORE", "");
  add(root, "TENDAYSTART", "");
  add(root, "TENDAYEND", "");

  auto study = list(root, "STUDY");
  const std::pair<const char*, Module> modules[] = {{"VOCASTUDY", Module::Voca},
                                                    {"VOCAFINALSTUDY", Module::VocaFinal},
                                                    {"BEANGAME", Module::Bean},
                                                    {"VALLEYGAME", Module::Valley}};
  for (const auto& [name, m] : modules) {
    auto l = list(study, name);
    for (const ProgressRow& p : c.store.progress(uidx, m)) {
      add(l, "UNITINFO", unitInfo(p, m == Module::Voca, today));
    }
  }

  auto genies = list(root, "GENIE");
  for (const GenieRow& g : c.store.genies(uidx)) {
    auto e = add(genies, "GENIECHAR", "");
    add(e, "SEQ", g.seq);
    add(e, "CHARID", g.charId);
    add(e, "BOSS", g.boss);
    add(e, "BASICFACE", g.face);
    add(e, "LEVEL", g.level);
    add(e, "EXP", g.exp);
    add(e, "LIMITLEVEL", g.limitLevel);
    add(e, "PHY", g.phy);
    add(e, "MANA", g.mana);
    add(e, "DEX", g.dex);
  }

  addFriendList(root, c.store.friends(uidx));
  addRecommendations(root, c.store.recommendations(uidx, 5));

  auto items = list(root, "ITEM_LIST");
  for (const ItemRow& i : c.store.items(uidx)) {
    auto e = add(items, "ITEM", "");
    add(e, "ITEMID", i.itemId);
    add(e, "ITEMNUM", i.num);
  }
  for (const LoginItem& li : rewards) {
    auto e = add(root, "LOGIN_ITEM", "");
    add(e, "KIND", li.kind);
    add(e, "ITEMID", li.itemId);
    add(e, "ITEMNUM", li.itemNum);
  }
  addNotices(root, c.store.notices());
  addFileVersions(root, c.content.packs());
  auto point = list(root, "POINT");
  add(point, "COOKIE", user->cookie);
  add(point, "COIN", user->coin);
  return r.str();
}

// "/app/t9d/login_trial.html": version.
// The app reads LOGIN ("false"), MSG, NOTICE_LIST, FILE_VERSION (FILE with LEVEL, FILENAME,
// VERSION; stored by LEVEL), FRIEND_RECOM_LIST and FRIEND_RECOM_STUDY.
std::string loginTrial(Context& c, const Form&) {
  Reply r;
  auto root = r.root();
  add(root, "LOGIN", "true");
  add(root, "MSG", "");
  add(root, "VERSION", c.settings.appVersion);
  add(root, "SERVERTIME", c.clock.serverTime14());
  addNotices(root, c.store.notices());
  addFileVersions(root, c.content.packs());
  addRecommendations(root, c.store.recommendations(0, 5));
  return r.str();
}

// "/app/prep_chkID.html": chkID. The app reads RS: "0" free, anything else taken.
std::string checkId(Context& c, const Form& f) {
  const std::string& id = f.text("chkID");
  Reply r;
  if (!validId(id)) {
    add(r.root(), "RS", "2");
    add(r.root(), "MSG", "아이디는 영문 소문자와 숫자 4~16자로 작성해주세요.");
  } else if (c.store.uidTaken(id)) {
    add(r.root(), "RS", "1");
    add(r.root(), "MSG", "중복된 아이디입니다.");
  } else {
    add(r.root(), "RS", "0");
    add(r.root(), "MSG", "사용할 수 있는 아이디입니다.");
  }
  return r.str();
}

// "/app/prep_chkNick.html": chkNick. The app reads RS: "0" free, anything else taken.
std::string checkNick(Context& c, const Form& f) {
  const std::string& nick = f.text("chkNick");
  Reply r;
  if (!validNickname(nick)) {
    add(r.root(), "RS", "2");
    add(r.root(), "MSG", "별명은 2자이상8자 이하로 작성해주세요.");
  } else if (!drawableNickname(nick)) {
    add(r.root(), "RS", "2");
    add(r.root(), "MSG", kNickCharacters);
  } else if (c.store.nicknameTaken(nick)) {
    add(r.root(), "RS", "1");
    add(r.root(), "MSG", "중복된 별명입니다.");
  } else {
    add(r.root(), "RS", "0");
    add(r.root(), "MSG", "사용할 수 있는 별명입니다.");
  }
  return r.str();
}

// "/app/t9d/member_reg.html": id, pass (as typed), name, nickname, gender, phone, charID,
// basicFace. The app reads RS: "1" registered, anything else failed (MSG is not shown).
// Without a valid starter genie the account waits for its first genie at the first login.
std::string registerMember(Context& c, const Form& f) {
  const auto fail = [](const char* msg) {
    Reply r;
    add(r.root(), "RS", "0");
    add(r.root(), "MSG", msg);
    return r.str();
  };
  NewUser u;
  u.uid = f.text("id");
  u.password = f.text("pass");
  u.name = f.text("name");
  u.nickname = f.text("nickname");
  u.phone = f.text("phone");
  u.gender = f.integer("gender").value_or(0);
  const int64_t charId = f.integer("charID").value_or(0);
  u.charId = rules::isStarter(charId) ? charId : 0;
  u.face = f.integer("basicFace").value_or(3);
  if (!validId(u.uid)) return fail("아이디는 영문 소문자와 숫자 4~16자로 작성해주세요.");
  if (!validPassword(u.password)) return fail("비밀번호는 영문,숫자 6~16자로 작성해주세요.");
  if (codePoints(u.name) < 2 || codePoints(u.name) > 8) return fail("이름은 2자이상8자 이하로 작성해주세요.");
  if (!validNickname(u.nickname)) return fail("별명은 2자이상8자 이하로 작성해주세요.");
  if (!drawableNickname(u.nickname)) return fail(kNickCharacters);
  if (u.phone.size() > 20) return fail("휴대폰번호를 확인해 주세요.");
  if (c.store.uidTaken(u.uid)) return fail("중복된 아이디입니다.");
  if (c.store.nicknameTaken(u.nickname)) return fail("중복된 별명입니다.");
  int64_t uidx = 0;
  c.store.db().transaction([&] { uidx = c.store.createUser(u); });
  Reply r;
  add(r.root(), "RS", "1");
  add(r.root(), "MSG", "회원 가입 되었습니다.");
  add(r.root(), "UIDX", uidx);
  return r.str();
}

// "/app/t9d/selGenieSave.html": uid, charID, basicFace. Only for a member who has no genie yet.
// The app reads RS ("true" saved, then shows MSG and logs in again) and MSG.
std::string selectFirstGenie(Context& c, const Form& f) {
  auto user = c.store.userByUid(f.text("uid"));
  const auto charId = f.integer("charID");
  const auto face = f.integer("basicFace");
  if (!user || !charId || !face) return refusal("RS", kBadRequest);
  if (!rules::isStarter(*charId) || !rules::isFace(*face)) {
    return refusal("RS", "선택할 수 없는 지니입니다.");
  }
  if (!c.store.genies(user->uidx).empty()) return refusal("RS", "이미 지니를 선택했어요.");
  c.store.db().transaction([&] {
    c.store.addGenie(user->uidx, *charId, *face, true);
    c.store.addItem(user->uidx, *charId, 10);
  });
  Reply r;
  add(r.root(), "RS", "true");
  add(r.root(), "MSG", "지니를 선택했어요. 함께 공부해요!");
  return r.str();
}

}  // namespace

void registerAccountRoutes(Routes& r) {
  r.add("/app/t9d/login.html", login);
  r.add("/app/t9d/login_trial.html", loginTrial);
  r.add("/app/prep_chkID.html", checkId);
  r.add("/app/prep_chkNick.html", checkNick);
  r.add("/app/t9d/member_reg.html", registerMember);
  r.add("/app/t9d/selGenieSave.html", selectFirstGenie);
}

}  // namespace service
