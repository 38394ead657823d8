#pragma once
// Points of the timed quizzes: what a right pick, a wrong pick and a time-out add to the run
// score and to the result points, what the option's pop-up shows, and the genie's face. Each
// quiz page has its rule; the review test gives its own.
#include <array>
#include <cstdint>

namespace vocaStudyPac {

struct ScoreRule {
    std::int32_t right = 0;  // times the level factor
    std::int32_t speedBonus = 0;  // not shown on the pop-up
    std::uint32_t speedAbove = 49;  // the bonus needs `time` above this
    bool speedNeedsFirstTry = false;  // ... and no miss on the word
    std::int32_t comboStep = 0;  // times comboNum, when comboNum is 2 or more
    std::int32_t wrong = 0;  // times the level factor (unless flatWrong)
    std::int32_t timeout = 0;  // flat, whatever the level
    std::array<std::int32_t, 3> rightPercent{};  // by misses on the word: 0, 1, 2 or more
    std::int32_t missPercent = 0;  // at the word's first miss (a wrong pick or a time-out)
    // The combo steps at a right pick without a miss on the word while `time` is above this
    // (-1: at any time); any other right pick sets it back to 0.
    std::int64_t comboAbove = -1;
    bool flatWrong = false;  // a wrong pick loses `wrong` whatever the level
};

// The four quizzes of word study.
inline constexpr ScoreRule PRETEST1_RULE{1500, 1000, 49, false, 1500, 500, 500, {5, 5, 5}, -2};
inline constexpr ScoreRule PRETEST2_RULE{1500, 1000, 49, false, 1500, 500, 500, {5, 5, 5}, -7};
inline constexpr ScoreRule TEST_RULE{1000, 500, 49, true, 1000, 300, 300, {5, 3, 2}, 0};

struct PickScore {
    std::int32_t add = 0;  // to the run score
    std::int32_t show = 0;  // on the pop-up (its absolute value)
    std::int32_t percent = 0;  // to the result points
    const char* face = "";  // the genie's situation
    bool speedBadge = false;
};

PickScore rightPick(const ScoreRule& rule, double factor, std::uint32_t time, std::uint32_t comboNum,
                    std::uint32_t falseNum);
// `falseNum` counts the miss being scored.
PickScore wrongPick(const ScoreRule& rule, double factor, std::uint32_t falseNum = 1);
PickScore timeOutScore(const ScoreRule& rule, std::uint32_t falseNum = 1);
// The combo after a right pick (`falseNum` the misses before it).
std::uint32_t comboAfterRight(const ScoreRule& rule, std::uint32_t comboNum, std::uint32_t time,
                              std::uint32_t falseNum);

// The bonus of a run with nothing left to study after the pre-tests.
std::int32_t perfectBonus(std::int32_t unit, double factor);

}  // namespace vocaStudyPac
