#pragma once
// The service's state in SQLite: members, genies, items, progress, friends, notes, presents and
// notices. The schema is made at start; demo accounts are added to an empty database.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "Db.h"

namespace service {

struct User {
  int64_t uidx = 0;
  std::string uid;
  std::string pass;  // lower-case hex SHA-256 of the password
  std::string name;
  std::string nickname;
  int64_t coin = 0;
  int64_t cookie = 0;
  int64_t heroNum = 0;
  int64_t attendDay = 0;
  int64_t attendCount = 0;
};

struct GenieRow {
  int64_t seq = 0;
  int64_t charId = 0;
  int64_t boss = 0;
  int64_t face = 3;
  int64_t level = 1;
  int64_t exp = 0;
  double phy = 0, mana = 0, dex = 0;
  int64_t limitLevel = 30;
};

struct ItemRow {
  int64_t itemId = 0;
  int64_t num = 0;
};

// One record of a module on a unit. For word study `kind` is the review stage (1, 2, 7, 30)
// and `stageDay` the day it was reached, from which the due review follows.
struct ProgressRow {
  int64_t level = 0, unit = 0;
  int64_t point = 0, star = 0;
  int64_t endDate = 0;  // yymmdd of the first clear
  int64_t studyMin = 0;
  int64_t kind = 0;
  int64_t reNum = 0;
  int64_t stageDay = 0;
};

enum class Module { Voca, VocaFinal, Bean, Valley };
const char* moduleName(Module m);

// Another member as the friend lists show them.
struct Person {
  int64_t uidx = 0;
  std::string nickname;
  int64_t friendship = 0;
  int64_t ban = 0;
  int64_t heroNum = 0;
  GenieRow genie;  // leading genie (charId 0 when none)
  int64_t studyLevel = 1, studyUnit = 1;
};

struct NoteRow {
  int64_t seq = 0, fromUidx = 0;
  std::string content;
  int64_t itemId = 0, itemNum = 0, genieId = 0, genieFace = 0, isGet = 0;
  std::string wdate;
};

struct Notice {
  std::string title, image, link;
};

struct LoginItem {
  int64_t kind = 0;  // 1 present, 2 attendance
  int64_t itemId = 0, itemNum = 0;
};

struct NewUser {
  std::string uid, password, name, nickname, phone;
  int64_t gender = 0;
  int64_t charId = 0;  // 0: no genie yet (the member chooses one at the first login)
  int64_t face = 3;
};

class Store {
 public:
  Store(const std::string& dbPath, const Clock& clock);

  Db& db() { return db_; }
  const Clock& clock() const { return clock_; }

  // Drops every table and starts again with the demo accounts.
  void reset();

  std::optional<User> userByUid(const std::string& uid);
  std::optional<User> userByIdx(int64_t uidx);
  // The member named by both the index and the id that a request carries.
  std::optional<User> member(int64_t uidx, const std::string& uid);
  bool uidTaken(const std::string& uid);
  bool nicknameTaken(const std::string& nickname);
  int64_t createUser(const NewUser& u);

  // Coins and cookie points, held within 0..9999999; return the new value.
  int64_t addCoins(int64_t uidx, int64_t delta);
  int64_t addCookie(int64_t uidx, int64_t delta);
  // Rubies, won in study runs, held within the same bounds.
  int64_t addRubies(int64_t uidx, int64_t delta);

  // The word-study course mode of a level ("N" unless stored otherwise).
  std::string courseMode(int64_t uidx, int64_t level);
  void setCourseMode(int64_t uidx, int64_t level, const std::string& mode);

  std::vector<GenieRow> genies(int64_t uidx);
  std::optional<GenieRow> genie(int64_t uidx, int64_t charId);
  std::optional<GenieRow> bossGenie(int64_t uidx);
  // A new genie of a character at level 1 with the character's start values.
  int64_t addGenie(int64_t uidx, int64_t charId, int64_t face, bool boss);
  void makeBoss(int64_t uidx, int64_t charId, int64_t face);
  void saveGenie(int64_t uidx, const GenieRow& g);

  std::vector<ItemRow> items(int64_t uidx);
  int64_t itemCount(int64_t uidx, int64_t itemId);
  // Adds (or with a negative n takes) pieces, held within the item's storage limit.
  int64_t addItem(int64_t uidx, int64_t itemId, int64_t n);

  std::vector<ProgressRow> progress(int64_t uidx, Module m);
  std::optional<ProgressRow> progressOf(int64_t uidx, Module m, int64_t level, int64_t unit);
  void saveProgress(int64_t uidx, Module m, const ProgressRow& r);
  // The level and unit a member studies at: the first level begun and not finished (else 1)
  // and its first unit without a record.
  std::pair<int64_t, int64_t> studyPosition(int64_t uidx);

  std::vector<Person> friends(int64_t uidx);
  std::vector<Person> recommendations(int64_t uidx, int limit);
  std::vector<Person> friendRequests(int64_t uidx);
  std::vector<NoteRow> notes(int64_t uidx);
  std::vector<int64_t> todayPresents(int64_t uidx);

  // The friend actions. Each is one step of a request's transaction.
  struct Link {
    int64_t friendship = 0;
    int64_t ban = 0;
  };
  // uidx's row for fidx, when fidx is uidx's friend.
  std::optional<Link> friendLink(int64_t uidx, int64_t fidx);
  bool hasRequest(int64_t from, int64_t to);
  void addRequest(int64_t from, int64_t to);
  void dropRequest(int64_t from, int64_t to);
  // Friends both ways at friendship 0, and no request left between the two.
  void befriend(int64_t a, int64_t b);
  // Raises the friendship of both rows by n, held within 0..9999999; returns uidx's new value.
  int64_t addFriendship(int64_t uidx, int64_t fidx, int64_t n);
  void setBan(int64_t uidx, int64_t fidx, int64_t ban);
  // Members (uidx left out) whose nickname holds `text`, by index, at most `limit`.
  std::vector<Person> searchPeople(int64_t uidx, const std::string& text, int limit);
  std::optional<NoteRow> note(int64_t toUidx, int64_t seq);
  void markNoteTaken(int64_t seq);
  void addNote(int64_t to, const NoteRow& n);
  // A block drops the blocked friend's notes to uidx but those carrying items 18 to 21.
  void dropNotesOnBlock(int64_t uidx, int64_t fromUidx);
  void addTodayPresent(int64_t uidx, int64_t fidx);

  std::vector<Notice> notices();

  // The rewards of this login: waiting presents, and the attendance reward of the first login
  // of a day. Their pieces are added to the items (coins for coin bundles).
  std::vector<LoginItem> takeLoginRewards(int64_t uidx);

 private:
  void createSchema();
  void seed();
  Person person(int64_t uidx);
  // The people whose uidx stand in the first column of `idQuery`, in its order; the query is
  // done with before their records are read.
  std::vector<Person> people(Stmt idQuery);

  Db db_;
  const Clock& clock_;
};

}  // namespace service
