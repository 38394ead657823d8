#pragma once
// A property of a display object from a start value to an end value over a time, with easing.
// It starts at once (the property takes the start value), steps on each tick of the stage
// clock, lands exactly on the end value, then sends "motionFinish". Owned by the code that
// starts it; dropping it stops it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "DisplayObject.h"

namespace platform {

// Easing functions f(t, b, c, d): time t of duration d, from b by the change c.
using Easing = double (*)(double t, double b, double c, double d);

namespace easing {
double linear(double t, double b, double c, double d);
double regularIn(double t, double b, double c, double d);
double regularOut(double t, double b, double c, double d);
double regularInOut(double t, double b, double c, double d);
double strongIn(double t, double b, double c, double d);
double strongOut(double t, double b, double c, double d);
double strongInOut(double t, double b, double c, double d);
double backIn(double t, double b, double c, double d);
double backOut(double t, double b, double c, double d);
double backInOut(double t, double b, double c, double d);
double bounceOut(double t, double b, double c, double d);
double bounceIn(double t, double b, double c, double d);
double bounceInOut(double t, double b, double c, double d);
double elasticOut(double t, double b, double c, double d);
double elasticIn(double t, double b, double c, double d);
double elasticInOut(double t, double b, double c, double d);
}  // namespace easing

// Reads and writes a named property: "x", "y", "alpha", "scaleX", "scaleY", "rotation",
// "width", "height".
bool setDisplayProperty(DisplayObject& obj, const std::string& prop, double value);
double getDisplayProperty(const DisplayObject& obj, const std::string& prop);

class Tween : public EventDispatcher {
public:
    // Duration in seconds (useSeconds) or in frames.
    Tween(const std::shared_ptr<DisplayObject>& obj, std::string prop, Easing ease, double begin, double finish,
          double duration, bool useSeconds = true);
    // A tween of any value, for code that animates something else than a display property.
    Tween(std::function<void(double)> setter, Easing ease, double begin, double finish, double duration,
          bool useSeconds = true);
    ~Tween() override;

    void stop();
    // Goes on from where it was stopped, with the time that was left.
    void resume();
    // Starts again from the beginning.
    void start();
    // Jumps to the end value and finishes.
    void fforward();
    void continueTo(double finish, double duration);

    bool isPlaying() const { return playing_; }
    double position() const { return position_; }
    double begin() const { return begin_; }
    double finish() const { return begin_ + change_; }
    double duration() const { return duration_; }
    double time() const { return time_; }

    // One step (called by the runtime each tick).
    void step(std::int64_t nowMs);

private:
    void setPosition(double v);
    void registerSelf();
    void unregisterSelf();

    std::weak_ptr<DisplayObject> obj_;
    std::string prop_;
    std::function<void(double)> setter_;
    Easing ease_;
    double begin_, change_, duration_;
    bool useSeconds_;
    double time_ = 0;  // seconds or frames elapsed
    std::int64_t elapsedMs_ = 0;
    double position_ = 0;
    bool playing_ = false;
    bool registered_ = false;
    std::int64_t lastMs_ = 0;
};

}  // namespace platform
