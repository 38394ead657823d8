#pragma once
// The drag-and-fling rule shared by the scrollers and by the pages that scroll their own
// lists: after a release the content travels on in the direction of its last move, by
// speed^2 / D pixels (capped, and never past the end of its range), on a strong ease-out.
#include <cstdint>
#include <limits>

struct FlingParams {
    // Speeds below this leave the content where it was let go.
    std::int32_t minSpeed = 3;
    double divisor = 30;
    // Longest travel in px.
    double maxDistance = std::numeric_limits<double>::infinity();
};

struct Fling {
    bool moves = false;  // false: no fling at all
    double target = 0;
    double seconds = 0;
};

// A fling from `pos` on an axis whose range is [low, high]. `speed` is the last move in px a
// frame tick, signed by direction (positive: toward higher coordinates).
inline Fling computeFling(double pos, std::int32_t speed, double low, double high, const FlingParams& p) {
    Fling f;
    const std::int64_t s = speed < 0 ? -static_cast<std::int64_t>(speed) : speed;
    if (s == 0 || s < p.minSpeed) return f;
    const double d = double(s) * double(s) / p.divisor;
    const double step = d > p.maxDistance ? p.maxDistance : d;
    double target = speed > 0 ? pos + step : pos - step;
    if (target > high) target = high;
    if (target < low) target = low;
    f.moves = true;
    f.target = target;
    // The time follows the uncapped distance: d / (s x 30) seconds.
    f.seconds = d / (double(s) * 30.0);
    return f;
}
