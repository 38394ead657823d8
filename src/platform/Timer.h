#pragma once
// A one-shot or repeating timer on the runtime's clock. It sends "timer" at each tick on a
// fixed schedule (no drift) and "timerComplete" after the last repeat; repeatCount 0 repeats
// for ever. Stopping and starting again begins a new delay.
#include <cstdint>

#include "EventDispatcher.h"

namespace platform {

class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    int repeatCount() const { return repeat_; }
    void setRepeatCount(int n) { repeat_ = n; }
    double delay() const { return delay_; }
    void setDelay(double ms);

    // Used by the runtime.
    std::int64_t due() const { return due_; }
    std::uint64_t sequence() const { return seq_; }
    void fire();

private:
    double delay_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    bool registered_ = false;
    std::int64_t startedAt_ = 0;
    std::int64_t due_ = 0;
    int countAtStart_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace platform
