#pragma once
// Local calendar time in the process's time zone (TZ). The moment always comes from the
// caller (the runtime's wall clock); nothing here reads a clock.
#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;  // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  // 0 = Sunday; ignored by fromLocal
    bool operator==(const LocalTime&) const = default;
};

// The local date and time of a moment (ms since 1970 UTC; earlier moments too).
LocalTime toLocal(std::int64_t epochMs);

// The moment of a local date and time. Fields out of range carry over (month 13 is January
// of the next year, day 0 the last day of the month before). A local time that a daylight-
// saving change skips or repeats is resolved as the C library's mktime does.
std::int64_t fromLocal(const LocalTime& t);

}  // namespace platform
