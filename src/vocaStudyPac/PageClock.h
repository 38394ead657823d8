#pragma once
// The count-down of a timed page in 100 ms ticks, and its three digit reels (tens of seconds,
// seconds, tenths; frame f of a reel shows 10 - f, frame 10 shows 0). A tick at or below the
// warning count may start the warning and sound the timer (every whole second); the tick that
// finds the count at 0 is the time-out. The page owns the timer and the pause flag; this is
// only the arithmetic.
#include <array>
#include <cstdint>

namespace vocaStudyPac {

class PageClock {
public:
    enum Cue : unsigned { NONE = 0, WARNING = 1, TIMER_SOUND = 2, TIME_OUT = 4 };

    PageClock(std::uint32_t startCount, std::uint32_t warningCount, std::uint32_t before)
        : start_(startCount), warning_(warningCount), time_(before), shown_(startCount + 1) {}

    // The count at every start: `time` and the display (start + 1 tenths).
    void start() {
        time_ = start_;
        shown_ = start_ + 1;
    }
    // One counted tick; returns the cues it gives.
    unsigned tick() {
        unsigned cues = NONE;
        if (time_ <= warning_) {
            if (time_ == warning_) cues |= WARNING;
            if (time_ % 10 == 0) cues |= TIMER_SOUND;
        }
        if (shown_ > 0) --shown_;
        if (time_ == 0) return cues | TIME_OUT;
        --time_;
        return cues;
    }

    std::uint32_t time() const { return time_; }
    std::uint32_t shownTenths() const { return shown_; }
    // Frames of time_2, time_1, time_0.
    std::array<int, 3> digitFrames() const {
        auto frame = [](std::uint32_t d) { return d == 0 ? 10 : 10 - static_cast<int>(d); };
        return {frame(shown_ / 100 % 10), frame(shown_ / 10 % 10), frame(shown_ % 10)};
    }

private:
    std::uint32_t start_, warning_, time_, shown_;
};

}  // namespace vocaStudyPac
