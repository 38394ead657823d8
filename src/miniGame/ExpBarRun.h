#pragma once
// The experience bar's run across the levels a genie gained, as the result page and its
// level-up popup both show it. The bar's frames 1 to 100 are the per cent filled, the frames
// after 100 the level-up flourish (the next level shown at frame 110), its last frame the end
// of a level. The bar plays from where it stands to its last frame once per level gained, then
// from frame 1 to the new per cent; the level places turn as it goes.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Lifetime.h"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform
class PageKit;

namespace miniGame {

class ExpBarRun : public platform::Lifetime {
public:
    static constexpr int FULL = 100, TURN = 110;

    // A per cent as a frame of the bar's filling part: 0 reads 1, above 100 reads 100.
    static std::uint32_t barFrame(std::uint32_t perCent);
    // The level places of `bar` ("num_0" to "num_2", and from frame 110 the flourish's
    // "upnum_0" to "upnum_2"), digit d at frame d + 2: two digits at least, the hundreds only
    // from 100, at most 999.
    static void drawLevel(platform::MovieClip& bar, std::uint32_t level);

    // `showLevel` draws a level wherever the owner shows it (the bar's places among them);
    // `onEnd` runs once the bar stands at the new per cent. Watches run through `kit`.
    ExpBarRun(PageKit& kit, std::shared_ptr<platform::MovieClip> bar, std::uint32_t fromLevel, std::uint32_t toLevel,
              std::uint32_t toPerExp, std::function<void(std::uint32_t)> showLevel, std::function<void()> onEnd);

    void start();
    // The bar stops where it is; no end is reported.
    void stop();
    bool running() const { return running_; }
    std::uint32_t shownLevel() const { return level_; }

private:
    void toEnd();
    void onFrame(platform::Event& e);
    void finish();

    PageKit& kit_;
    std::shared_ptr<platform::MovieClip> bar_;
    std::uint32_t level_, toLevel_, toFrame_;
    std::function<void(std::uint32_t)> showLevel_;
    std::function<void()> onEnd_;
    int end_ = 0;
    bool running_ = false;
};

}  // namespace miniGame
