/*
 * Counts beats on the runtime's clock and sends an event for each. start() fixes the first due
 * time and registers with the runtime; fire() then counts a beat and either sets the next due time
 * or, on the last repeat, stops; stop() and the destructor undo the registration.
 */
#include "Timer.h"

#include <algorithm>
#include <cmath>

#include "Runtime.h"

namespace platform {

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(1.0, delayMs)), repeat_(repeatCount) {}

Timer::~Timer() {
    if (registered_ && Runtime::exists()) Runtime::current().removeTimer(this);
}

void Timer::setDelay(double ms) {
    delay_ = std::max(1.0, ms);
    if (running_) {
        stop();
        start();
    }
}

void Timer::start() {
    if (running_) return;
    if (repeat_ > 0 && count_ >= repeat_) return;  // finished: reset() first
    Runtime& rt = Runtime::current();
    running_ = true;
    startedAt_ = rt.now();
    countAtStart_ = count_;
    due_ = startedAt_ + static_cast<std::int64_t>(std::llround(delay_));
    seq_ = rt.nextSequence();
    rt.addTimer(this);
    registered_ = true;
}

void Timer::stop() {
    running_ = false;
    if (registered_ && Runtime::exists()) Runtime::current().removeTimer(this);
    registered_ = false;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    if (!running_) return;
    ++count_;
    const bool last = repeat_ > 0 && count_ >= repeat_;
    if (last) {
        stop();
    } else {
        // A fixed schedule from the start, so beats do not drift.
        const int beats = count_ - countAtStart_ + 1;
        // With a delay of 33.4 started at 1000, the first beat leaves beats = 2 and due_ = 1000 +
        // llround(66.8) = 1067.
        due_ = startedAt_ + static_cast<std::int64_t>(std::llround(delay_ * beats));
    }
    dispatchEvent(Event(events::TIMER));
    if (last) dispatchEvent(Event(events::TIMER_COMPLETE));
}

}  // namespace platform
