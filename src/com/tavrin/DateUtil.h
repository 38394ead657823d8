#pragma once
// Date texts (yyyymmdd) of the current moment on the server's clock: the device's wall clock
// minus the server-time gap, written in the device's local time zone.
#include <cstdint>
#include <string>

namespace com::tavrin {

class DateUtil {
public:
    DateUtil() = default;

    // Today as yyyymmdd, gapTime (device minus server, ms) taken off the device clock.
    std::string getToday(std::int32_t gapTime) const;
    // The date beforeDay whole 24-hour days back from now (not calendar days), as yyyymmdd.
    std::string getBeforeDate(std::uint32_t beforeDay, std::int32_t gapTime) const;

    // The date text of a moment (ms since 1970 UTC) in local time.
    static std::string format(std::int64_t epochMs);
};

}  // namespace com::tavrin
