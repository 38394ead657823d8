#pragma once
// The open run of a study or game module and its reward lists. A start request opens a run
// (one per member and module; a new start replaces it) with the rewards the run may win; its
// end request credits them once. The end of a run is stored with its reply, so that a resend
// after a cut reply gets the same answer and credits nothing again.
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Routes.h"
#include "Store.h"

namespace service {

struct Reward {
  int64_t kind = 0;  // kRewardCoin or kRewardRuby
  int64_t num = 0;
  bool operator==(const Reward&) const = default;
};
inline constexpr int64_t kRewardCoin = 1, kRewardRuby = 2;

struct Run {
  int64_t level = 0, unit = 0;
  int64_t startedMs = 0;
  bool rewarded = false;  // one of today's units: its lists are offered and credited
  std::vector<Reward> success;  // won by a cleared run
  std::vector<Reward> fail;  // the consolation of a run not cleared
};

struct Credit {
  int64_t coins = 0, rubies = 0;
};

class RunRewards {
 public:
  // Lists for a run of one of today's units: 1 to 5 success rewards (coins, now and then
  // rubies) and one fail reward (coins).
  static void draw(std::mt19937& rng, Run& run);

  // Opens the member's run of a module, replacing any run still open or ended.
  static void open(Store& store, int64_t uidx, Module m, const Run& run);

  // SuccessRewardList and FailRewardList of REWARD (KIND, NUM), empty unless rewarded.
  static void addLists(pugi::xml_node root, const Run& run);

  // Ends the member's run of `level` and `unit`: `finish` credits and builds the reply, in one
  // transaction with the end mark. A second end of an ended run with the same fields answers the
  // stored reply and runs nothing; with other fields it is refused. Nothing when no run of
  // that unit was started.
  static std::optional<std::string> end(Store& store, int64_t uidx, Module m, int64_t level, int64_t unit,
                                        const Form& form, const std::function<std::string(const Run&)>& finish);

  // Adds the coins and rubies of a list to the member's counters.
  static Credit credit(Store& store, int64_t uidx, const std::vector<Reward>& rewards);
};

}  // namespace service
