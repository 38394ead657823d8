/*
 * Configures FlingScroller for negative limits; with divisor 70, the 2500 px cap takes hold from a
 * last move of 419 px.
 */
#include "SlidingMovie3.h"

FlingScroller::Config SlidingMovie3::config() {
    Config c;
    c.negativeLimits = true;
    c.fling.minSpeed = 3;
    c.fling.divisor = 70;
    c.fling.maxDistance = 2500;
    return c;
}

SlidingMovie3::SlidingMovie3(platform::EventDispatcher* owner, const std::shared_ptr<platform::Sprite>& clip,
                             std::int32_t limitW, std::int32_t limitH)
    : FlingScroller(clip, limitW, limitH, config()), list_obj(owner) {}
