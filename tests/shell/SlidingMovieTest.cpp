// The drag-and-fling rule: the fling table (speed -> distance and time, the cap, the ends of
// the range), and the two scrollers driven by the pointer on the stage clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "UiFixture.h"
#include "platform/Runtime.h"
#include "shell/Fling.h"
#include "shell/SlidingMovie.h"
#include "shell/SlidingMovie3.h"

using uitest::UiFixture;

namespace {

TEST(FlingRule, SpeedsGiveTheseDistancesAndTimes) {
    FlingParams text;  // SlidingMovie
    text.minSpeed = 3;
    text.divisor = 30;
    FlingParams map = text;  // SlidingMovie3
    map.divisor = 70;
    map.maxDistance = 2500;
    FlingParams page = text;  // pages that repeat the rule
    page.minSpeed = 1;

    struct Case {
        const char* what;
        const FlingParams* p;
        double pos;
        std::int32_t speed;
        double low, high;
        bool moves;
        double target, seconds;
    };
    const double big = 1e6;
    const Case cases[] = {
        {"speed 2 is too slow", &text, 0, 2, -big, big, false, 0, 0},
        {"speed -2 is too slow", &map, 0, -2, -big, big, false, 0, 0},
        {"speed 0 never flings, even on a page", &page, 0, 0, -big, big, false, 0, 0},
        {"speed 3 is enough", &text, 0, 3, -big, big, true, 0.3, 3.0 / 900},
        {"page, speed 1", &page, 0, 1, -big, big, true, 1.0 / 30, 1.0 / 900},
        {"speed 60 toward higher", &text, 0, 60, -big, big, true, 120, 1.0 / 15},
        {"speed 60 toward lower", &text, 0, -60, -big, big, true, -120, 1.0 / 15},
        {"speed 60 with 50 px left", &text, 0, 60, -big, 50, true, 50, 1.0 / 15},
        {"speed -60 with 50 px left", &text, 0, -60, -50, big, true, -50, 1.0 / 15},
        {"already at the end", &text, 200, 60, -300, 200, true, 200, 1.0 / 15},
        {"map, speed 100", &map, 0, 100, -big, big, true, 10000.0 / 70, 100.0 / 2100},
        {"map, speed 419: just over the cap", &map, 0, 419, -big, big, true, 2500, 419.0 / 2100},
        {"map, speed 500: capped", &map, 0, -500, -big, big, true, -2500, 500.0 / 2100},
        {"map, capped and then cut by the range", &map, 0, 500, -big, 900, true, 900, 500.0 / 2100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Fling f = computeFling(c.pos, c.speed, c.low, c.high, *c.p);
        EXPECT_EQ(f.moves, c.moves);
        if (!c.moves) continue;
        EXPECT_NEAR(f.target, c.target, 1e-9);
        EXPECT_NEAR(f.seconds, c.seconds, 1e-12);
    }
    // The figures as a person would check them.
    EXPECT_NEAR(computeFling(0, 100, -big, big, map).target, 142.86, 0.005);
    EXPECT_NEAR(computeFling(0, 100, -big, big, map).seconds, 0.0476, 0.00005);
    EXPECT_NEAR(computeFling(0, 419, -big, big, map).seconds, 0.1995, 0.00005);
    EXPECT_NEAR(computeFling(0, 500, -big, big, map).seconds, 0.2381, 0.00005);
}

// A tall clip under the pointer, and a finger that moves it a given number of px between ticks.
struct ScrollerTest : UiFixture {
    std::shared_ptr<platform::Sprite> makeClip(double y, double height) {
        auto clip = platform::make<platform::Sprite>();
        clip->setName("content");
        clip->graphics().beginFill(0xFFF6E5);
        clip->graphics().drawRect(0, 0, 1080, height);
        clip->graphics().endFill();
        clip->setY(y);
        root->addChild(clip);
        return clip;
    }
    // Press at (540, fingerY), then for each step move the finger by it and let a tick pass.
    void drag(std::initializer_list<double> steps, bool release = true) {
        h.pressAt(540, fingerY);
        h.frames(1);
        for (double d : steps) {
            fingerY += d;
            h.moveTo(540, fingerY);
            h.frames(1);
        }
        if (release) h.releaseAt(540, fingerY);
    }
    double fingerY = 900;
};

TEST_F(ScrollerTest, SlidingMovieDragsWithinItsRangeAndNeverFlingsPastIt) {
    auto clip = makeClip(200, 2000);
    SlidingMovie sm(clip, 0, 500);
    EXPECT_EQ(sm.initY, 200);
    EXPECT_EQ(sm.lowY(), -300);
    EXPECT_EQ(sm.highY(), 200);

    drag({-400, -400, -400}, false);  // far past the top end
    EXPECT_EQ(clip->y(), -300);
    EXPECT_EQ(clip->x(), 0);  // the other axis stays at rest
    h.releaseAt(540, fingerY);
    h.advance(1000);
    EXPECT_EQ(clip->y(), -300);

    fingerY = 900;
    drag({300, 300, 300});  // and past the rest end, with a fast last move
    h.advance(1000);
    EXPECT_EQ(clip->y(), 200);
}

TEST_F(ScrollerTest, SlidingMovieFlingsTwiceTheSpeedSquaredOverSixtyOnTheEaseOut) {
    auto clip = makeClip(200, 2000);
    SlidingMovie sm(clip, 0, 500);
    drag({-190, -60}, false);  // y 200 -> 10 -> -50; the last sample is -60 (toward lower y)
    EXPECT_EQ(sm.offsetY, -60);
    const double start = clip->y();
    h.releaseAt(540, fingerY);
    ASSERT_TRUE(sm.page_tween());
    const double target = start - 120;
    h.frames(1);  // 33 ms of 66.7
    const double u = 0.033 / (1.0 / 15);
    EXPECT_NEAR(clip->y(), start + (target - start) * (1 - std::pow(1 - u, 5)), 1e-6);
    h.frames(2);
    EXPECT_EQ(clip->y(), target);
    EXPECT_FALSE(sm.page_tween());
}

TEST_F(ScrollerTest, ASlowReleaseLeavesTheClipWhereItWasLetGo) {
    auto text = makeClip(200, 2000);
    SlidingMovie sm(text, 0, 500);
    drag({-100, -2});
    EXPECT_EQ(sm.offsetY, -2);
    const double y = text->y();
    h.advance(500);
    EXPECT_EQ(text->y(), y);
    sm.end();

    auto map = makeClip(-1000, 3500);
    SlidingMovie3 sm3(nullptr, map, 0, -2000);
    fingerY = 900;
    drag({100, 2});
    EXPECT_EQ(sm3.offsetY, -2);
    const double my = map->y();
    h.advance(500);
    EXPECT_EQ(map->y(), my);
}

TEST_F(ScrollerTest, ASampleAtExactlyZeroCountsAsNone) {
    auto clip = makeClip(200, 2000);
    SlidingMovie sm(clip, 0, 500);
    drag({-200, -60}, false);  // y 200 -> 0 -> -60: the tick after y 0 takes no sample
    EXPECT_EQ(sm.offsetY, -200);
    h.releaseAt(540, fingerY);
}

TEST_F(ScrollerTest, AReleaseBeforeAnyTickReusesTheLastDragsSpeed) {
    auto clip = makeClip(200, 2000);
    SlidingMovie sm(clip, 0, 500);
    drag({-300, -30});  // offset -30: a fling of 30 px
    h.advance(500);
    const double afterFirst = clip->y();
    EXPECT_EQ(afterFirst, 200 - 330 - 30);
    // A tap with no tick in between: the offset of the last drag still holds.
    h.pressAt(540, 900);
    h.releaseAt(540, 900);
    EXPECT_EQ(sm.offsetY, -30);
    h.advance(500);
    EXPECT_EQ(clip->y(), afterFirst - 30);
}

TEST_F(ScrollerTest, SlidingMovie3ScrollsAMapDownToItsRangeWithTheCap) {
    // A map of 3500 px over a 1500 px window at rest y 10: it can come down by 2000.
    auto map = makeClip(10, 3500);
    platform::EventDispatcher chooser;
    SlidingMovie3 sm(&chooser, map, 0, -2000);
    EXPECT_EQ(sm.lowY(), 10);
    EXPECT_EQ(sm.highY(), 2010);
    EXPECT_EQ(sm.list_obj, &chooser);

    drag({-300}, false);  // upward is past the rest end
    EXPECT_EQ(map->y(), 10);
    h.releaseAt(540, fingerY);

    fingerY = 900;
    drag({100, 100});  // down: the sample is previous - position = -100
    EXPECT_EQ(sm.offsetY, -100);
    const double start = map->y();
    h.advance(200);
    EXPECT_NEAR(map->y(), start + 10000.0 / 70, 1e-9);

    fingerY = 900;
    drag({100, 500});  // -500: 2500 px uncut, but only the range's end is left
    h.advance(500);
    EXPECT_EQ(map->y(), 2010);
}

TEST_F(ScrollerTest, SlidingMovie3TakesItsPreviousSampleAtThePress) {
    auto map = makeClip(400, 3500);
    SlidingMovie3 sm(nullptr, map, 0, -2000);
    drag({100, 40});
    EXPECT_EQ(sm.offsetY, -40);
    h.advance(500);
    // A new press sets the sample to the clip's place, so a first move before the first tick
    // is measured from there.
    fingerY = 900;
    h.pressAt(540, fingerY);
    EXPECT_EQ(sm.saveY, static_cast<std::int32_t>(map->y()));
    fingerY += 7;
    h.moveTo(540, fingerY);
    h.frames(1);
    EXPECT_EQ(sm.offsetY, -7);
    h.releaseAt(540, fingerY);
}

TEST_F(ScrollerTest, NothingMovesWhenTheContentFitsItsWindow) {
    for (const auto& limits : {std::pair{0, 0}, std::pair{0, -40}}) {
        auto text = makeClip(200, 300);
        SlidingMovie sm(text, limits.first, limits.second);
        fingerY = 300;
        drag({-100, -100});
        h.advance(300);
        EXPECT_EQ(text->y(), 200);
        EXPECT_FALSE(sm.isDrag);
        root->removeChild(text.get());
    }
    for (const auto& limits : {std::pair{0, 0}, std::pair{0, 40}}) {
        auto map = makeClip(100, 1400);
        SlidingMovie3 sm(nullptr, map, limits.first, limits.second);
        fingerY = 300;
        drag({100, 100});
        h.advance(300);
        EXPECT_EQ(map->y(), 100);
        root->removeChild(map.get());
    }
}

TEST_F(ScrollerTest, EndDuringADragOrAFlingStopsBothAndLeavesTheClip) {
    auto clip = makeClip(200, 2000);
    auto sm = std::make_unique<SlidingMovie>(clip, 0, 500);
    drag({-100, -50}, false);
    sm->end();
    EXPECT_FALSE(sm->isDrag);
    const double y = clip->y();
    h.moveTo(540, fingerY - 200);
    h.frames(2);
    h.releaseAt(540, fingerY - 200);
    h.advance(300);
    EXPECT_EQ(clip->y(), y);

    sm = std::make_unique<SlidingMovie>(clip, 0, 500);
    fingerY = 900;
    drag({-20, -60});
    h.frames(1);  // the fling has begun
    ASSERT_TRUE(sm->page_tween());
    sm->end();
    const double mid = clip->y();
    h.advance(300);
    EXPECT_EQ(clip->y(), mid);
    sm.reset();  // dropping it after end() is fine, and so is dropping the clip first
    root->removeChild(clip.get());
}

TEST_F(ScrollerTest, APressStopsAFlingUnderWay) {
    auto map = makeClip(-10000, 20000);
    SlidingMovie3 sm(nullptr, map, 0, -18000);
    drag({300, 400});  // a long fling: 2500 px over 0.19 s
    h.frames(1);
    ASSERT_TRUE(sm.page_tween());
    fingerY = 900;
    h.pressAt(540, fingerY);
    EXPECT_FALSE(sm.page_tween());
    const double held = map->y();
    h.frames(3);
    EXPECT_EQ(map->y(), held);
    h.releaseAt(540, fingerY);
}

}  // namespace

// The friend lists: the speed is measured from each press, so a still tap never flings, and
// any non-zero last move does.
TEST_F(ScrollerTest, SamplingFromThePressMakesAStillTapAfterAFlingStayPut) {
    FlingScroller::Config cfg;
    cfg.sampleFromPress = true;
    cfg.fling = FlingParams{1, 30};
    auto clip = makeClip(200, 2000);
    FlingScroller list(clip, 0, 500, cfg);
    drag({-200, -60});  // y 200 -> 0 -> -60: the move through 0 counts like any other
    EXPECT_EQ(list.offsetY, -60);
    h.advance(500);
    const double afterFling = clip->y();
    EXPECT_EQ(afterFling, -60 - 120);

    h.pressAt(540, 900);  // a still tap, with and without a tick in between
    h.releaseAt(540, 900);
    EXPECT_EQ(list.offsetY, 0);
    fingerY = 900;
    drag({});
    h.advance(500);
    EXPECT_EQ(clip->y(), afterFling);

    fingerY = 900;
    drag({-1});  // one pixel flings 1/30 px: it moves, if only a little
    EXPECT_EQ(list.offsetY, -1);
    ASSERT_TRUE(list.page_tween());
    h.advance(500);
    EXPECT_NEAR(clip->y(), afterFling - 1 - 1.0 / 30, 1e-9);
}
