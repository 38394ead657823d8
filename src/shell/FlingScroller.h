#pragma once
// Drag along an axis within a range, then fling on when let go (see Fling.h). The two
// scrollers of the app (SlidingMovie, SlidingMovie3) are this machine with their own sign
// conventions and constants.
//
// A press on the clip's content starts a drag; at every frame tick while dragging the last
// move is sampled (in whole px, a previous sample of exactly 0 counting as none); a release
// over the clip or outside it ends the drag and flings with the last sample, which is kept
// from drag to drag (unless the config samples from each press).
#include <cstdint>
#include <memory>

#include "Fling.h"
#include "platform/EventDispatcher.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

class FlingScroller : public platform::EventDispatcher {
public:
    struct Config {
        // true: an axis is active when its limit is below 0, its range is rest to
        // rest + (-limit), the sample is previous - position and the previous sample is set
        // at each press. false: active above 0, range rest - limit to rest, sample
        // position - previous, the previous sample kept from the last drag.
        bool negativeLimits = false;
        // true: every press starts the sampling afresh from the clip's position, with no
        // speed yet, so a drag without movement ends with speed 0 (a still tap never flings,
        // even after a fling); every sample counts, a position of 0 included.
        bool sampleFromPress = false;
        FlingParams fling;
    };

    FlingScroller(const std::shared_ptr<platform::Sprite>& clip, std::int32_t limitWidth, std::int32_t limitHeight,
                  Config config);
    ~FlingScroller() override;

    // Stops a drag and a fling under way, disarms the pointer and forgets the clip, which
    // stays where it is. Safe to call more than once.
    void end();

    // State, as the pages and tests read it.
    std::int32_t initX = 0, initY = 0;
    std::int32_t limitWidth = 0, limitHeight = 0;
    bool isDrag = false;
    std::int32_t offsetX = 0, offsetY = 0;
    std::int32_t saveX = 0, saveY = 0;

    bool xActive() const;
    bool yActive() const;
    // The axis range [low, high] in the parent's coordinates (low == high == rest when inactive).
    double lowX() const;
    double highX() const;
    double lowY() const;
    double highY() const;
    // The fling under way (on y, else on x); null when none runs.
    std::shared_ptr<platform::Tween> page_tween() const {
        if (tweenY_ && tweenY_->isPlaying()) return tweenY_;
        if (tweenX_ && tweenX_->isPlaying()) return tweenX_;
        return nullptr;
    }

protected:
    void startMcDrag(platform::Event& e);
    void computeMoveWeight(platform::Event& e);
    void stopMcDrag(platform::Event& e);
    // Stops a fling under way.
    void initTween();
    // A fling on one axis from the clip's position by the sample `offset`.
    void flingAxis(bool yAxis, std::int32_t offset);

private:
    std::weak_ptr<platform::Sprite> slidingMc_;
    Config config_;
    std::shared_ptr<platform::Tween> tweenX_, tweenY_;
    bool armed_ = false;
};
