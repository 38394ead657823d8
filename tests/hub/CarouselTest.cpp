// The home carousel: arrows, swipes and taps over the banner holder, with the step arithmetic
// (same-direction commands add tabs, a reverse command goes back to the banner being left).
#include "HubFixture.h"

#include <cmath>

#include "hub/HomeCarousel.h"

using hubtest::HubFixture;

namespace {

// A member with no progress and no friends: the content frame tells the tab drawn.
constexpr int kTabFrame[HomeCarousel::N] = {1, 7, 10, 13, 15};

int tabOfFrame(int frame) {
    for (int i = 0; i < HomeCarousel::N; ++i)
        if (kTabFrame[i] == frame) return i;
    return -1;
}

struct CarouselFixture : HubFixture {
    explicit CarouselFixture(std::uint32_t before = Tamsel::LOGIN_PAGE) {
        member();
        go(before);
        go(Tamsel::MAIN_PAGE);
    }
    HomeCarousel& ring() { return *home()->carousel(); }
    // Runs frames until the ring rests (at most `max`), noting every tab drawn on the way.
    std::vector<int> settle(int max = 200) {
        std::vector<int> drawn;
        int last = frame("main_page.content_m");
        for (int i = 0; i < max && ring().isMoving(); ++i) {
            h.frames(1);
            const int f = frame("main_page.content_m");
            if (f != last) drawn.push_back(tabOfFrame(f));
            last = f;
        }
        return drawn;
    }
    // Pointer positions over the banner holder (stage 90..990 x 175..645).
    static constexpr double Y = 400;
};

}  // namespace

TEST(Carousel, ArrowsWrapAroundTheRing) {
    CarouselFixture fx;
    ASSERT_TRUE(fx.h.tap("btn_leftMove"));
    EXPECT_EQ(fx.settle(), std::vector<int>({4}));
    EXPECT_EQ(fx.ring().position(), 4);
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    EXPECT_EQ(fx.settle(), std::vector<int>({0}));
    EXPECT_EQ(fx.ring().position(), 0);
    // At rest exactly one banner shows, full width at x 0.
    for (int i = 0; i < HomeCarousel::N; ++i) {
        auto b = fx.node("main_page.mainBanner.banner_" + std::to_string(i));
        EXPECT_EQ(b->visible(), i == 0);
        EXPECT_DOUBLE_EQ(b->scaleX(), 1);
        EXPECT_DOUBLE_EQ(b->x(), 0);
    }
}

TEST(Carousel, QuickTapsInOneDirectionAddTabs) {
    struct Case {
        int taps;
        std::vector<int> drawn;
    };
    // Six taps wrap the target round to tab 2: the first step already reaches it.
    for (const Case& c : {Case{3, {2, 3, 4}}, Case{6, {2}}}) {
        CarouselFixture fx(Tamsel::VALLEY_PAGE);
        ASSERT_EQ(fx.ring().position(), 1);
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(fx.h.tap("btn_rightMove"));
        EXPECT_EQ(fx.settle(), c.drawn) << c.taps;
        EXPECT_EQ(fx.ring().position(), c.drawn.back());
    }
}

TEST(Carousel, StepTakesAboutTenFramesAtArrowSpeed) {
    CarouselFixture fx;
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    fx.h.frames(5);
    // Halfway: the leaving banner squeezed to half, the arriving one beside it.
    auto a = fx.node("main_page.mainBanner.banner_0"), b = fx.node("main_page.mainBanner.banner_1");
    EXPECT_NEAR(a->scaleX(), 0.5, 1e-9);
    EXPECT_NEAR(b->scaleX(), 0.5, 1e-9);
    EXPECT_NEAR(b->x(), a->width(), 1e-6);
    EXPECT_TRUE(fx.ring().isMoving());
    fx.h.frames(6);
    EXPECT_FALSE(fx.ring().isMoving());
    EXPECT_EQ(fx.ring().position(), 1);
}

TEST(Carousel, ReverseMidStepGoesBackAndDropsPendingTabs) {
    CarouselFixture fx(Tamsel::VALLEY_PAGE);
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    fx.h.frames(4);
    ASSERT_TRUE(fx.h.tap("btn_leftMove"));
    EXPECT_EQ(fx.ring().target(), 1);
    const auto drawn = fx.settle();
    EXPECT_TRUE(drawn.empty()) << "no other tab is drawn on the way back";
    EXPECT_EQ(fx.ring().position(), 1);
    EXPECT_FALSE(fx.node("main_page.mainBanner.banner_2")->visible());
}

TEST(Carousel, RightArrowAtTheVeryStartOfALeftStep) {
    CarouselFixture fx;
    ASSERT_TRUE(fx.h.tap("btn_leftMove"));
    // Nothing has moved yet: the position is still 0, and the turn goes to tab 1.
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    EXPECT_EQ(fx.ring().target(), 1);
    EXPECT_EQ(fx.settle(), std::vector<int>({1}));
}

TEST(Carousel, SwipeSpeedAndDirectionComeFromTheLastMove) {
    struct Case {
        std::vector<double> xs;  // pointer x from the press to the release
        double speed;
        std::uint32_t direction;
        int target;
    };
    const Case cases[] = {
        {{700, 500, 503}, 0.05, 0, 4},  // 200 px left, then 3 px right: previous tab, slowest
        {{700, 500, 500}, 0.05, 1, 1},  // ends on a move of 0: next tab
        {{700, 548}, 0.2, 1, 1},  // 152 px left in one move
        {{300, 376}, 0.1, 0, 4},  // 76 px right: the arrows' speed
    };
    for (const auto& c : cases) {
        CarouselFixture fx;
        fx.h.pressAt(c.xs.front(), CarouselFixture::Y);
        for (std::size_t i = 1; i < c.xs.size(); ++i) fx.h.moveTo(c.xs[i], CarouselFixture::Y);
        fx.h.releaseAt(c.xs.back(), CarouselFixture::Y);
        EXPECT_NEAR(fx.ring().speed(), c.speed, 1e-12) << c.xs.back();
        EXPECT_EQ(fx.ring().direction(), c.direction);
        EXPECT_EQ(fx.ring().target(), c.target);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << "a swipe is not a tap";
    }
}

TEST(Carousel, TapSlopIsTenPixels) {
    {
        CarouselFixture fx;
        fx.h.pressAt(500, CarouselFixture::Y);
        fx.h.moveTo(509, CarouselFixture::Y);
        fx.h.releaseAt(509, CarouselFixture::Y);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    }
    {
        CarouselFixture fx;
        fx.h.pressAt(500, CarouselFixture::Y);
        fx.h.moveTo(510, CarouselFixture::Y);
        fx.h.releaseAt(510, CarouselFixture::Y);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_TRUE(fx.ring().isMoving());
    }
}

TEST(Carousel, TapOpensTheBannerThatFillsMoreOfTheArea) {
    // Turning from 0 to 4: after k frames banner 4 has k tenths of the width.
    struct Case {
        int frames;
        std::uint32_t page;
    };
    for (const Case c : {Case{3, Tamsel::VOCASTUDY_PAGE}, Case{6, Tamsel::FRIEND_PAGE}}) {
        CarouselFixture fx;
        ASSERT_TRUE(fx.h.tap("btn_leftMove"));
        fx.h.frames(c.frames);
        ASSERT_TRUE(fx.h.tap("mainBanner")) << fx.h.lastError();
        EXPECT_EQ(Tamsel::cur_page, c.page) << c.frames;
    }
    // Each tab's banner opens its page; the gacha on its first tab.
    const std::uint32_t pages[] = {Tamsel::VOCASTUDY_PAGE, Tamsel::VALLEY_PAGE, Tamsel::BEANSTALK_PAGE,
                                   Tamsel::GAMBLE_PAGE, Tamsel::FRIEND_PAGE};
    const std::uint32_t from[] = {Tamsel::LOGIN_PAGE, Tamsel::VALLEY_PAGE, Tamsel::BEANSTALK_PAGE, Tamsel::GAMBLE_PAGE,
                                  Tamsel::FRIEND_PAGE};
    for (int t = 0; t < HomeCarousel::N; ++t) {
        CarouselFixture fx(from[t]);
        const int taps = fx.plays("$v_snd_tap");
        ASSERT_TRUE(fx.h.tap("mainBanner"));
        EXPECT_EQ(Tamsel::cur_page, pages[t]);
        EXPECT_EQ(fx.plays("$v_snd_tap"), taps + 1);
        if (pages[t] == Tamsel::GAMBLE_PAGE) {
            EXPECT_EQ(fx.gacha()->subPageNum(), 0u);
        }
    }
}

TEST(Carousel, GestureEndsOnceAndOnlyOverTheBanner) {
    // Pressing elsewhere, sliding onto the banner and lifting there does nothing.
    {
        CarouselFixture fx;
        fx.h.pressAt(540, 900);
        fx.h.moveTo(540, CarouselFixture::Y);
        fx.h.moveTo(300, CarouselFixture::Y);
        fx.h.releaseAt(300, CarouselFixture::Y);
        EXPECT_FALSE(fx.ring().isMoving());
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    }
    // Leaving the banner area ends the swipe there; lifting later over it starts nothing.
    {
        CarouselFixture fx;
        fx.h.pressAt(700, CarouselFixture::Y);
        fx.h.moveTo(500, CarouselFixture::Y);
        fx.h.moveTo(500, 900);
        EXPECT_TRUE(fx.ring().isMoving());
        EXPECT_EQ(fx.ring().target(), 1);
        fx.h.moveTo(600, CarouselFixture::Y);
        fx.h.releaseAt(600, CarouselFixture::Y);
        EXPECT_EQ(fx.ring().target(), 1);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    }
}
