#pragma once
// The start and end of a typing game's run, shared by the valley and the beanstalk: the same
// checks before any charge, one transaction for coins, snacks and owned picks, one credit per
// run, the record and the leader's experience. A game gives its module, the table of its open
// runs, which units it can play and the most a run can score and earn.
#include <cstdint>
#include <string>
#include <vector>

#include "Content.h"
#include "Routes.h"
#include "Store.h"

namespace service::game {

struct GameKind {
  Module module;
  const char* runsTable;  // a constant of the game: uidx, level, unit, items, companion, replay
  bool (*playable)(const std::vector<const Word*>& words);
  int64_t (*maxPoint)(int64_t words, int64_t level, int64_t unit, const std::vector<int64_t>& items);
  int64_t (*maxExp)(int64_t words);
  bool companion;  // the start carries friendUidx
};

// Practice: the words of level 1, unit 1; nothing charged, no run.
std::string practiceStart(Context& c, const Form& f);
std::string start(Context& c, const Form& f, const GameKind& k);
std::string end(Context& c, const Form& f, const GameKind& k);

}  // namespace service::game
