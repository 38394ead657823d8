#pragma once
// The service's wall clock: local time of this process, shifted by a test offset. Dates of
// progress records are yymmdd numbers of this clock; day arithmetic goes through day counts.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace service {

// Days since 1970-01-01 of a civil date, and back.
int64_t daysFromCivil(int y, unsigned m, unsigned d);
void civilFromDays(int64_t days, int& y, unsigned& m, unsigned& d);

// yymmdd (years 2000-2099) <-> day count. An unreadable date gives 0 days.
int64_t daysFromYymmdd(uint32_t yymmdd);
uint32_t yymmddFromDays(int64_t days);

class Clock {
 public:
  void setShiftMs(int64_t ms) { shiftMs_.store(ms); }
  int64_t shiftMs() const { return shiftMs_.load(); }

  // Milliseconds since the epoch of a local yyyyMMddHHmmss text; nothing when it is no time.
  static std::optional<int64_t> parseLocal14(const std::string& text);
  // Shifts the clock so that it reads `epochMs` now.
  void setNowMs(int64_t epochMs) { shiftMs_.store(epochMs - (nowMs() - shiftMs_.load())); }

  // Milliseconds since the epoch, shifted.
  int64_t nowMs() const;
  // yyyyMMddHHmmss of the shifted local time.
  std::string serverTime14() const;
  // Local calendar day of the shifted clock, as a day count and as yymmdd.
  int64_t todayDays() const;
  uint32_t todayYymmdd() const { return yymmddFromDays(todayDays()); }
  // "yyyy.MM.dd" of the shifted local day, the form of note dates.
  std::string todayDotted() const;

 private:
  std::atomic<int64_t> shiftMs_{0};
};

}  // namespace service
