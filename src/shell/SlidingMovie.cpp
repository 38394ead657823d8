/*
 * Configures FlingScroller for positive limits; with divisor 30, a last move of 60 px flings 120
 * px.
 */
#include "SlidingMovie.h"

FlingScroller::Config SlidingMovie::config() {
    Config c;
    c.negativeLimits = false;
    c.fling.minSpeed = 3;
    c.fling.divisor = 30;
    return c;
}

SlidingMovie::SlidingMovie(const std::shared_ptr<platform::Sprite>& clip, std::int32_t limitW, std::int32_t limitH)
    : FlingScroller(clip, limitW, limitH, config()) {}
