/*
 * Handles the rewards of a study run from start to end. `draw` picks what success and failure
 * would pay, `open` stores the run with both lists as text, and `addLists` puts them in the reply.
 * `end` reads the row back, lets the caller's `finish` settle the run and keeps the form and
 * reply, so a resend gets the same answer without running `finish` again. `credit` adds up a
 * reward list and pays it.
 */
#include "RunRewards.h"

#include <sstream>

#include "Reply.h"

namespace service {

namespace {

// "kind:num,kind:num": the lists as the runs table keeps them.
std::string listText(const std::vector<Reward>& rewards) {
  std::string s;
  for (const Reward& r : rewards) {
    if (!s.empty()) s += ',';
    s += std::to_string(r.kind) + ':' + std::to_string(r.num);
  }
  return s;
}

// Reverses `listText`: "1:500,2:3" gives two rewards, and an empty text gives an empty list.
// Pieces without a colon are skipped.
std::vector<Reward> parseList(const std::string& text) {
  std::vector<Reward> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto colon = item.find(':');
    if (colon == std::string::npos) continue;
    out.push_back({std::stoll(item.substr(0, colon)), std::stoll(item.substr(colon + 1))});
  }
  return out;
}

// The fields of an end request in one text, to know a resend from another end.
std::string formText(const Form& form) {
  // The fields come from a sorted map, so equal forms give equal text whatever order they were
  // sent in.
  std::string s;
  for (const auto& [k, v] : form.fields()) s += k + '=' + v + '\n';
  return s;
}

void addList(pugi::xml_node root, const char* name, const std::vector<Reward>& rewards) {
  auto l = list(root, name);
  for (const Reward& r : rewards) {
    auto e = add(l, "REWARD", "");
    add(e, "KIND", r.kind);
    add(e, "NUM", r.num);
  }
}

// Both bounds are included.
int64_t pick(std::mt19937& rng, int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); }

}  // namespace

void RunRewards::draw(std::mt19937& rng, Run& run) {
  run.success.clear();
  run.fail.clear();
  const int64_t n = pick(rng, 1, 5);
  for (int64_t i = 0; i < n; ++i) {
    // About one reward in five is a few rubies; the rest are coins in steps of 500.
    if (pick(rng, 0, 4) == 0) {
      run.success.push_back({kRewardRuby, pick(rng, 1, 3)});
    } else {
      // 2000 to 10000 coins.
      run.success.push_back({kRewardCoin, pick(rng, 4, 20) * 500});
    }
  }
  // Failure always has exactly one reward, 200 to 600 coins.
  run.fail.push_back({kRewardCoin, pick(rng, 2, 6) * 100});
}

void RunRewards::open(Store& store, int64_t uidx, Module m, const Run& run) {
  // The two NULLs mark the run as open; `end` takes a non-null end_form to mean it is finished.
  store.db().run(
      "INSERT OR REPLACE INTO runs(uidx, module, level, unit, started_ms, rewarded, success, "
      "fail, end_form, end_reply) VALUES(?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)",
      uidx, moduleName(m), run.level, run.unit, run.startedMs, int64_t{run.rewarded ? 1 : 0}, listText(run.success),
      listText(run.fail));
}

void RunRewards::addLists(pugi::xml_node root, const Run& run) {
  static const std::vector<Reward> none;
  addList(root, "SuccessRewardList", run.rewarded ? run.success : none);
  // An unrewarded run still sends both list elements, only empty.
  addList(root, "FailRewardList", run.rewarded ? run.fail : none);
}

std::optional<std::string> RunRewards::end(Store& store, int64_t uidx, Module m, int64_t level, int64_t unit,
                                           const Form& form, const std::function<std::string(const Run&)>& finish) {
  std::optional<std::string> reply;
  // The lookup, the payout in `finish` and the stored reply share one transaction, so they belong
  // together as one change.
  store.db().transaction([&] {
    Run run;
    bool ended = false;
    std::string endForm, endReply;
    {
      // The inner block ends the statement's lifetime before `finish` and the update write to the
      // database.
      Stmt s = store.db().query(
          "SELECT started_ms, rewarded, success, fail, end_form, end_reply FROM runs "
          "WHERE uidx = ? AND module = ? AND level = ? AND unit = ?",
          uidx, moduleName(m), level, unit);
      // No open or ended run for this level and unit: the result stays empty and the caller must
      // answer.
      if (!s.next()) return;
      run.level = level;
      run.unit = unit;
      run.startedMs = s.integer(0);
      run.rewarded = s.integer(1) != 0;
      run.success = parseList(s.text(2));
      run.fail = parseList(s.text(3));
      ended = !s.isNull(4);
      if (ended) {
        endForm = s.text(4);
        endReply = s.text(5);
      }
    }
    if (ended) {
      // The same form again gets the stored reply; a different form for a finished run is refused,
      // so one start pays at most once.
      reply = endForm == formText(form) ? endReply : refusal("RS", "이미 끝난 학습이에요. 다시 시작해 주세요.");
      return;
    }
    reply = finish(run);
    store.db().run("UPDATE runs SET end_form = ?, end_reply = ? WHERE uidx = ? AND module = ?", formText(form), *reply,
                   uidx, moduleName(m));
  });
  return reply;
}

// Sums each currency first, so the store is called at most once for each: 2000 and 500 coins
// become one payment of 2500. Other kinds are ignored, and the result holds the sums asked for,
// not a balance.
Credit RunRewards::credit(Store& store, int64_t uidx, const std::vector<Reward>& rewards) {
  Credit c;
  for (const Reward& r : rewards) {
    if (r.kind == kRewardCoin) c.coins += r.num;
    if (r.kind == kRewardRuby) c.rubies += r.num;
  }
  if (c.coins != 0) store.addCoins(uidx, c.coins);
  if (c.rubies != 0) store.addRubies(uidx, c.rubies);
  return c;
}

}  // namespace service
