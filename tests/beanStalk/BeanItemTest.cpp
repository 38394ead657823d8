// The time stop and the dictionary on the virtual clock, tapped as a child taps them, through a
// stand-in page: their counts and strengths from magic and dexterity, a stop holding the live
// clouds, the cloud timer and the sky for its seconds (and its time waiting through a pause of
// the app), its early end, the dictionary's random picks among the live clouds, and the end.
#include <gtest/gtest.h>

#include "FieldFixture.h"
#include "beanStalkPac/BeanItem.h"
#include "platform/RecordingSoundBackend.h"

using beanStalkPac::BeanItem;
using beantest::FieldTest;
namespace rules = beanStalkPac::rules;

namespace {

struct ItemTest : FieldTest {
    ItemTest() { doc->addChild(beanMc); }
    std::unique_ptr<BeanItem> items(double mana, double dex) {
        auto i = std::make_unique<BeanItem>(*field, *beanMc, mana, dex);
        return i;
    }
    bool tapTime() { return h.tap("item_box.item_m.timeItem_m"); }
    bool tapDictionary() { return h.tap("item_box.item_m.dicItem_m"); }
    std::shared_ptr<platform::MovieClip> beanMc = std::make_shared<platform::MovieClip>();
};

TEST_F(ItemTest, CountsAndStrengthsComeFromMagicAndDexterity) {
    struct Case {
        double mana, dex;
        std::uint32_t stops;
        double seconds;
        std::uint32_t dictionaries, clouds;
    };
    const Case cases[] = {{19, 19, 0, 6, 0, 1}, {20, 20, 1, 7, 1, 1}, {45, 45, 2, 12, 2, 3}, {130, 130, 5, 29, 5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        auto i = items(c.mana, c.dex);
        EXPECT_EQ(i->count(BeanItem::TimeStop), c.stops);
        EXPECT_DOUBLE_EQ(i->stopSeconds(), c.seconds);
        EXPECT_EQ(i->count(BeanItem::Dictionary), c.dictionaries);
        EXPECT_EQ(i->cloudsPerDictionary(), c.clouds);
        for (auto kind : {BeanItem::TimeStop, BeanItem::Dictionary}) {
            const bool some = i->count(kind) > 0;
            EXPECT_EQ(i->usable(kind), some);
            EXPECT_EQ(i->button(kind)->currentFrame(), some ? BeanItem::kUsableFrame : BeanItem::kUnusableFrame);
            EXPECT_EQ(i->countClip(kind)->visible(), some);
            if (some) {
                EXPECT_EQ(i->countClip(kind)->currentFrame(), static_cast<int>(i->count(kind)) + 1);
            }
        }
        i->removeItem();
        EXPECT_EQ(beanMc->numChildren(), 0);
    }
}

TEST_F(ItemTest, ATimeStopHoldsTheLiveCloudsTheTimerAndTheSkyForItsSeconds) {
    auto i = items(45, 45);  // 2 stops of 12 s
    auto flying = field->makeCloud(rules::Normal, "example");
    auto raining = field->makeCloud(rules::Normal, "apple");
    field->correctShow(1);
    run(1000);
    const std::size_t soundsBefore = h.sounds().plays().size();
    ASSERT_TRUE(tapTime());
    EXPECT_GT(h.sounds().plays().size(), soundsBefore);  // the tap sound
    EXPECT_TRUE(field->isStoping);
    EXPECT_EQ(field->count("stop cloud timer"), 1);
    EXPECT_FALSE(i->usable(BeanItem::TimeStop));
    EXPECT_FALSE(i->usable(BeanItem::Dictionary));  // both, while it runs
    EXPECT_FALSE(tapDictionary() && field->count("solve example") > 0);
    EXPECT_TRUE(flying->held());
    EXPECT_TRUE(flying->cloud_mc->find("timer_bubble")->visible());
    const double x = flying->cloud_mc->x();
    run(2000);
    EXPECT_EQ(field->count("gone apple 1"), 1);  // a solved cloud's rain goes on
    run(9900);
    EXPECT_DOUBLE_EQ(flying->cloud_mc->x(), x);
    EXPECT_EQ(field->count("cloud in 5 s"), 0);
    run(200);  // 12 s after the tap
    EXPECT_FALSE(field->isStoping);
    EXPECT_EQ(field->count("cloud in 5 s"), 1);
    EXPECT_FALSE(flying->held());
    EXPECT_TRUE(i->usable(BeanItem::TimeStop));
    EXPECT_TRUE(i->usable(BeanItem::Dictionary));
    EXPECT_EQ(i->countClip(BeanItem::TimeStop)->currentFrame(), 2);  // one left
    run(500);
    EXPECT_NE(flying->cloud_mc->x(), x);
}

TEST_F(ItemTest, APauseOfTheAppHoldsTheStopsTimeLeft) {
    auto i = items(45, 0);
    auto c = field->makeCloud(rules::Normal, "example");
    ASSERT_TRUE(tapTime());
    run(4000);
    // The page's stop(): every cloud paused, the stop's time held.
    c->stopCloud();
    i->pause();
    EXPECT_NEAR(i->stopMsLeft(), 8000, 40);
    run(600000);
    EXPECT_TRUE(field->isStoping);
    EXPECT_EQ(field->count("cloud in 5 s"), 0);
    c->resumeCloud();
    i->resume();
    EXPECT_TRUE(c->held());  // the time stop still holds it
    run(7900);
    EXPECT_TRUE(field->isStoping);
    run(200);
    EXPECT_FALSE(field->isStoping);
    EXPECT_EQ(field->count("cloud in 5 s"), 1);
    EXPECT_FALSE(c->held());
}

TEST_F(ItemTest, TheLastStopLeavesItsButtonUnusableAndTheDictionaryUsable) {
    auto i = items(20, 20);
    ASSERT_TRUE(tapTime());
    run(7100);
    EXPECT_FALSE(field->isStoping);
    EXPECT_FALSE(i->usable(BeanItem::TimeStop));
    EXPECT_EQ(i->button(BeanItem::TimeStop)->currentFrame(), BeanItem::kUnusableFrame);
    EXPECT_FALSE(i->countClip(BeanItem::TimeStop)->visible());
    EXPECT_TRUE(i->usable(BeanItem::Dictionary));
    ASSERT_FALSE(tapTime() && field->isStoping);
}

TEST_F(ItemTest, AnEarlyEndReleasesTheCloudsWithoutACloudTimer) {
    auto i = items(45, 45);
    auto c = field->makeCloud(rules::Normal, "example");
    ASSERT_TRUE(tapTime());
    run(1000);
    i->stopItem();
    EXPECT_FALSE(field->isStoping);
    EXPECT_FALSE(c->held());
    EXPECT_FALSE(i->usable(BeanItem::TimeStop));
    EXPECT_FALSE(i->usable(BeanItem::Dictionary));
    run(20000);
    EXPECT_EQ(field->count("cloud in 5 s"), 0);
    i->enableItem(true);  // what the page does when it brings the next cloud at once
    EXPECT_TRUE(i->usable(BeanItem::TimeStop));
}

TEST_F(ItemTest, ADictionaryPicksAmongTheLiveCloudsOnly) {
    auto i = items(0, 45);  // 3 clouds a dictionary
    field->makeCloud(rules::Normal, "apple");
    field->makeCloud(rules::Gift, "banana");
    field->makeCloud(rules::Normal, "cherry");
    field->makeCloud(rules::Speed, "date");
    field->correctShow(0);  // apple rains: not live
    field->events.clear();
    field->asked.clear();
    field->draws = {2, 0, 0};
    ASSERT_TRUE(tapDictionary());
    // Live: banana, cherry, date; the 3rd is date; then banana of the two left; then cherry.
    EXPECT_EQ(field->events, (std::vector<std::string>{"solve date", "solve banana", "solve cherry"}));
    EXPECT_EQ(field->asked, (std::vector<std::string>{"0..2", "0..1", "0..0"}));
    EXPECT_EQ(i->count(BeanItem::Dictionary), 1u);
    field->events.clear();
    field->asked.clear();
    ASSERT_TRUE(tapDictionary());  // nothing live: used up all the same
    EXPECT_TRUE(field->events.empty());
    EXPECT_TRUE(field->asked.empty());
    EXPECT_EQ(i->count(BeanItem::Dictionary), 0u);
    EXPECT_FALSE(i->usable(BeanItem::Dictionary));
}

TEST_F(ItemTest, AfterTheEndNothingOfTheItemsFires) {
    auto i = items(45, 45);
    auto c = field->makeCloud(rules::Normal, "example");
    ASSERT_TRUE(tapTime());
    run(1000);
    i.reset();
    run(60000);
    EXPECT_EQ(field->count("cloud in 5 s"), 0);
    EXPECT_EQ(beanMc->numChildren(), 0);
}

}  // namespace
