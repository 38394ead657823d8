#pragma once
// Drag-and-fling of a map that reaches upward above its window: an axis whose limit is below
// 0 scrolls from rest to rest + (-limit). The previous sample is taken afresh at each press.
// Flings from a last move of 3 px a tick, by speed^2 / 70 px, at most 2500 px.
#include <cstdint>
#include <memory>

#include "FlingScroller.h"

class SlidingMovie3 : public FlingScroller {
public:
    static Config config();

    // `owner` is the page that made the scroller (kept for its own sake, never called).
    SlidingMovie3(platform::EventDispatcher* owner, const std::shared_ptr<platform::Sprite>& clip, std::int32_t limitW,
                  std::int32_t limitH);

    platform::EventDispatcher* list_obj;
};
