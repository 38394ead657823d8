/*
 * Computes easing curves and drives one value along them, either a named display property or any
 * value through a setter. Construction calls start(), which writes the begin value and registers
 * with the runtime; each step() then advances the time, eases it and hands the result to
 * setPosition(). The last step writes the end value itself, unregisters and only then sends the
 * events. elapsedMs_ and time_ must change together, since step() derives the seconds from the
 * milliseconds.
 */
#include "Tween.h"

#include <cmath>

#include "Runtime.h"

namespace platform {

namespace easing {
double linear(double t, double b, double c, double d) { return c * t / d + b; }
double regularIn(double t, double b, double c, double d) {
    t /= d;
    return c * t * t + b;
}
double regularOut(double t, double b, double c, double d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
// Two half parabolas: at t = d / 2 the second branch starts from 0 and gives b + c / 2, where the
// first one ends.
double regularInOut(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}
double strongIn(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
double strongOut(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
double strongInOut(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}
namespace {
constexpr double kBack = 1.70158;
}
// The factor is negative while t < 1.70158 / 2.70158, about 0.63, so the value first backs away
// from b by up to a tenth of c.
double backIn(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * ((kBack + 1) * t - kBack) + b;
}
double backOut(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * ((kBack + 1) * t + kBack) + 1) + b;
}
double backInOut(double t, double b, double c, double d) {
    // Each half covers only c / 2, so the larger constant keeps the overshoot at about a tenth of
    // the whole c.
    const double s = kBack * 1.525;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
// Four parabolas that meet at b + c; between them the value falls back to 0.75, 0.9375 and
// 0.984375 of the change.
double bounceOut(double t, double b, double c, double d) {
    t /= d;
    if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + 0.75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + 0.9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}
double bounceIn(double t, double b, double c, double d) { return c - bounceOut(d - t, 0, c, d) + b; }
double bounceInOut(double t, double b, double c, double d) {
    if (t < d / 2) return bounceIn(t * 2, 0, c, d) * 0.5 + b;
    return bounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}
double elasticOut(double t, double b, double c, double d) {
    if (t <= 0) return b;
    t /= d;
    // The decaying sine is still c / 2048 off at t = 1, so the end value is returned directly.
    if (t >= 1) return b + c;
    const double p = d * 0.3, s = p / 4;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * M_PI) / p) + c + b;
}
double elasticIn(double t, double b, double c, double d) {
    if (t <= 0) return b;
    t /= d;
    if (t >= 1) return b + c;
    const double p = d * 0.3, s = p / 4;
    t -= 1;
    return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * M_PI) / p)) + b;
}
double elasticInOut(double t, double b, double c, double d) {
    if (t <= 0) return b;
    t /= d / 2;
    if (t >= 2) return b + c;
    const double p = d * (0.3 * 1.5), s = p / 4;
    if (t < 1) {
        t -= 1;
        return -0.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * M_PI) / p)) + b;
    }
    t -= 1;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * M_PI) / p) * 0.5 + c + b;
}
}  // namespace easing

// A name outside this list changes nothing and returns false.
bool setDisplayProperty(DisplayObject& obj, const std::string& prop, double v) {
    if (prop == "x")
        obj.setX(v);
    else if (prop == "y")
        obj.setY(v);
    else if (prop == "alpha")
        obj.setAlpha(v);
    else if (prop == "scaleX")
        obj.setScaleX(v);
    else if (prop == "scaleY")
        obj.setScaleY(v);
    else if (prop == "rotation")
        obj.setRotation(v);
    else if (prop == "width")
        obj.setWidth(v);
    else if (prop == "height")
        obj.setHeight(v);
    else
        return false;
    return true;
}

double getDisplayProperty(const DisplayObject& obj, const std::string& prop) {
    if (prop == "x") return obj.x();
    if (prop == "y") return obj.y();
    if (prop == "alpha") return obj.alpha();
    if (prop == "scaleX") return obj.scaleX();
    if (prop == "scaleY") return obj.scaleY();
    if (prop == "rotation") return obj.rotation();
    if (prop == "width") return obj.width();
    if (prop == "height") return obj.height();
    return 0;
}

// The object is held weakly, so a tween does not keep it alive; a null ease becomes linear.
Tween::Tween(const std::shared_ptr<DisplayObject>& obj, std::string prop, Easing ease, double begin, double finish,
             double duration, bool useSeconds)
    : obj_(obj), prop_(std::move(prop)), ease_(ease ? ease : easing::linear), begin_(begin), change_(finish - begin),
      duration_(duration), useSeconds_(useSeconds) {
    start();
}

Tween::Tween(std::function<void(double)> setter, Easing ease, double begin, double finish, double duration,
             bool useSeconds)
    : setter_(std::move(setter)), ease_(ease ? ease : easing::linear), begin_(begin), change_(finish - begin),
      duration_(duration), useSeconds_(useSeconds) {
    start();
}

Tween::~Tween() { unregisterSelf(); }

void Tween::registerSelf() {
    if (registered_ || !Runtime::exists()) return;
    Runtime::current().addTween(this);
    registered_ = true;
    // Time spent unregistered must not count, so the clock is taken afresh.
    lastMs_ = Runtime::current().now();
}

void Tween::unregisterSelf() {
    if (registered_ && Runtime::exists()) Runtime::current().removeTween(this);
    registered_ = false;
}

void Tween::setPosition(double v) {
    position_ = v;
    if (setter_) {
        setter_(v);
    } else if (auto o = obj_.lock()) {
        setDisplayProperty(*o, prop_, v);
    }
}

void Tween::start() {
    time_ = 0;
    elapsedMs_ = 0;
    playing_ = true;
    setPosition(begin_);
    registerSelf();
    // registerSelf() returns early for a tween already registered, so a restart in mid-run needs
    // its clock reset here.
    if (Runtime::exists()) lastMs_ = Runtime::current().now();
}

void Tween::stop() {
    playing_ = false;
    unregisterSelf();
}

void Tween::resume() {
    if (playing_ || time_ >= duration_) return;
    playing_ = true;
    registerSelf();
}

void Tween::fforward() {
    time_ = duration_;
    elapsedMs_ = static_cast<std::int64_t>(duration_ * 1000.0);
    setPosition(begin_ + change_);
    stop();
    dispatchEvent(Event(events::MOTION_CHANGE));
    dispatchEvent(Event(events::MOTION_FINISH));
}

// Heads for a new end value from the current position_, without writing the property until the
// next step.
void Tween::continueTo(double finish, double duration) {
    begin_ = position_;
    change_ = finish - begin_;
    duration_ = duration;
    time_ = 0;
    elapsedMs_ = 0;
    playing_ = true;
    registerSelf();
}

void Tween::step(std::int64_t nowMs) {
    if (!playing_) return;
    // A dead target ends the tween without a finish event.
    if (!setter_ && obj_.expired()) {
        stop();
        return;
    }
    // Whole milliseconds are counted, so that a tween of d seconds ends exactly d*1000 ms after
    // it began instead of a frame late from summed rounding.
    if (useSeconds_) {
        elapsedMs_ += nowMs - lastMs_;
        time_ = static_cast<double>(elapsedMs_) / 1000.0;
    } else {
        time_ += 1;
    }
    lastMs_ = nowMs;
    // With 0.5 s and ticks of 16 ms, 496 is not done and 512 is. The 1e-6 absorbs rounding in
    // duration_ * 1000, which could cost another tick.
    const bool done = useSeconds_ ? static_cast<double>(elapsedMs_) >= duration_ * 1000.0 - 1e-6 : time_ >= duration_;
    // A zero duration finishes on its first step, so the easing below never divides by it.
    if (done || duration_ <= 0) {
        time_ = duration_;
        setPosition(begin_ + change_);  // exactly the end value
        // Stopping comes before the events, so that a listener calling start() or continueTo()
        // leaves the tween playing; stopping afterwards would cancel that.
        stop();
        dispatchEvent(Event(events::MOTION_CHANGE));
        dispatchEvent(Event(events::MOTION_FINISH));
        return;
    }
    setPosition(ease_(time_, begin_, change_, duration_));
    dispatchEvent(Event(events::MOTION_CHANGE));
}

}  // namespace platform
