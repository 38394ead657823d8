// The valley game: the start of a run (practice or a unit, with the pre-game items) and its end.
// The beanstalk game's runs go the same way (GameRoutes.h), with its own word rule, bounds and
// runs table (BeanRoutes.cpp).
//
// A start checks everything before it takes anything: the unit's words must fit the battle's
// keys and slots, the coins must cover the picks not owned, three of the leading genie's
// favourite snack must be there. Then one transaction takes them and opens the run. The end
// needs that run and a matching key, refuses values no run could reach, and credits the run's
// reward list once (a resend gets the same reply, RunRewards). A guest plays with nothing
// charged or stored.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "GameRoutes.h"
#include "Profile.h"
#include "Reply.h"
#include "Routes.h"
#include "Rules.h"
#include "RunRewards.h"

namespace service {

namespace {

constexpr const char* kGuest = "ex";
constexpr int64_t kUnitsPerLevel = 200;
// The battle's input row has 18 slots and its combo mark counts to 20 words.
constexpr size_t kMaxLetters = 18, kMaxWords = 20;

bool playableLetters(const std::string& word) {
  if (word.empty() || word.size() > kMaxLetters) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); });
}

std::string sixDigits(int64_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(v));
  return buf;
}

// "11|14|16": the picks, each once, 11 to 16; nothing on a malformed list.
std::optional<std::vector<int64_t>> parsePicks(const std::string& text) {
  std::vector<int64_t> out;
  if (text.empty()) return out;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, '|')) {
    if (part.empty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), ::isdigit)) return std::nullopt;
    const int64_t id = std::stoll(part);
    if (id < rules::kValleyFirstItem || id > rules::kValleyLastItem) return std::nullopt;
    if (std::find(out.begin(), out.end(), id) != out.end()) return std::nullopt;
    out.push_back(id);
  }
  return out;
}

std::string itemsText(const std::vector<int64_t>& items) {
  std::string s;
  for (int64_t id : items) s += (s.empty() ? "" : "|") + std::to_string(id);
  return s;
}

void addStartHead(pugi::xml_node root, int64_t uidx, int64_t useCoin) {
  add(root, "RS", "true");
  add(root, "MSG", "");
  auto head = list(root, "head");
  add(head, "uIdx", uidx);
  add(head, "useCoin", useCoin);
}

void addItemList(pugi::xml_node root, const std::vector<int64_t>& items) {
  auto l = list(root, "useItemList");
  for (int64_t id : items) add(l, "itemID", id);
}

// A battle word fits its keys and slots; a run brings at most 20 words.
bool valleyWords(const std::vector<const Word*>& words) {
  return words.size() <= kMaxWords &&
      std::all_of(words.begin(), words.end(), [](const Word* w) { return playableLetters(w->word); });
}

}  // namespace

namespace game {

// A start without a charge or a run: the guest's, and every practice.
std::string freeStart(Context& c, int64_t uidx, int level, int unit) {
  Reply r;
  auto root = r.root();
  addStartHead(root, uidx, 0);
  addWordList(root, c.content.unitWords(level, unit));
  addItemList(root, {});
  RunRewards::addLists(root, Run{});
  return r.str();
}

// An end that stores nothing: the guest's and a practice's.
std::string freeEnd(Context& c) {
  Reply r;
  auto root = r.root();
  add(root, "RS", "true");
  add(root, "MSG", "");
  add(root, "bestScore", int64_t{0});
  add(root, "studyMin", int64_t{1});
  add(root, "getCookie", int64_t{0});
  add(root, "endDate", sixDigits(c.clock.todayYymmdd()));
  add(root, "getCoin", int64_t{0});
  return r.str();
}

// The lists of a replay: coins only, whatever the outcome.
void replayLists(std::mt19937& rng, Run& run) {
  auto coins = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng) * 100; };
  run.success = {{kRewardCoin, coins(5, 15)}};
  run.fail = {{kRewardCoin, coins(2, 6)}};
}

struct ValleyRun {
  std::vector<int64_t> items;
  bool replay = false;
};

std::optional<ValleyRun> openGameRun(Store& store, const GameKind& k, int64_t uidx, int64_t level, int64_t unit) {
  // The table name is the game's own constant, never a request's text.
  Stmt s = store.db().query(
      std::string("SELECT items, replay FROM ") + k.runsTable + " WHERE uidx = ? AND level = ? AND unit = ?", uidx,
      level, unit);
  if (!s.next()) return std::nullopt;
  ValleyRun run;
  run.items = parsePicks(s.text(0)).value_or(std::vector<int64_t>{});
  run.replay = s.integer(1) != 0;
  return run;
}

// "/app/t9d/valley/valley_practiceStart.html": uIdx, level (0), unit, useItem, friendUidx, uid.
// The practice plays the words of level 1, unit 1, charges nothing and opens no run.
std::string practiceStart(Context& c, const Form& f) {
  int64_t uidx = 0;
  if (f.text("uid") != kGuest) {
    auto user = requestMember(c, f);
    if (!user) return refusal("RS", kNotMember);
    uidx = user->uidx;
  }
  return freeStart(c, uidx, 1, 1);
}

// "/app/t9d/valley/valley_start.html": uIdx, level, unit, useItem ("11|14|16"), friendUidx, uid.
// The app reads RS ("false" refused, with MSG), head (uIdx, useCoin), wordList (wordInfo: word,
// mean, snd), useItemList (itemID), SuccessRewardList and FailRewardList (REWARD: KIND, NUM).
std::string start(Context& c, const Form& f, const GameKind& k) {
  const auto level = f.integer("level");
  const auto unit = f.integer("unit");
  if (!level || *level < 1 || *level > 3 || !unit || *unit < 1 || *unit > kUnitsPerLevel) {
    return refusal("RS", kBadRequest);
  }
  const auto words = c.content.unitWords(static_cast<int>(*level), static_cast<int>(*unit));
  if (words.empty()) return refusal("RS", "아직 준비되지 않은 단원이에요.");
  if (!k.playable(words)) {
    return refusal("RS", "이 단원은 게임으로 할 수 없어요.");
  }
  const auto picks = parsePicks(f.text("useItem"));
  if (!picks) return refusal("RS", kBadRequest);
  if (f.text("uid") == kGuest) return freeStart(c, 0, static_cast<int>(*level), static_cast<int>(*unit));

  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const int64_t uidx = user->uidx;
  int64_t cost = 0;
  std::vector<int64_t> owned;
  for (int64_t id : *picks) {
    if (id != rules::kValleyLastItem && c.store.itemCount(uidx, id) > 0) {
      owned.push_back(id);
    } else {
      cost += rules::valleyItemPrice(id);
    }
  }
  if (user->coin < cost) return refusal("RS", "코인이 부족합니다.");
  auto boss = c.store.bossGenie(uidx);
  if (!boss) return refusal("RS", "대표 지니가 없어요.");
  const int64_t snack = boss->charId;
  if (c.store.itemCount(uidx, snack) < rules::kValleySnackCost) return refusal("RS", "좋아하는 간식이 부족해요.");

  Run run;
  run.level = *level;
  run.unit = *unit;
  run.startedMs = c.clock.nowMs();
  run.rewarded = true;
  const bool replay = c.store.progressOf(uidx, k.module, *level, *unit).has_value();
  if (replay) {
    replayLists(c.rng, run);
  } else {
    RunRewards::draw(c.rng, run);
  }
  const int64_t companion = k.companion ? f.integer("friendUidx").value_or(0) : 0;
  c.store.db().transaction([&] {
    if (cost > 0) c.store.addCoins(uidx, -cost);
    c.store.addItem(uidx, snack, -rules::kValleySnackCost);
    for (int64_t id : owned) c.store.addItem(uidx, id, -1);
    RunRewards::open(c.store, uidx, k.module, run);
    c.store.db().run(std::string("INSERT OR REPLACE INTO ") + k.runsTable +
                         "(uidx, level, unit, items, companion, replay) VALUES(?, ?, ?, ?, ?, ?)",
                     uidx, *level, *unit, itemsText(*picks), companion, int64_t{replay ? 1 : 0});
  });

  Reply r;
  auto root = r.root();
  addStartHead(root, uidx, cost);
  addWordList(root, words);
  addItemList(root, *picks);
  RunRewards::addLists(root, run);
  return r.str();
}

// The leading genie takes the run's experience and rises by the level curve, never lower.
void raiseGenie(Store& store, int64_t uidx, int64_t exp) {
  auto g = store.bossGenie(uidx);
  if (!g || exp <= 0) return;
  g->exp += exp;
  const int64_t level = std::max<int64_t>(
      g->level, rules::levelForExp(static_cast<uint64_t>(g->exp), static_cast<uint32_t>(g->limitLevel)));
  if (level > g->level && rules::isCharacter(g->charId)) {
    const rules::Character& ch = rules::kCharacters[g->charId];
    const double gained = static_cast<double>(level - g->level);
    g->phy += gained * ch.growPhy;
    g->mana += gained * ch.growMana;
    g->dex += gained * ch.growDex;
    g->level = level;
  }
  store.saveGenie(uidx, *g);
}

// "/app/t9d/valley/valley_end.html": uIdx, level, unit, uid, point, getStar, key, exp.
// key = hex SHA-256 of unit, point and stars in decimal, joined. The app reads RS, MSG,
// bestScore (the best before this run), studyMin, getCookie, endDate (yymmdd), getCoin.
std::string end(Context& c, const Form& f, const GameKind& k) {
  const auto level = f.integer("level");
  const auto unit = f.integer("unit");
  const auto point = f.integer("point");
  const auto stars = f.integer("getStar");
  const auto exp = f.integer("exp");
  if (!level || *level < 0 || *level > 3 || !unit || !point || *point < 0 || !stars || *stars < 0 || *stars > 3 ||
      !exp || *exp < 0) {
    return refusal("RS", kBadRequest);
  }
  const std::string digest =
      sha256Hex(std::to_string(*unit) + std::to_string(*point) + std::to_string(*stars), c.settings.hexCase);
  if (f.text("key") != digest) return refusal("RS", "결과를 확인할 수 없어요. 다시 시도해 주세요.");
  if (f.text("uid") == kGuest) return freeEnd(c);
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  if (*level == 0) return freeEnd(c);

  const int64_t uidx = user->uidx;
  const auto open = openGameRun(c.store, k, uidx, *level, *unit);
  if (!open) return refusal("RS", "시작한 게임이 없어요. 처음부터 다시 해 주세요.");
  const auto words =
      static_cast<int64_t>(c.content.unitWords(static_cast<int>(*level), static_cast<int>(*unit)).size());
  if (*point > k.maxPoint(words, *level, *unit, open->items) || *exp > k.maxExp(words)) {
    return refusal("RS", "결과를 확인할 수 없어요. 다시 시도해 주세요.");
  }

  auto reply = RunRewards::end(c.store, uidx, k.module, *level, *unit, f, [&](const Run& run) {
    const bool cleared = *stars > 0;
    const Credit credit = RunRewards::credit(c.store, uidx, cleared && !open->replay ? run.success : run.fail);
    // Cookie points go with a first clear, ten a star.
    const int64_t cookies = cleared && !open->replay ? *stars * 10 : 0;
    if (cookies > 0) c.store.addCookie(uidx, cookies);
    const auto before = c.store.progressOf(uidx, k.module, *level, *unit);
    const int64_t bestScore = before ? before->point : 0;
    const int64_t studyMin = std::max<int64_t>(1, (c.clock.nowMs() - run.startedMs) / 60000);
    const int64_t today = c.clock.todayYymmdd();
    if (cleared) {
      ProgressRow row = before.value_or(ProgressRow{});
      row.level = *level;
      row.unit = *unit;
      row.point = std::max(bestScore, *point);
      row.star = std::max(row.star, *stars);
      if (row.endDate == 0) row.endDate = today;
      row.studyMin += studyMin;
      row.kind = 1;
      row.reNum = before ? before->reNum + 1 : 1;
      row.stageDay = c.clock.todayDays();
      c.store.saveProgress(uidx, k.module, row);
    }
    raiseGenie(c.store, uidx, *exp);
    Reply r;
    auto root = r.root();
    add(root, "RS", "true");
    add(root, "MSG", "");
    add(root, "bestScore", bestScore);
    add(root, "studyMin", studyMin);
    add(root, "getCookie", cookies);
    add(root, "endDate", sixDigits(today));
    add(root, "getCoin", credit.coins);
    return r.str();
  });
  if (!reply) return refusal("RS", "시작한 게임이 없어요. 처음부터 다시 해 주세요.");
  return *reply;
}

}  // namespace game

namespace {

const game::GameKind kValley{Module::Valley,
                             "valley_runs",
                             valleyWords,
                             [](int64_t words, int64_t level, int64_t, const std::vector<int64_t>& items) {
                               return rules::valleyMaxPoint(words, level, items);
                             },
                             rules::valleyMaxExp,
                             true};

}  // namespace

void registerValleyRoutes(Routes& r) {
  r.add("/app/t9d/valley/valley_practiceStart.html", game::practiceStart);
  r.add("/app/t9d/valley/valley_start.html", [](Context& c, const Form& f) { return game::start(c, f, kValley); });
  r.add("/app/t9d/valley/valley_end.html", [](Context& c, const Form& f) { return game::end(c, f, kValley); });
}

}  // namespace service
