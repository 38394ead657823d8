#pragma once
// The process's time zone set for as long as the object lives; the zone it had before (or
// none) comes back afterwards.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace platform::testkit {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        const char* tz = ::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (hadTz_)
            ::setenv("TZ", oldTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Korean time: the zone database's entry, or without the database the fixed rule that
    // Korea has kept since 1988.
    static std::string seoul() {
        return ::access("/usr/share/zoneinfo/Asia/Seoul", R_OK) == 0 ? "Asia/Seoul" : "KST-9";
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

}  // namespace platform::testkit
