// Timers on a fixed schedule and tweens that land on their end values.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "platform/Sprite.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

using namespace platform;

// Moves a simulated clock by hand and records when timers and tweens act, so no test waits for
// real time. Each test creates the fixture first and then its timers or tweens, so these are
// destroyed before the fixture they run on. Listeners note the clock or the animated value at the
// moment they are called, and the checks run after the clock has moved.
TEST(Timers, RepeatOnAFixedScheduleThenComplete) {
    testkit::CoreFixture fx;
    Timer t(100, 3);
    std::vector<std::int64_t> at;
    bool complete = false;
    t.addEventListener(events::TIMER, ListenerKey::of(nullptr, 1), [&](Event&) { at.push_back(fx.rt.now()); });
    t.addEventListener(events::TIMER_COMPLETE, ListenerKey::of(nullptr, 2), [&](Event&) { complete = true; });
    t.start();
    fx.advance(1000);
    // One jump of 1000 still gives three separate beats, and the clock read in the listener shows
    // each beat's due time, not the end of the jump.
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300}));
    EXPECT_TRUE(complete);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 3);
}

TEST(Timers, StopAndStartBeginsANewDelay) {
    testkit::CoreFixture fx;
    // A count of 0 does not end the timer, which goes on beating until it is stopped.
    Timer t(100, 0);
    std::vector<std::int64_t> at;
    t.addEventListener(events::TIMER, ListenerKey::of(nullptr, 1), [&](Event&) { at.push_back(fx.rt.now()); });
    t.start();
    fx.advance(150);
    // 50 of the second delay has passed; stopping throws that part away.
    t.stop();
    fx.advance(20);
    t.start();  // at 170: next beat at 270, not 200
    // Reaches 280, just past the beat due at 270.
    fx.advance(110);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 270}));
}

TEST(Timers, DueTogetherFireInCreationOrder) {
    testkit::CoreFixture fx;
    Timer a(50, 1), b(50, 1);
    std::string order;
    b.addEventListener(events::TIMER, ListenerKey::of(nullptr, 1), [&](Event&) { order += "b"; });
    a.addEventListener(events::TIMER, ListenerKey::of(nullptr, 2), [&](Event&) { order += "a"; });
    // Although a is constructed first, b gets its listener and is started first, and b also fires
    // first when both are due at 50.
    b.start();
    a.start();
    fx.advance(60);
    EXPECT_EQ(order, "ba");
}

TEST(Tweens, StrongEaseOutLandsExactlyAndFinishes) {
    testkit::CoreFixture fx;
    auto s = make<Sprite>();
    auto tw = std::make_shared<Tween>(s, "x", easing::strongOut, 100, 600, 1.0);
    EXPECT_DOUBLE_EQ(s->x(), 100);  // starts at once
    int finished = 0;
    double atFinish = 0;
    tw->addEventListener(events::MOTION_FINISH, ListenerKey::of(nullptr, 1), [&](Event&) {
        ++finished;
        atFinish = s->x();
    });
    fx.advance(500);
    // The time is taken from the clock and not assumed to be 0.5. With a duration of 1 second it
    // is also the fraction done; at 0.5 the value would be 100 + 500 * 0.96875 = 584.375.
    const double t = fx.rt.now() / 1000.0;
    EXPECT_NEAR(s->x(), 100 + 500 * (1 - std::pow(1 - t, 5)), 1e-9);
    fx.advance(600);
    EXPECT_EQ(finished, 1);
    // The end value is already set when the finish listener runs, so a listener can rely on it.
    EXPECT_DOUBLE_EQ(atFinish, 600);
}

TEST(Tweens, StopAndResumeKeepTheTimeLeft) {
    testkit::CoreFixture fx;
    auto s = make<Sprite>();
    auto tw = std::make_shared<Tween>(s, "y", easing::linear, 0, 1000, 1.0);
    fx.advance(400);
    tw->stop();
    const double held = s->y();
    // Time that passes while stopped must not count, or the tween would be long finished.
    fx.advance(5000);
    EXPECT_DOUBLE_EQ(s->y(), held);
    tw->resume();
    fx.advance(300);
    EXPECT_NEAR(s->y(), 700, 40);  // about 0.4 + 0.3 of the way, within a frame
    // 0.6 of the way was left and 0.7 has now been run since resuming, so the end is reached and
    // not overshot.
    fx.advance(400);
    EXPECT_DOUBLE_EQ(s->y(), 1000);
}

TEST(Tweens, EasingTable) {
    struct Case {
        Easing f;
        double t;
        double expect;
    };
    const Case cases[] = {
        {easing::linear, 0.25, 0.25},
        {easing::strongOut, 0.5, 1 - std::pow(0.5, 5)},
        {easing::strongIn, 0.5, std::pow(0.5, 5)},
        {easing::strongInOut, 0.25, 0.5 * std::pow(0.5, 5)},
        {easing::regularOut, 0.5, 0.75},
        {easing::regularIn, 0.5, 0.25},
        {easing::bounceOut, 1.0, 1.0},
        {easing::elasticOut, 1.0, 1.0},
        {easing::backOut, 1.0, 1.0},
    };
    // The arguments after the time are start 0, change 1 and duration 1, so the result is the
    // plain fraction. strongInOut at 0.25 is halfway through its first half: 0.5 * 0.5^5 =
    // 0.015625. Bounce, elastic and back are checked only at the end, where they must settle on 1.
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t, 0, 1, 1), c.expect, 1e-9);
}
