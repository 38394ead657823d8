/*
 * Turns one answer into points from a rule, the level factor, the time and the counts the caller
 * keeps; nothing is stored here.
 */
#include "Scoring.h"

#include <cmath>

namespace vocaStudyPac {

namespace {
std::int32_t times(std::int32_t points, double factor) {
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(points) * factor));
}
}  // namespace

PickScore rightPick(const ScoreRule& rule, double factor, std::uint32_t time, std::uint32_t comboNum,
                    std::uint32_t falseNum) {
    PickScore s;
    // Only the base scales with the level. Under TEST_RULE with factor 2, time 60, combo 3 and no
    // miss, 2000 + 3000 + 500 adds 5500 to the score while the pop-up shows 5000.
    const std::int32_t base = times(rule.right, factor);
    const std::int32_t combo = comboNum > 1 ? rule.comboStep * static_cast<std::int32_t>(comboNum) : 0;
    s.speedBadge = time > rule.speedAbove && (!rule.speedNeedsFirstTry || falseNum == 0);
    s.add = base + combo + (s.speedBadge ? rule.speedBonus : 0);
    s.show = base + combo;
    s.percent = rule.rightPercent[falseNum >= 2 ? 2 : falseNum];
    s.face = s.speedBadge ? "great" : "good";
    return s;
}

PickScore wrongPick(const ScoreRule& rule, double factor, std::uint32_t falseNum) {
    PickScore s;
    s.add = rule.flatWrong ? -rule.wrong : -times(rule.wrong, factor);
    s.show = s.add;
    // Charged at the word's first miss only, so further misses on it cost no more result points.
    s.percent = falseNum == 1 ? rule.missPercent : 0;
    s.face = "bad";
    return s;
}

PickScore timeOutScore(const ScoreRule& rule, std::uint32_t falseNum) {
    PickScore s;
    s.add = -rule.timeout;
    s.percent = falseNum == 1 ? rule.missPercent : 0;
    s.face = "bad";
    return s;
}

std::uint32_t comboAfterRight(const ScoreRule& rule, std::uint32_t comboNum, std::uint32_t time,
                              std::uint32_t falseNum) {
    if (falseNum != 0) return rule.comboAbove < 0 ? comboNum : 0;
    // The limit itself is too low: with comboAbove 49, time 49 gives 0 and time 50 steps the
    // combo.
    if (rule.comboAbove >= 0 && static_cast<std::int64_t>(time) <= rule.comboAbove) return 0;
    return comboNum + 1;
}

std::int32_t perfectBonus(std::int32_t unit, double factor) {
    // The unit's share is scaled along with the rest: unit 3 at factor 2 gives 64060.
    return static_cast<std::int32_t>(std::trunc((32000.0 + static_cast<double>(unit) * 10.0) * factor));
}

}  // namespace vocaStudyPac
