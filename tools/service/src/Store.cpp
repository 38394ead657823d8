/*
 * Keeps the members and all they own in an SQLite database: genies, items, study progress,
 * friends, notes and presents. Opening it creates the tables, and fills in demo data when there
 * are no users. Reads copy rows into plain structs by column position; writes insert or update,
 * with counters and item counts held in range. The lists of people start from a query for ids and
 * build each person from the user, genie and progress rows. Days are taken from the service clock,
 * so shifting it moves attendance and the presents of the day as well.
 */
#include "Store.h"

#include <algorithm>
#include <tuple>

#include "Digest.h"
#include "Rules.h"

namespace service {

// These words are stored in the database and must agree with the CHECK on progress.module.
// Changing one would leave the rows saved under the old word unread. The last return serves a
// value outside the enum.
const char* moduleName(Module m) {
  switch (m) {
    case Module::Voca: return "voca";
    case Module::VocaFinal: return "vocafinal";
    case Module::Bean: return "bean";
    case Module::Valley: return "valley";
  }
  return "voca";
}

namespace {

// Runs at each opening, where IF NOT EXISTS leaves existing tables as they are. A column added
// here therefore reaches old databases only through an ALTER in createSchema(), as with ruby. Most
// data hangs on users with ON DELETE CASCADE, so deleting a user takes it along while foreign keys
// are on.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users(
  uidx INTEGER PRIMARY KEY AUTOINCREMENT,
  uid TEXT NOT NULL UNIQUE,
  pass TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '',
  nickname TEXT NOT NULL UNIQUE,
  gender INTEGER NOT NULL DEFAULT 0,
  phone TEXT NOT NULL DEFAULT '',
  coin INTEGER NOT NULL DEFAULT 0,
  cookie INTEGER NOT NULL DEFAULT 0,
  ruby INTEGER NOT NULL DEFAULT 0,
  hero_num INTEGER NOT NULL DEFAULT 0,
  attend_day INTEGER NOT NULL DEFAULT 0,
  attend_count INTEGER NOT NULL DEFAULT 0,
  created_day INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS genies(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  charid INTEGER NOT NULL,
  boss INTEGER NOT NULL DEFAULT 0,
  face INTEGER NOT NULL DEFAULT 3,
  level INTEGER NOT NULL DEFAULT 1,
  exp INTEGER NOT NULL DEFAULT 0,
  phy REAL NOT NULL, mana REAL NOT NULL, dex REAL NOT NULL,
  limit_level INTEGER NOT NULL,
  UNIQUE(uidx, charid));
CREATE TABLE IF NOT EXISTS items(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  itemid INTEGER NOT NULL,
  num INTEGER NOT NULL,
  PRIMARY KEY(uidx, itemid));
CREATE TABLE IF NOT EXISTS progress(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  module TEXT NOT NULL CHECK(module IN ('voca','vocafinal','bean','valley')),
  level INTEGER NOT NULL,
  unit INTEGER NOT NULL,
  point INTEGER NOT NULL DEFAULT 0,
  star INTEGER NOT NULL DEFAULT 0,
  end_date INTEGER NOT NULL DEFAULT 0,
  study_min INTEGER NOT NULL DEFAULT 0,
  kind INTEGER NOT NULL DEFAULT 0,
  re_num INTEGER NOT NULL DEFAULT 0,
  stage_day INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(uidx, module, level, unit));
CREATE TABLE IF NOT EXISTS friends(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  fidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  friendship INTEGER NOT NULL DEFAULT 0,
  ban INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(uidx, fidx));
CREATE TABLE IF NOT EXISTS friend_requests(
  from_uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  to_uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  day INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(from_uidx, to_uidx));
CREATE TABLE IF NOT EXISTS notes(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  to_uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  from_uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  content TEXT NOT NULL,
  itemid INTEGER NOT NULL DEFAULT 0,
  itemnum INTEGER NOT NULL DEFAULT 0,
  genie_id INTEGER NOT NULL DEFAULT 0,
  genie_face INTEGER NOT NULL DEFAULT 0,
  isget INTEGER NOT NULL DEFAULT 0,
  wdate TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS today_presents(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  fidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  day INTEGER NOT NULL,
  PRIMARY KEY(uidx, fidx, day));
CREATE TABLE IF NOT EXISTS presents(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  itemid INTEGER NOT NULL,
  itemnum INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS valley_runs(
  uidx INTEGER PRIMARY KEY REFERENCES users(uidx) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  unit INTEGER NOT NULL,
  items TEXT NOT NULL,
  companion INTEGER NOT NULL,
  replay INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS bean_runs(
  uidx INTEGER PRIMARY KEY REFERENCES users(uidx) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  unit INTEGER NOT NULL,
  items TEXT NOT NULL,
  companion INTEGER NOT NULL,
  replay INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runs(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  module TEXT NOT NULL,
  level INTEGER NOT NULL,
  unit INTEGER NOT NULL,
  started_ms INTEGER NOT NULL,
  rewarded INTEGER NOT NULL,
  success TEXT NOT NULL,
  fail TEXT NOT NULL,
  end_form TEXT,
  end_reply TEXT,
  PRIMARY KEY(uidx, module));
CREATE TABLE IF NOT EXISTS course_modes(
  uidx INTEGER NOT NULL REFERENCES users(uidx) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  mode TEXT NOT NULL,
  PRIMARY KEY(uidx, level));
CREATE TABLE IF NOT EXISTS notices(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL,
  image TEXT NOT NULL DEFAULT '',
  link TEXT NOT NULL DEFAULT '',
  active INTEGER NOT NULL DEFAULT 1);
)SQL";

// Must name each table of kSchema: one left out would keep its rows through a reset. Tables that
// refer to users stand before it.
constexpr const char* kTables[] = {
    "bean_runs",       "valley_runs", "runs",     "course_modes", "today_presents", "presents", "notes",
    "friend_requests", "friends",     "progress", "items",        "genies",         "notices",  "users"};

// Reads by position, so the order here and in kUserCols must change together. The statement must
// already stand on a row.
User readUser(Stmt& s) {
  User u;
  u.uidx = s.integer(0);
  u.uid = s.text(1);
  u.pass = s.text(2);
  u.name = s.text(3);
  u.nickname = s.text(4);
  u.coin = s.integer(5);
  u.cookie = s.integer(6);
  u.heroNum = s.integer(7);
  u.attendDay = s.integer(8);
  u.attendCount = s.integer(9);
  return u;
}
// Ends in a space, ready for a WHERE to be appended.
constexpr const char* kUserCols =
    "SELECT uidx, uid, pass, name, nickname, coin, cookie, hero_num, attend_day, attend_count "
    "FROM users ";

// Bound to the column order of kGenieCols in the same way; the three abilities are read as reals.
GenieRow readGenie(Stmt& s) {
  GenieRow g;
  g.seq = s.integer(0);
  g.charId = s.integer(1);
  g.boss = s.integer(2);
  g.face = s.integer(3);
  g.level = s.integer(4);
  g.exp = s.integer(5);
  g.phy = s.real(6);
  g.mana = s.real(7);
  g.dex = s.real(8);
  g.limitLevel = s.integer(9);
  return g;
}
constexpr const char* kGenieCols =
    "SELECT seq, charid, boss, face, level, exp, phy, mana, dex, limit_level FROM genies ";

}  // namespace

// Seeding is one transaction: if it fails halfway, no users remain and the next opening seeds
// again.
Store::Store(const std::string& dbPath, const Clock& clock) : db_(dbPath), clock_(clock) {
  createSchema();
  if (db_.scalar(0, "SELECT COUNT(*) FROM users") == 0) db_.transaction([&] { seed(); });
}

void Store::createSchema() {
  db_.exec(kSchema);
  // Data folders made before rubies were kept lack the column.
  if (db_.scalar(0, "SELECT COUNT(*) FROM pragma_table_info('users') WHERE name = 'ruby'") == 0) {
    // SQLite accepts a new NOT NULL column only with a default, which also gives the existing
    // members 0 rubies.
    db_.exec("ALTER TABLE users ADD COLUMN ruby INTEGER NOT NULL DEFAULT 0");
  }
}

void Store::reset() {
  db_.exec("PRAGMA foreign_keys=OFF");
  db_.transaction([&] {
    for (const char* t : kTables) db_.exec(std::string("DROP TABLE IF EXISTS ") + t);
    createSchema();
    seed();
  });
  db_.exec("PRAGMA foreign_keys=ON");
}

std::optional<User> Store::userByUid(const std::string& uid) {
  Stmt s = db_.query(std::string(kUserCols) + "WHERE uid = ?", uid);
  if (!s.next()) return std::nullopt;
  return readUser(s);
}

std::optional<User> Store::userByIdx(int64_t uidx) {
  Stmt s = db_.query(std::string(kUserCols) + "WHERE uidx = ?", uidx);
  if (!s.next()) return std::nullopt;
  return readUser(s);
}

// Number and uid must belong to the same user. An unknown number and a uid that doesn't fit it
// give the same empty result.
std::optional<User> Store::member(int64_t uidx, const std::string& uid) {
  auto u = userByIdx(uidx);
  if (!u || u->uid != uid) return std::nullopt;
  return u;
}

bool Store::uidTaken(const std::string& uid) {
  return db_.scalar(0, "SELECT COUNT(*) FROM users WHERE uid = ?", uid) > 0;
}

bool Store::nicknameTaken(const std::string& nickname) {
  return db_.scalar(0, "SELECT COUNT(*) FROM users WHERE nickname = ?", nickname) > 0;
}

// uid and nickname are UNIQUE, so the insert can't succeed with one in use; uidTaken() and
// nicknameTaken() tell beforehand. The member starts with 10000 coins. With a charId that isn't a
// character, the member is still created, but without a genie or snacks.
int64_t Store::createUser(const NewUser& u) {
  db_.run(
      "INSERT INTO users(uid, pass, name, nickname, gender, phone, coin, created_day) "
      "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
      u.uid, sha256Hex(u.password), u.name, u.nickname, u.gender, u.phone, int64_t{10000}, clock_.todayDays());
  const int64_t uidx = db_.lastInsertId();
  if (rules::isCharacter(u.charId)) {
    // An unknown face becomes 3, the same as the schema's default. The snack added below shares
    // its number with the character.
    addGenie(uidx, u.charId, rules::isFace(u.face) ? u.face : 3, true);
    // A new member starts with ten of the genie's favourite snack.
    addItem(uidx, u.charId, 10);
  }
  return uidx;
}

// The balance stays between 0 and kMaxCounter: -500 on 300 coins leaves 0, not -200. The result
// doesn't show that something was cut off, so a price has to be checked against the balance before
// it is taken. An unknown member gives 0.
int64_t Store::addCoins(int64_t uidx, int64_t delta) {
  db_.run("UPDATE users SET coin = MIN(?, MAX(0, coin + ?)) WHERE uidx = ?", rules::kMaxCounter, delta, uidx);
  return db_.scalar(0, "SELECT coin FROM users WHERE uidx = ?", uidx);
}

// The same limits as for coins, and again the new balance is returned.
int64_t Store::addCookie(int64_t uidx, int64_t delta) {
  db_.run("UPDATE users SET cookie = MIN(?, MAX(0, cookie + ?)) WHERE uidx = ?", rules::kMaxCounter, delta, uidx);
  return db_.scalar(0, "SELECT cookie FROM users WHERE uidx = ?", uidx);
}

// User doesn't carry the rubies, so the result is how a caller learns the balance; a delta of 0
// reads it without changing it.
int64_t Store::addRubies(int64_t uidx, int64_t delta) {
  db_.run("UPDATE users SET ruby = MIN(?, MAX(0, ruby + ?)) WHERE uidx = ?", rules::kMaxCounter, delta, uidx);
  return db_.scalar(0, "SELECT ruby FROM users WHERE uidx = ?", uidx);
}

// "N" stands for a level whose mode was never set.
std::string Store::courseMode(int64_t uidx, int64_t level) {
  Stmt s = db_.query("SELECT mode FROM course_modes WHERE uidx = ? AND level = ?", uidx, level);
  return s.next() ? s.text(0) : "N";
}

// One row for each member and level: a later mode overwrites the earlier one.
void Store::setCourseMode(int64_t uidx, int64_t level, const std::string& mode) {
  db_.run(
      "INSERT INTO course_modes(uidx, level, mode) VALUES(?, ?, ?) "
      "ON CONFLICT(uidx, level) DO UPDATE SET mode = excluded.mode",
      uidx, level, mode);
}

// In the order the genies were added, as seq only grows.
std::vector<GenieRow> Store::genies(int64_t uidx) {
  std::vector<GenieRow> out;
  Stmt s = db_.query(std::string(kGenieCols) + "WHERE uidx = ? ORDER BY seq", uidx);
  while (s.next()) out.push_back(readGenie(s));
  return out;
}

// At most one row can match, because (uidx, charid) is UNIQUE.
std::optional<GenieRow> Store::genie(int64_t uidx, int64_t charId) {
  Stmt s = db_.query(std::string(kGenieCols) + "WHERE uidx = ? AND charid = ?", uidx, charId);
  if (!s.next()) return std::nullopt;
  return readGenie(s);
}

// The marked genie sorts first. If none is marked, the one added first stands in, so the result is
// empty only for a member without genies.
std::optional<GenieRow> Store::bossGenie(int64_t uidx) {
  Stmt s = db_.query(std::string(kGenieCols) + "WHERE uidx = ? ORDER BY boss DESC, seq LIMIT 1", uidx);
  if (!s.next()) return std::nullopt;
  return readGenie(s);
}

// charId is used directly as an index into kCharacters, so the caller must have checked it. A
// character the member already has breaks the UNIQUE rule. The abilities start at the character's
// base values, at level 1 with no experience.
int64_t Store::addGenie(int64_t uidx, int64_t charId, int64_t face, bool boss) {
  const rules::Character& c = rules::kCharacters[charId];
  // The old leader is unmarked before the insert, so that no two genies lead at once.
  if (boss) db_.run("UPDATE genies SET boss = 0 WHERE uidx = ?", uidx);
  db_.run(
      "INSERT INTO genies(uidx, charid, boss, face, level, exp, phy, mana, dex, limit_level) "
      "VALUES(?, ?, ?, ?, 1, 0, ?, ?, ?, ?)",
      uidx, charId, int64_t{boss ? 1 : 0}, face, c.phy, c.mana, c.dex, int64_t{c.limitLevel});
  return db_.lastInsertId();
}

void Store::makeBoss(int64_t uidx, int64_t charId, int64_t face) {
  // The comparison yields 1 for the chosen genie and 0 for the others, so one statement moves the
  // mark. The member must own charId: otherwise all the marks go to 0 and bossGenie() falls back
  // to the first genie.
  db_.run("UPDATE genies SET boss = (charid = ?) WHERE uidx = ?", charId, uidx);
  db_.run("UPDATE genies SET face = ? WHERE uidx = ? AND charid = ?", face, uidx, charId);
}

// Writes the whole state except the character and the leader mark, which makeBoss() moves. Change
// a row that was read from the store, since each of these columns is overwritten. Asking for uidx
// as well as seq keeps another member's genie out of reach.
void Store::saveGenie(int64_t uidx, const GenieRow& g) {
  db_.run(
      "UPDATE genies SET face = ?, level = ?, exp = ?, phy = ?, mana = ?, dex = ?, "
      "limit_level = ? WHERE uidx = ? AND seq = ?",
      g.face, g.level, g.exp, g.phy, g.mana, g.dex, g.limitLevel, uidx, g.seq);
}

std::vector<ItemRow> Store::items(int64_t uidx) {
  std::vector<ItemRow> out;
  Stmt s = db_.query("SELECT itemid, num FROM items WHERE uidx = ? ORDER BY itemid", uidx);
  while (s.next()) out.push_back({s.integer(0), s.integer(1)});
  return out;
}

// An item the member never had counts as 0.
int64_t Store::itemCount(int64_t uidx, int64_t itemId) {
  return db_.scalar(0, "SELECT num FROM items WHERE uidx = ? AND itemid = ?", uidx, itemId);
}

// Adds n, which may be negative, to the count held, and clampCount() sets the limits for that
// item. The result is the count stored, which can differ from the old count plus n. A row is never
// deleted here, however low its count falls. Reading and writing are two statements, so calls must
// not overlap; the service's mutex sees to that for its handlers.
int64_t Store::addItem(int64_t uidx, int64_t itemId, int64_t n) {
  const int64_t now = rules::clampCount(itemId, itemCount(uidx, itemId) + n);
  db_.run(
      "INSERT INTO items(uidx, itemid, num) VALUES(?, ?, ?) "
      "ON CONFLICT(uidx, itemid) DO UPDATE SET num = excluded.num",
      uidx, itemId, now);
  return now;
}

std::vector<ProgressRow> Store::progress(int64_t uidx, Module m) {
  std::vector<ProgressRow> out;
  // The columns are read by position below; add new ones at the end of both lists.
  Stmt s = db_.query(
      "SELECT level, unit, point, star, end_date, study_min, kind, re_num, stage_day "
      "FROM progress WHERE uidx = ? AND module = ? ORDER BY level, unit",
      uidx, moduleName(m));
  while (s.next()) {
    ProgressRow r;
    r.level = s.integer(0);
    r.unit = s.integer(1);
    r.point = s.integer(2);
    r.star = s.integer(3);
    r.endDate = s.integer(4);
    r.studyMin = s.integer(5);
    r.kind = s.integer(6);
    r.reNum = s.integer(7);
    r.stageDay = s.integer(8);
    out.push_back(r);
  }
  return out;
}

// Searches the module's whole list. An empty result means the unit has no record yet.
std::optional<ProgressRow> Store::progressOf(int64_t uidx, Module m, int64_t level, int64_t unit) {
  for (const ProgressRow& r : progress(uidx, m)) {
    if (r.level == level && r.unit == unit) return r;
  }
  return std::nullopt;
}

// Replaces the whole record of a unit, not single fields. To change one value, read the row with
// progressOf(), alter it and save it; a fresh row would set the rest back to its defaults.
void Store::saveProgress(int64_t uidx, Module m, const ProgressRow& r) {
  db_.run(
      "INSERT INTO progress(uidx, module, level, unit, point, star, end_date, study_min, kind, "
      "re_num, stage_day) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT(uidx, module, level, unit) DO UPDATE SET point = excluded.point, "
      "star = excluded.star, end_date = excluded.end_date, study_min = excluded.study_min, "
      "kind = excluded.kind, re_num = excluded.re_num, stage_day = excluded.stage_day",
      uidx, moduleName(m), r.level, r.unit, r.point, r.star, r.endDate, r.studyMin, r.kind, r.reNum, r.stageDay);
}

// Finds where a member is studying from the Voca records alone. The level is the first of 1 to 3
// that is begun but has fewer than 200 records, or 1 if there is none. The unit is the first one
// without a record. With 200 records in level 1 and units 1 to 5 in level 2, the result is {2, 6}.
std::pair<int64_t, int64_t> Store::studyPosition(int64_t uidx) {
  const auto rows = progress(uidx, Module::Voca);
  int64_t level = 1;
  for (int64_t l = 1; l <= 3; ++l) {
    const auto n = std::count_if(rows.begin(), rows.end(), [&](const ProgressRow& r) { return r.level == l; });
    if (n > 0 && n < 200) {
      level = l;
      break;
    }
  }
  int64_t unit = 1;
  for (;; ++unit) {
    const bool has =
        std::any_of(rows.begin(), rows.end(), [&](const ProgressRow& r) { return r.level == level && r.unit == unit; });
    // A gap is found before the end: with units 1, 2 and 4 recorded, this stops at 3. The bound of
    // 200 ends the loop when all the units have records.
    if (!has || unit >= 200) break;
  }
  return {level, unit};
}

// For an unknown uidx the names and genie keep their defaults, and so does the genie of a member
// who has none. Friendship and ban depend on who is asking, so friends() and searchPeople() fill
// them in.
Person Store::person(int64_t uidx) {
  Person p;
  p.uidx = uidx;
  if (auto u = userByIdx(uidx)) {
    p.nickname = u->nickname;
    p.heroNum = u->heroNum;
  }
  if (auto g = bossGenie(uidx)) p.genie = *g;
  std::tie(p.studyLevel, p.studyUnit) = studyPosition(uidx);
  return p;
}

std::vector<Person> Store::friends(int64_t uidx) {
  // The rows are collected first and the statement is closed by the inner block, so it isn't open
  // while person() runs its own queries.
  std::vector<std::tuple<int64_t, int64_t, int64_t>> rows;
  {
    Stmt s = db_.query("SELECT fidx, friendship, ban FROM friends WHERE uidx = ? ORDER BY fidx", uidx);
    while (s.next()) rows.emplace_back(s.integer(0), s.integer(1), s.integer(2));
  }
  std::vector<Person> out;
  for (const auto& [fidx, friendship, ban] : rows) {
    Person p = person(fidx);
    p.friendship = friendship;
    p.ban = ban;
    out.push_back(std::move(p));
  }
  return out;
}

// The query must give the ids in its first column; the people come back in its order. Moving the
// statement into the block ends it there, before person() queries again.
std::vector<Person> Store::people(Stmt idQuery) {
  std::vector<int64_t> ids;
  {
    Stmt s = std::move(idQuery);
    while (s.next()) ids.push_back(s.integer(0));
  }
  std::vector<Person> out;
  for (int64_t id : ids) out.push_back(person(id));
  return out;
}

// Leaves out the member, people without a genie, those already on the member's friend list, and
// anyone with a request open in either direction. The four uidx values fill those conditions in
// turn, so keep their order with the SQL.
std::vector<Person> Store::recommendations(int64_t uidx, int limit) {
  return people(
      db_.query("SELECT u.uidx FROM users u WHERE u.uidx <> ? "
                "AND EXISTS(SELECT 1 FROM genies g WHERE g.uidx = u.uidx) "
                "AND NOT EXISTS(SELECT 1 FROM friends f WHERE f.uidx = ? AND f.fidx = u.uidx) "
                "AND NOT EXISTS(SELECT 1 FROM friend_requests r WHERE "
                "(r.from_uidx = ? AND r.to_uidx = u.uidx) OR (r.to_uidx = ? AND r.from_uidx = u.uidx)) "
                "ORDER BY u.uidx LIMIT ?",
                uidx, uidx, uidx, uidx, int64_t{limit}));
}

// The oldest day comes first, and requests of one day are sorted by the sender's number.
std::vector<Person> Store::friendRequests(int64_t uidx) {
  return people(db_.query("SELECT from_uidx FROM friend_requests WHERE to_uidx = ? ORDER BY day, from_uidx", uidx));
}

// Newest first. Notes whose item has been taken are listed too, with isGet set.
std::vector<NoteRow> Store::notes(int64_t uidx) {
  std::vector<NoteRow> out;
  Stmt s = db_.query(
      "SELECT seq, from_uidx, content, itemid, itemnum, genie_id, genie_face, isget, wdate "
      "FROM notes WHERE to_uidx = ? ORDER BY seq DESC",
      uidx);
  while (s.next()) {
    NoteRow n;
    n.seq = s.integer(0);
    n.fromUidx = s.integer(1);
    n.content = s.text(2);
    n.itemId = s.integer(3);
    n.itemNum = s.integer(4);
    n.genieId = s.integer(5);
    n.genieFace = s.integer(6);
    n.isGet = s.integer(7);
    n.wdate = s.text(8);
    out.push_back(std::move(n));
  }
  return out;
}

// Rows of earlier days stay in the table but no longer match, so the list empties itself when the
// day changes.
std::vector<int64_t> Store::todayPresents(int64_t uidx) {
  std::vector<int64_t> out;
  Stmt s =
      db_.query("SELECT fidx FROM today_presents WHERE uidx = ? AND day = ? ORDER BY fidx", uidx, clock_.todayDays());
  while (s.next()) out.push_back(s.integer(0));
  return out;
}

// A friendship is two rows, one for each side. This reads the one of uidx, so ban is what uidx
// set, not what the friend did.
std::optional<Store::Link> Store::friendLink(int64_t uidx, int64_t fidx) {
  Stmt s = db_.query("SELECT friendship, ban FROM friends WHERE uidx = ? AND fidx = ?", uidx, fidx);
  if (!s.next()) return std::nullopt;
  return Link{s.integer(0), s.integer(1)};
}

bool Store::hasRequest(int64_t from, int64_t to) {
  return db_.scalar(0, "SELECT COUNT(*) FROM friend_requests WHERE from_uidx = ? AND to_uidx = ?", from, to) > 0;
}

// Asking again while a request is open changes nothing, and the first day stays.
void Store::addRequest(int64_t from, int64_t to) {
  db_.run("INSERT OR IGNORE INTO friend_requests(from_uidx, to_uidx, day) VALUES(?, ?, ?)", from, to,
          clock_.todayDays());
}

void Store::dropRequest(int64_t from, int64_t to) {
  db_.run("DELETE FROM friend_requests WHERE from_uidx = ? AND to_uidx = ?", from, to);
}

// Writes both directions, and clears the requests both ways, so none is left over when each had
// asked the other. A row that already exists keeps its friendship and ban.
void Store::befriend(int64_t a, int64_t b) {
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    db_.run("INSERT OR IGNORE INTO friends(uidx, fidx, friendship, ban) VALUES(?, ?, 0, 0)", x, y);
    dropRequest(x, y);
  }
}

// Moves both sides by the same amount, within 0 and kMaxCounter, so that the two rows stay alike.
// Returns the side of uidx, or 0 if the two aren't friends.
int64_t Store::addFriendship(int64_t uidx, int64_t fidx, int64_t n) {
  db_.run(
      "UPDATE friends SET friendship = MIN(?, MAX(0, friendship + ?)) "
      "WHERE (uidx = ? AND fidx = ?) OR (uidx = ? AND fidx = ?)",
      rules::kMaxCounter, n, uidx, fidx, fidx, uidx);
  return db_.scalar(0, "SELECT friendship FROM friends WHERE uidx = ? AND fidx = ?", uidx, fidx);
}

// Touches only the row of uidx; the friend's own ban is a separate row. Without a friendship
// nothing happens.
void Store::setBan(int64_t uidx, int64_t fidx, int64_t ban) {
  db_.run("UPDATE friends SET ban = ? WHERE uidx = ? AND fidx = ?", ban, uidx, fidx);
}

// Finds nicknames that contain the text, with upper and lower case told apart. An empty text
// matches every nickname, so only the limit holds the list down. The member and people without a
// genie are left out.
std::vector<Person> Store::searchPeople(int64_t uidx, const std::string& text, int limit) {
  // instr() matches the text as it is: no character of it is a pattern.
  auto found =
      people(db_.query("SELECT uidx FROM users WHERE uidx <> ? AND instr(nickname, ?) > 0 "
                       "AND EXISTS(SELECT 1 FROM genies g WHERE g.uidx = users.uidx) ORDER BY uidx LIMIT ?",
                       uidx, text, int64_t{limit}));
  // People who aren't friends are kept in the result, with friendship and ban at their defaults.
  for (Person& p : found) {
    if (auto link = friendLink(uidx, p.uidx)) {
      p.friendship = link->friendship;
      p.ban = link->ban;
    }
  }
  return found;
}

// Looks through the member's own notes, so the seq of someone else's note gives nothing.
std::optional<NoteRow> Store::note(int64_t toUidx, int64_t seq) {
  for (NoteRow& n : notes(toUidx)) {
    if (n.seq == seq) return std::move(n);
  }
  return std::nullopt;
}

// Goes by seq alone, so make sure with note() first that the note belongs to the member.
void Store::markNoteTaken(int64_t seq) { db_.run("UPDATE notes SET isget = 1 WHERE seq = ?", seq); }

// A note starts as not taken: seq and isGet of the given row are ignored, and the database assigns
// the number.
void Store::addNote(int64_t to, const NoteRow& n) {
  db_.run(
      "INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, genie_id, genie_face, "
      "isget, wdate) VALUES(?, ?, ?, ?, ?, ?, ?, 0, ?)",
      to, n.fromUidx, n.content, n.itemId, n.itemNum, n.genieId, n.genieFace, n.wdate);
}

// Notes carrying an item from kItemLevelUp to kCoinBundleLarge, both ends included, outlast the
// block, so those gifts aren't lost with the sender.
void Store::dropNotesOnBlock(int64_t uidx, int64_t fromUidx) {
  db_.run("DELETE FROM notes WHERE to_uidx = ? AND from_uidx = ? AND itemid NOT BETWEEN ? AND ?", uidx, fromUidx,
          rules::kItemLevelUp, rules::kCoinBundleLarge);
}

// One row for each pair and day, so repeating it on the same day has no effect.
void Store::addTodayPresent(int64_t uidx, int64_t fidx) {
  db_.run("INSERT OR IGNORE INTO today_presents(uidx, fidx, day) VALUES(?, ?, ?)", uidx, fidx, clock_.todayDays());
}

std::vector<Notice> Store::notices() {
  std::vector<Notice> out;
  Stmt s = db_.query("SELECT title, image, link FROM notices WHERE active = 1 ORDER BY seq");
  while (s.next()) out.push_back({s.text(0), s.text(1), s.text(2)});
  return out;
}

// Collects the waiting presents and the attendance gift, credits them, and returns the list for
// display. The first field tells them apart: 1 for a present, 2 for attendance. With 3 of item 6
// waiting and genie 4 leading, the first login of a day returns {1, 6, 3} and {2, 4, 2}; a second
// one that day returns nothing.
std::vector<LoginItem> Store::takeLoginRewards(int64_t uidx) {
  std::vector<LoginItem> out;
  std::vector<std::pair<int64_t, int64_t>> waiting;
  {
    Stmt s = db_.query("SELECT itemid, itemnum FROM presents WHERE uidx = ? ORDER BY seq", uidx);
    while (s.next()) waiting.emplace_back(s.integer(0), s.integer(1));
  }
  // The rows go as soon as they are copied, so that the next login can't credit them again.
  db_.run("DELETE FROM presents WHERE uidx = ?", uidx);
  for (const auto& [id, n] : waiting) out.push_back({1, id, n});

  const int64_t today = clock_.todayDays();
  auto u = userByIdx(uidx);
  // Any other day counts, including an earlier one after the clock was moved back.
  if (u && u->attendDay != today) {
    db_.run("UPDATE users SET attend_day = ?, attend_count = attend_count + 1 WHERE uidx = ?", today, uidx);
    // Attendance: two of the leading genie's favourite snack.
    const auto boss = bossGenie(uidx);
    // A member without a genie gets item 1 instead.
    out.push_back({2, boss ? boss->charId : 1, 2});
  }
  for (const LoginItem& li : out) {
    // A coin bundle never enters the items: its value times its number goes to the coins. An id
    // that is neither a bundle nor an item stays in the list but credits nothing.
    if (const int64_t coins = rules::coinBundleValue(li.itemId); coins > 0) {
      addCoins(uidx, coins * li.itemNum);
    } else if (rules::isItem(li.itemId)) {
      addItem(uidx, li.itemId, li.itemNum);
    }
  }
  return out;
}

// --- demo data ---------------------------------------------------------------------------

void Store::seed() {
  // All the dates below are counted back from today, so the demo data looks equally recent
  // whenever it is made.
  const int64_t today = clock_.todayDays();
  // A charId of 0 means that the member has no genie.
  struct Demo {
    const char* uid;
    const char* password;
    const char* name;
    const char* nickname;
    int64_t coin, cookie, hero;
    int64_t charId, face, level;
  };
  // Members are picked by their position in this list further down, so add new ones at the end.
  const Demo demos[] = {
      {"demo", "demo1234", "김데모", "탐셀데모", 150000, 1200, 3, 4, 3, 5},
      {"fresh", "fresh1234", "이새싹", "새싹이", 10000, 0, 0, 1, 3, 1},
      {"nogenie", "nogenie1234", "박대기", "지니대기", 10000, 0, 0, 0, 3, 1},
      {"jimin", "friend1234", "최지민", "지민이", 30000, 800, 5, 2, 1, 7},
      {"sora", "friend1234", "한소라", "소라", 20000, 300, 1, 1, 2, 3},
      {"taeyang", "friend1234", "정태양", "태양", 5000, 100, 0, 4, 4, 2},
      {"haneul", "friend1234", "윤하늘", "하늘", 80000, 2500, 8, 5, 5, 10},
      {"minjun", "friend1234", "오민준", "민준", 12000, 400, 2, 6, 3, 4},
      {"yuna", "friend1234", "서유나", "유나", 45000, 1500, 6, 3, 2, 12},
      // Dexterity 40.5 at level 15: two dictionaries, one for each "ice cream" cloud of unit 6.
      {"demo6", "demo1234", "장여섯", "여섯단원", 50000, 300, 1, 4, 3, 15},
  };
  std::vector<int64_t> id;
  for (const Demo& d : demos) {
    db_.run(
        "INSERT INTO users(uid, pass, name, nickname, coin, cookie, hero_num, created_day) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
        d.uid, sha256Hex(d.password), d.name, d.nickname, d.coin, d.cookie, d.hero, today - 30);
    const int64_t uidx = db_.lastInsertId();
    // Stored before the skip below, so that a member without a genie still holds a place in the
    // list.
    id.push_back(uidx);
    if (d.charId == 0) continue;
    addGenie(uidx, d.charId, d.face, true);
    auto g = genie(uidx, d.charId);
    const rules::Character& c = rules::kCharacters[d.charId];
    // addGenie() gives the values of level 1, so the growth is added once for each level above it:
    // four times for level 5, not at all for level 1.
    const double up = static_cast<double>(d.level - 1);
    g->level = d.level;
    // Puts the genie 20 points past the end of the level before, so that experience and level
    // agree.
    g->exp = static_cast<int64_t>(rules::levelEndExp(static_cast<uint64_t>(d.level - 1))) + 20;
    g->phy += up * c.growPhy;
    g->mana += up * c.growMana;
    g->dex += up * c.growDex;
    saveGenie(uidx, *g);
    addItem(uidx, d.charId, 10);
  }
  const int64_t demo = id[0], jimin = id[3], sora = id[4], taeyang = id[5], haneul = id[6], demo6 = id[9];

  // The demo member: a second genie, items, progress with reviews due, friends and notes.
  addGenie(demo, 1, 2, false);
  // The second genie isn't the leader, so the first keeps its mark. It is set to level 2 by hand,
  // without the growth table.
  if (auto g = genie(demo, 1)) {
    g->level = 2;
    g->exp = 150;
    g->phy += 0.5;
    g->mana += 0.5;
    g->dex += 0.6;
    saveGenie(demo, *g);
  }
  for (auto [item, n] : std::initializer_list<std::pair<int64_t, int64_t>>{
           {4, 12}, {1, 5}, {2, 3}, {11, 2}, {14, 1}, {18, 1}, {19, 1}}) {
    // Sets exact numbers instead of adding: the 10 of item 4 that came with the first genie become
    // 12.
    db_.run("INSERT OR REPLACE INTO items(uidx, itemid, num) VALUES(?, ?, ?)", demo, item, n);
  }
  const auto day = [&](int64_t ago) { return today - ago; };
  // Study dates are saved in the form of yymmddFromDays(), while the day a stage was reached stays
  // a plain day number.
  const auto yymmdd = [&](int64_t ago) { return static_cast<int64_t>(yymmddFromDays(day(ago))); };
  // unit, stars, stage, days since first study, days since the stage was reached
  const int64_t voca[][5] = {{1, 3, 30, 60, 20}, {2, 2, 2, 20, 8}, {3, 3, 1, 2, 2}, {4, 1, 1, 0, 0}};
  // The points follow the stars: 3 stars give 80 + 15 = 95. A unit at stage 1 counts one study,
  // and later stages count two. With units 1 to 4 recorded, studyPosition() gives {1, 5}.
  for (const auto& v : voca) {
    saveProgress(demo, Module::Voca,
                 {1, v[0], 80 + v[1] * 5, v[1], yymmdd(v[3]), 12, v[2], v[2] == 1 ? 1 : 2, day(v[4])});
  }
  saveProgress(demo, Module::VocaFinal, {1, 1, 90, 3, yymmdd(59), 5, 1, 3, day(20)});
  saveProgress(demo, Module::VocaFinal, {1, 2, 70, 2, yymmdd(19), 6, 1, 1, day(19)});
  saveProgress(demo, Module::Bean, {1, 1, 35000, 2, yymmdd(50), 4, 1, 1, day(50)});
  // A second cleared beanstalk unit, played three times: the chooser shows the counts 0 and 2.
  saveProgress(demo, Module::Bean, {1, 2, 48000, 3, yymmdd(30), 5, 1, 3, day(12)});
  saveProgress(demo, Module::Valley, {1, 1, 42000, 3, yymmdd(45), 5, 1, 2, day(40)});
  saveProgress(demo, Module::Valley, {1, 2, 28000, 1, yymmdd(15), 5, 1, 1, day(15)});
  // Valley units to play at every level (studied, no valley record) and one to replay at each of
  // the higher levels: level 2 units 2 and 3, level 3 unit 2 are on today's valley list.
  for (auto [level, units] : std::initializer_list<std::pair<int64_t, int64_t>>{{2, 3}, {3, 2}}) {
    // Level 2 gets units 1 to 3 and level 3 gets units 1 and 2, studied 41 days ago and more.
    for (int64_t u = 1; u <= units; ++u) {
      saveProgress(demo, Module::Voca, {level, u, 95, 3, yymmdd(40 + u), 12, 7, 2, day(10)});
    }
    saveProgress(demo, Module::Valley, {level, 1, 31000, 2, yymmdd(9), 5, 1, 1, day(9)});
  }
  // One unit a day, from 29 days ago for unit 1 to 24 days ago for unit 6.
  for (int64_t u = 1; u <= 6; ++u) {
    saveProgress(jimin, Module::Voca, {1, u, 90, 3, yymmdd(30 - u), 10, 1, 1, day(30 - u)});
  }
  // The member who has studied level 1 through unit 6, whose words have punctuation and a space.
  for (int64_t u = 1; u <= 6; ++u) {
    saveProgress(demo6, Module::Voca, {1, u, 90, 3, yymmdd(20 - u), 10, 1, 1, day(20 - u)});
  }
  // There are no records in level 1, so studyPosition() passes over it and gives {2, 4} for this
  // member.
  for (int64_t u = 1; u <= 3; ++u) {
    saveProgress(haneul, Module::Voca, {2, u, 85, 2, yymmdd(10 - u), 11, 1, 1, day(10 - u)});
  }

  // Within seed() this hides the method of the same name. It sets a starting friendship, equal on
  // both sides, and a ban on the side of a alone.
  const auto befriend = [&](int64_t a, int64_t b, int64_t friendship, int64_t banAtoB) {
    db_.run("INSERT INTO friends(uidx, fidx, friendship, ban) VALUES(?, ?, ?, ?)", a, b, friendship, banAtoB);
    db_.run("INSERT INTO friends(uidx, fidx, friendship, ban) VALUES(?, ?, ?, 0)", b, a, friendship);
  };
  befriend(demo, jimin, 120, 0);
  befriend(demo, sora, 40, 0);
  // Here the demo member has banned the friend, whose own row stays at 0.
  befriend(demo, taeyang, 15, 1);
  // An open request that came in yesterday, ready to be accepted or turned down.
  db_.run("INSERT INTO friend_requests(from_uidx, to_uidx, day) VALUES(?, ?, ?)", haneul, demo, day(1));
  const std::string wdate = clock_.todayDotted();
  // Carries two of item 3, not yet taken.
  db_.run(
      "INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, genie_id, genie_face, "
      "isget, wdate) VALUES(?, ?, ?, 3, 2, 2, 1, 0, ?)",
      demo, jimin, "오늘도 같이 공부하자! 간식 선물이야.", wdate);
  // An item number of 0 makes this a plain message with nothing to take.
  db_.run(
      "INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, genie_id, genie_face, "
      "isget, wdate) VALUES(?, ?, ?, 0, 0, 1, 2, 0, ?)",
      demo, sora, "안녕! 만나서 반가워.", wdate);
  db_.run(
      "INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, genie_id, genie_face, "
      "isget, wdate) VALUES(?, ?, ?, 19, 1, 1, 1, 0, ?)",
      demo, sora, "한계를 넘어 보자! 귀한 선물이야.", wdate);
  // Waits for the demo member's first login, when takeLoginRewards() hands it out along with the
  // attendance gift.
  db_.run("INSERT INTO presents(uidx, itemid, itemnum) VALUES(?, 6, 3)", demo);

  db_.run("INSERT INTO notices(title, image, link) VALUES(?, ?, ?)", "탐셀에 오신 것을 환영해요", "notice_welcome.png",
          "");
}

}  // namespace service
