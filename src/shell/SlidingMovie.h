#pragma once
// Drag-and-fling of a clip that scrolls toward lower coordinates from where it rests: an axis
// whose limit is above 0 scrolls from rest - limit to rest (a long text in its window).
// Flings from a last move of 3 px a tick, by speed^2 / 30 px, uncapped.
#include <cstdint>
#include <memory>

#include "FlingScroller.h"

class SlidingMovie : public FlingScroller {
public:
    static Config config();

    // Takes the clip's present position as its rest position and arms it.
    SlidingMovie(const std::shared_ptr<platform::Sprite>& clip, std::int32_t limitW, std::int32_t limitH);
};
