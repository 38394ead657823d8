#pragma once
// Progress records of one unit, as the progress model stores them.
#include <cstdint>

// Word study (the review test writes here too).
struct VocaRecord {
    std::uint32_t getStar = 0;  // 0..3, the best stored
    std::uint32_t endDate = 0;  // yymmdd, the earliest stored
    std::uint32_t studyMin = 0;  // of the run that made the record
    std::uint32_t seq = 0;  // 1 when a stored run earned cookie points
    std::uint32_t kind = 0;  // review stage: 1 studied, 2, 7, 30 reviews passed
    std::uint32_t reStatus = 0;  // review the server marks as due: 1, 7, 30 or 0
    std::uint32_t reNum = 0;  // clears counted, the highest stored
    bool operator==(const VocaRecord&) const = default;
};

// A word game (beanstalk, valley) and the review-test store.
struct GameRecord {
    std::uint32_t getStar = 0;
    std::uint32_t endDate = 0;
    std::uint32_t studyMin = 0;
    std::uint32_t seq = 0;
    std::uint32_t kind = 0;  // 1: cleared
    std::uint32_t reNum = 0;
    bool operator==(const GameRecord&) const = default;
};

// Runs and minutes of one day (yymmdd) of the study calendar.
struct StudyDay {
    std::uint32_t studyNum = 0;
    std::uint64_t studyMin = 0;
    bool operator==(const StudyDay&) const = default;
};
