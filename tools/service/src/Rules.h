#pragma once
// Game rules the service applies: the genie characters, the level curve, item kinds and
// storage limits. The app holds the same tables; both must agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace service::rules {

struct Character {
  double phy, mana, dex;  // start stats
  double growPhy, growMana, growDex;  // per level
  uint32_t limitLevel;  // starting level limit
};

// Characters 1 to 6 (index 0 unused).
inline constexpr Character kCharacters[7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {20.7, 20.7, 25.7, 0.5, 0.5, 0.6, 30},
    {20.7, 25.7, 20.7, 0.5, 0.6, 0.5, 30},
    {15.7, 25.7, 30.7, 0.4, 0.6, 0.7, 40},
    {20.7, 15.7, 30.7, 0.5, 0.4, 0.7, 30},
    {25.7, 25.7, 20.7, 0.6, 0.6, 0.5, 40},
    {25.7, 20.7, 30.7, 0.6, 0.5, 0.7, 50},
};
inline constexpr int kCharacterCount = 6;

inline bool isCharacter(int64_t id) { return id >= 1 && id <= kCharacterCount; }
// The three characters a new member may start with.
inline bool isStarter(int64_t id) { return id == 1 || id == 2 || id == 4; }
inline bool isFace(int64_t f) { return f >= 1 && f <= 5; }

// Total experience at which level n ends: 94n + n(n+1)(n+2).
inline uint64_t levelEndExp(uint64_t n) { return 94 * n + n * (n + 1) * (n + 2); }

// The level that `exp` gives under `limit`.
inline uint32_t levelForExp(uint64_t exp, uint32_t limit) {
  uint32_t level = 1;
  while (level < limit && exp >= levelEndExp(level)) ++level;
  return std::max<uint32_t>(1, std::min(level, std::max<uint32_t>(limit, 1)));
}

inline constexpr int kSnackLimit = 30;
inline constexpr int kItemLimit = 10;
inline bool isSnack(int64_t id) { return id >= 1 && id <= 10; }
inline bool isItem(int64_t id) { return id >= 1 && id <= 21; }
inline int64_t clampCount(int64_t itemId, int64_t n) {
  return std::clamp<int64_t>(n, 0, isSnack(itemId) ? kSnackLimit : kItemLimit);
}

// Coin bundles are paid out as coins, never stored.
inline constexpr int64_t kCoinBundleSmall = 20, kCoinBundleLarge = 21;
inline int64_t coinBundleValue(int64_t itemId) {
  return itemId == kCoinBundleSmall ? 100000 : itemId == kCoinBundleLarge ? 240000 : 0;
}

inline constexpr int64_t kMaxCounter = 9999999;  // coins and cookie points

inline constexpr int64_t kGachaCost[3] = {5000, 10000, 70000};  // snack, item, genie

inline constexpr int64_t kItemLevelUp = 18, kItemLimitUp = 19;

// Word-study review stages: a clear of a unit steps its stage 1 -> 2 -> 7 -> 30 (30 stays);
// a first clear, or a stage of no known step, gives 1.
inline int64_t nextVocaStage(int64_t stage) {
  switch (stage) {
    case 1: return 2;
    case 2: return 7;
    case 7: return 30;
    case 30: return 30;
    default: return 1;
  }
}

// The review due for a word-study stage reached on `stageDay` (0 when none): the first one
// day after the unit was studied, the second 7 days after the first review, the third 30 days
// after that.
inline int64_t dueReview(int64_t stage, int64_t stageDay, int64_t today) {
  if (stage == 1 && today >= stageDay + 1) return 1;
  if (stage == 2 && today >= stageDay + 7) return 7;
  if (stage == 7 && today >= stageDay + 30) return 30;
  return 0;
}

// A best friend may get one free snack present a day, at most five friends a day.
inline constexpr int64_t kBestFriendship = 100;
inline constexpr size_t kFreePresentsADay = 5;

// Valley pre-game items 11 to 16: what a pick costs when it is not owned (16 is always paid).
inline constexpr int64_t kValleyFirstItem = 11, kValleyLastItem = 16;
inline int64_t valleyItemPrice(int64_t id) { return id == 16 ? 20000 : id == 15 ? 10000 : 5000; }
// A valley run takes three of the leading genie's favourite snack (its character's id).
inline constexpr int64_t kValleySnackCost = 3;

// The most a valley run of `words` words can score at `level` with the point items `items` in
// order: every word right at the first try with the full ten seconds, the combo growing (the
// app's rule: 370 + 100 t + 370 c, times the level factor unless a replay), then 14, 15 and 16
// add 10000, 20000 and 50000 and 17 adds a fifth.
inline int64_t valleyMaxPoint(int64_t words, int64_t level, const std::vector<int64_t>& items) {
  static constexpr double kFactor[4] = {0.5, 1.2, 2, 2.6};
  const double f = std::max(1.0, kFactor[std::clamp<int64_t>(level, 0, 3)]);
  double total = 0;
  for (int64_t c = 0; c < words; ++c) total += (370 + 1000 + 370.0 * static_cast<double>(c)) * f;
  for (int64_t id : items) {
    if (id == 14) total += 10000;
    if (id == 15) total += 20000;
    if (id == 16) total += 50000;
    if (id == 17) total += total * 0.2 + 1;
  }
  return static_cast<int64_t>(total) + 1;
}
// The most experience a valley run can earn: 50 + 2 a word, times the largest factor, 4.
inline int64_t valleyMaxExp(int64_t words) { return 50 + 8 * words; }

// The most a beanstalk run of `words` words (two clouds each) can score: every cloud a gift
// solved in its first pass, the combo multiplying up to ten, the point items (17 a fifth of
// the score before bonuses) and 100 a unit on a clear.
inline int64_t beanMaxPoint(int64_t words, int64_t level, int64_t unit, const std::vector<int64_t>& items) {
  static constexpr double kFactor[4] = {0.5, 1.2, 2, 2.6};
  const double f = kFactor[std::clamp<int64_t>(level, 0, 3)];
  double score = 0;
  for (int64_t k = 1; k <= 2 * words; ++k) score += 2400 * f * static_cast<double>(std::min<int64_t>(k, 10));
  double total = score;
  for (int64_t id : items) {
    if (id == 14) total += 10000;
    if (id == 15) total += 20000;
    if (id == 16) total += 50000;
    if (id == 17) total += score * 0.2 + 1;
  }
  return static_cast<int64_t>(total) + 100 * unit + 1;
}
// The most experience a beanstalk run can earn: 50 + 4 a cloud solved, two clouds a word.
inline int64_t beanMaxExp(int64_t words) { return 50 + 8 * words; }

}  // namespace service::rules
