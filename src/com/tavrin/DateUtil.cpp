/*
 * Shifts the wall clock by 24-hour days and the server gap, then writes the local date.
 */
#include "com/tavrin/DateUtil.h"

#include <cstdio>

#include "platform/DateTime.h"
#include "platform/Runtime.h"

namespace com::tavrin {

std::string DateUtil::format(std::int64_t epochMs) {
    const platform::LocalTime t = platform::toLocal(epochMs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", t.year, t.month, t.day);
    return buf;
}

std::string DateUtil::getToday(std::int32_t gapTime) const { return getBeforeDate(0, gapTime); }

std::string DateUtil::getBeforeDate(std::uint32_t beforeDay, std::int32_t gapTime) const {
    const std::int64_t now = platform::Runtime::current().wallNow();
    // The cast makes the product 64-bit; in 32 unsigned bits it would wrap from 50 days on
    // (4,320,000,000 ms).
    return format(now - static_cast<std::int64_t>(beforeDay) * 86'400'000 - gapTime);
}

}  // namespace com::tavrin
