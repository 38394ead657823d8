#include "SlidingMovie.h"

FlingScroller::Config SlidingMovie::config() {
    Config c;
    c.negativeLimits = false;
    c.fling.minSpeed = 3;
    c.fling.divisor = 30;
    return c;
}

SlidingMovie::SlidingMovie(std::shared_ptr<platform::Sprite> clip, std::int32_t limitWidth, std::int32_t limitHeight)
    : FlingScroller(std::move(clip), limitWidth, limitHeight, config()) {}
