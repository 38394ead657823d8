#pragma once
// The state of one study run that its pages share: where the run stands, its score and result
// points, stars, hearts, and the word-index lists that carry words from one step to the next.
// The word-study run and the review run each keep one (a class-level field of their root).
#include <cstdint>
#include <vector>

namespace vocaStudyPac {

struct RunState {
    static constexpr std::uint32_t START_HEARTS = 5;

    std::int32_t level = 0;
    std::int32_t unit = 0;
    std::int32_t beforePage = -1;
    std::int32_t curPage = -1;
    std::int32_t nextPage = -1;
    // Shown on the pages and the result screen; never below 0, never sent.
    std::int32_t score = 0;
    // Sent as the result points; may fall below 0 during the run (floored when sent).
    std::int32_t percentScore = 0;
    std::uint32_t getStar = 0;
    std::uint32_t heart = START_HEARTS;
    bool isClear = false;

    // Word indexes 0-9 into the unit's word record.
    std::vector<std::int32_t> preTestWord_ar, preTest2Word_ar, studyWord_ar, testWord_ar, test2Word_ar;
    // Flash-card pages built so far in this run.
    std::uint32_t flashCardStudyNum = 0;

    // A fresh run of a level and unit.
    void reset(std::int32_t level, std::int32_t unit);
    // Adds points to the score, which stays at 0 or above.
    void setScore(std::int64_t delta);
    // One heart less, never below 0; false when none was left.
    bool loseHeart();

    // Stars and the cleared flag from the hearts left: 0 -> 0 (not cleared), 1-2 -> 1, 3 -> 2,
    // 4-5 -> 3.
    static std::uint32_t starsForHearts(std::uint32_t hearts);
    // The level's score factor (1.2, 2, 2.6 for levels 1 to 3).
    double factor() const;
};

}  // namespace vocaStudyPac
