/*
 * Turns a millisecond count into calendar fields and back through the C library's localtime_r and
 * mktime, which work in whole seconds, so both ways split the milliseconds off first and join them
 * again at the end.
 */
#include "DateTime.h"

#include <ctime>

namespace platform {

LocalTime toLocal(std::int64_t epochMs) {
    // Floor division, so a moment before 1970 keeps a millisecond in 0..999.
    std::int64_t seconds = epochMs / 1000;
    std::int64_t ms = epochMs % 1000;
    // C++ division rounds toward zero: -1 gives second 0 and -1 ms, which becomes second -1 and
    // 999 ms.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    LocalTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(ms);
    out.weekday = tm.tm_wday;
    return out;
}

std::int64_t fromLocal(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative flag lets mktime find out whether daylight saving applies.
    tm.tm_isdst = -1;
    // Milliseconds may carry over into seconds as well.
    std::int64_t ms = t.millisecond;
    std::int64_t carry = ms / 1000;
    ms %= 1000;
    if (ms < 0) {
        ms += 1000;
        --carry;
    }
    tm.tm_sec += static_cast<int>(carry);
    const std::time_t s = std::mktime(&tm);
    return static_cast<std::int64_t>(s) * 1000 + ms;
}

}  // namespace platform
