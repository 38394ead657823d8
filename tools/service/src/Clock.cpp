/*
 * Turns calendar dates into day counts and back with integer arithmetic alone, and reads the
 * system clock plus one atomic offset. Whatever means "now" goes through nowMs and then localTm,
 * so a shift moves times and dates together. Days are counted from local calendar fields, so they
 * change at local midnight.
 */
#include "Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace service {

int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March as 0, which puts the leap day last: 1 March gives 0, 1 January (1530 +
  // 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days first, so a leap year's last day stays in its own year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t daysFromYymmdd(uint32_t v) {
  const unsigned d = v % 100, m = (v / 100) % 100;
  const int y = 2000 + static_cast<int>(v / 10000);
  if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
  return daysFromCivil(y, m, d);
}

uint32_t yymmddFromDays(int64_t days) {
  int y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  // The second modulo keeps years before 2000 from going negative: 1970 gives -30, then 70.
  return static_cast<uint32_t>(((y - 2000) % 100 + 100) % 100) * 10000 + m * 100 + d;
}

namespace {
std::tm localTm(int64_t ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

std::optional<int64_t> Clock::parseLocal14(const std::string& text) {
  if (text.size() != 14) return std::nullopt;
  // With digits only, stoi below cannot throw and no field can be negative.
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto part = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
  std::tm tm{};
  tm.tm_year = part(0, 4) - 1900;
  tm.tm_mon = part(4, 2) - 1;
  tm.tm_mday = part(6, 2);
  tm.tm_hour = part(8, 2);
  tm.tm_min = part(10, 2);
  tm.tm_sec = part(12, 2);
  // Lets mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60) {
    return std::nullopt;
  }
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(t) * 1000;
}

int64_t Clock::nowMs() const {
  using namespace std::chrono;
  // setNowMs subtracts the offset from this sum to recover the bare system time, so it must be
  // added exactly once.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + shiftMs_.load();
}

std::string Clock::serverTime14() const {
  const std::tm tm = localTm(nowMs());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return buf;
}

int64_t Clock::todayDays() const {
  const std::tm tm = localTm(nowMs());
  return daysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
}

std::string Clock::todayDotted() const {
  int y;
  unsigned m, d;
  civilFromDays(todayDays(), y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d.%02u.%02u", y, m, d);
  return buf;
}

}  // namespace service
