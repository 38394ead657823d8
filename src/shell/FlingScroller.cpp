/*
 * Drags a clip within a range and lets it glide on after release. A press stops any running glide
 * and starts the drag, each frame tick then samples the last move, and the release turns that
 * sample into one tween per active axis. The range is computed from the rest position taken at
 * construction and the public limits, so both the drag bounds and the glide's end follow the
 * limits as they stand at that moment. The clip is held weakly, so the handlers lock it first and
 * give up when it is gone.
 */
#include "FlingScroller.h"

#include <cmath>

#include "platform/Geometry.h"
#include "platform/Runtime.h"

namespace ev = platform::events;

namespace {
std::int32_t cut(double v) { return static_cast<std::int32_t>(std::trunc(v)); }
}  // namespace

FlingScroller::FlingScroller(const std::shared_ptr<platform::Sprite>& clip, std::int32_t limitW, std::int32_t limitH,
                             Config config)
    : limitWidth(limitW), limitHeight(limitH), slidingMc_(clip), config_(config) {
    // Without a clip nothing is armed and the rest position stays 0.
    if (!clip) return;
    initX = cut(clip->x());
    initY = cut(clip->y());
    clip->addEventListener(ev::MOUSE_DOWN, this, &FlingScroller::startMcDrag);
    clip->addEventListener(ev::MOUSE_UP, this, &FlingScroller::stopMcDrag);
    clip->addEventListener(ev::RELEASE_OUTSIDE, this, &FlingScroller::stopMcDrag);
    armed_ = true;
}

// The clip may outlive the scroller, and its listeners are registered with this object's address,
// so they must come off here.
FlingScroller::~FlingScroller() { end(); }

bool FlingScroller::xActive() const { return config_.negativeLimits ? limitWidth < 0 : limitWidth > 0; }
bool FlingScroller::yActive() const { return config_.negativeLimits ? limitHeight < 0 : limitHeight > 0; }

// With rest 100, a limit of 300 gives the range -200 to 100; under negativeLimits a limit of -300
// gives 100 to 400.
double FlingScroller::lowX() const {
    if (!xActive()) return initX;
    return config_.negativeLimits ? double(initX) : double(initX) - limitWidth;
}
double FlingScroller::highX() const {
    if (!xActive()) return initX;
    return config_.negativeLimits ? double(initX) - limitWidth : double(initX);
}
double FlingScroller::lowY() const {
    if (!yActive()) return initY;
    return config_.negativeLimits ? double(initY) : double(initY) - limitHeight;
}
double FlingScroller::highY() const {
    if (!yActive()) return initY;
    return config_.negativeLimits ? double(initY) - limitHeight : double(initY);
}

void FlingScroller::startMcDrag(platform::Event&) {
    auto clip = slidingMc_.lock();
    if (!clip || isDrag) return;
    if (!xActive() && !yActive()) return;  // nothing to scroll: the clip stays put
    // A fling still running would fight the finger.
    initTween();
    // When neither flag is set, the previous sample survives from the last drag, so the first tick
    // measures from there and not from the press.
    if (config_.negativeLimits || config_.sampleFromPress) {
        saveX = cut(clip->x());
        saveY = cut(clip->y());
    }
    if (config_.sampleFromPress) offsetX = offsetY = 0;
    // An inactive axis has low equal to high, which gives the rectangle no extent there and pins
    // the clip to its rest position.
    platform::Rect bounds{lowX(), lowY(), highX() - lowX(), highY() - lowY()};
    clip->startDrag(false, bounds);
    isDrag = true;
    addEventListener(ev::ENTER_FRAME, this, &FlingScroller::computeMoveWeight);
}

void FlingScroller::computeMoveWeight(platform::Event&) {
    auto clip = slidingMc_.lock();
    if (!clip) return;
    auto sample = [&](bool active, double pos, std::int32_t& save, std::int32_t& offset) {
        if (!active) return;
        // From 120 to 112.6 the offset is -7, or 7 under negativeLimits, and 112 is saved. When a
        // saved 0 is skipped, the older offset stays in force.
        if (save != 0 || config_.sampleFromPress) offset = cut(config_.negativeLimits ? save - pos : pos - save);
        save = cut(pos);
    };
    sample(xActive(), clip->x(), saveX, offsetX);
    sample(yActive(), clip->y(), saveY, offsetY);
}

void FlingScroller::stopMcDrag(platform::Event&) {
    // Both release events lead here; the flag lets the first one through and makes a second do
    // nothing.
    if (!isDrag) return;
    isDrag = false;
    removeEventListener(ev::ENTER_FRAME, this, &FlingScroller::computeMoveWeight);
    auto clip = slidingMc_.lock();
    if (!clip) return;
    clip->stopDrag();
    if (xActive()) flingAxis(false, offsetX);
    if (yActive()) flingAxis(true, offsetY);
}

void FlingScroller::flingAxis(bool yAxis, std::int32_t offset) {
    auto clip = slidingMc_.lock();
    if (!clip) return;
    // The sample's sign is the scroller's; the fling wants +1 toward higher coordinates.
    const std::int32_t toward = config_.negativeLimits ? -offset : offset;
    const double pos = yAxis ? clip->y() : clip->x();
    // With the default divisor, a speed of 30 travels 900 / 30 = 30 px in 30 / (30 x 30), about
    // 0.03 seconds, unless the range ends sooner.
    const Fling f = computeFling(pos, toward, yAxis ? lowY() : lowX(), yAxis ? highY() : highX(), config_.fling);
    if (!f.moves) return;
    auto& tween = yAxis ? tweenY_ : tweenX_;
    // The old tween must stop before its successor starts, or two would drive the same property.
    if (tween) {
        tween->stop();
        platform::Runtime::current().release(std::move(tween));
    }
    tween = std::make_shared<platform::Tween>(clip, yAxis ? "y" : "x", platform::easing::strongOut, pos, f.target,
                                              f.seconds);
}

void FlingScroller::initTween() {
    for (auto* t : {&tweenX_, &tweenY_}) {
        if (!*t) continue;
        (*t)->stop();
        // The destructor also comes through here, possibly when no Runtime exists any more; the
        // reset below then drops the tween directly.
        if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(*t));
        t->reset();
    }
}

void FlingScroller::end() {
    auto clip = slidingMc_.lock();
    // The tick listener and the tweens are cleared even when the clip is already gone; the steps
    // on the clip itself need the lock.
    if (isDrag) {
        isDrag = false;
        removeEventListener(ev::ENTER_FRAME, this, &FlingScroller::computeMoveWeight);
        if (clip) clip->stopDrag();
    }
    initTween();
    if (armed_ && clip) {
        clip->removeEventListener(ev::MOUSE_DOWN, this, &FlingScroller::startMcDrag);
        clip->removeEventListener(ev::MOUSE_UP, this, &FlingScroller::stopMcDrag);
        clip->removeEventListener(ev::RELEASE_OUTSIDE, this, &FlingScroller::stopMcDrag);
    }
    armed_ = false;
    slidingMc_.reset();
}
