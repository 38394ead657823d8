// One cloud on the virtual clock through a stand-in page: its four passes with their times,
// heights, directions and hints, the combo zeroed at each pass change, leaving after pass 4,
// the bomb half-way through pass 4, the lightning strike at frame 15 and the rest of its pass,
// a solve before the hit, the witch's lock, the holds of a pause and a time stop, and its end.
#include <gtest/gtest.h>

#include "FieldFixture.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

using beanStalkPac::Cloud;
using beantest::FieldTest;
namespace rules = beanStalkPac::rules;

namespace {

std::shared_ptr<platform::MovieClip> blastOf(const Cloud& c) { return c.body()->find<platform::MovieClip>("_mc"); }

// Runs until the cloud's strike or blast stands at `frame` (or the cloud is gone).
void runToBlastFrame(FieldTest& t, const Cloud& c, int frame) {
    for (int i = 0; i < 200 && c.cloud_mc && blastOf(c) && blastOf(c)->currentFrame() < frame; ++i) t.h.frames(1);
}

struct PassCase {
    std::int32_t kind;
    const char* word;
    std::array<double, 4> seconds;
};

TEST_F(FieldTest, FourPassesWithTheirTimesHeightsHintsAndTheLeaving) {
    const PassCase cases[] = {
        {rules::Normal, "example", {8, 6, 5, 5}},    {rules::Normal, "cat", {6, 4, 3, 3}},
        {rules::Speed, "cat", {1, 1, 1, 1}},         {rules::Gift, "sixteen letters!", {11, 9, 8, 8}},
        {rules::HintHidden, "Monday", {7, 5, 4, 4}},
    };
    for (const PassCase& pc : cases) {
        SCOPED_TRACE(pc.word);
        field->draws = {1, 20, -20, 0, 7};  // first pass rightwards; a height for each pass
        field->energy = field->fullEnergy = 53;
        auto c = field->makeCloud(pc.kind, pc.word);
        EXPECT_EQ(c->passTimes(), pc.seconds);
        EXPECT_TRUE(c->isLeft());
        const double heights[] = {240 + 20, 406 - 20, 572 + 0, 738 + 7};
        const double ends[] = {rules::kRightX, rules::kLeftX, rules::kRightX, rules::kLeftX};
        const std::string hints[] = {"", std::string(1, pc.word[0]), pc.word, pc.word};
        double scale = c->cloud_mc->scaleX();
        EXPECT_NEAR(scale, 0.93, 1e-9);
        const std::int64_t start = h.runtime().now();
        std::int64_t passEnd = 0;
        for (int pass = 1; pass <= 4; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(c->getCloudStep(), pass);
            EXPECT_DOUBLE_EQ(c->cloud_mc->y(), heights[pass - 1]);
            EXPECT_EQ(c->hintText(), pc.kind == rules::HintHidden ? "" : hints[pass - 1]);
            EXPECT_NEAR(c->cloud_mc->scaleX(), 0.93 + 0.07 * (pass - 1), 1e-9);
            // The body faces the way it flies: mirrored while moving rightwards.
            EXPECT_EQ(c->body()->scaleX(), pass % 2 == 1 ? -1 : 1);
            field->combo_ = 4;
            const double seconds = pc.seconds[static_cast<std::size_t>(pass - 1)];
            passEnd += static_cast<std::int64_t>(seconds * 1000);
            run(start + passEnd - 60 - h.runtime().now());
            EXPECT_EQ(c->getCloudStep(), pass);
            // Near the far edge, about 60 ms of flight from it.
            EXPECT_NEAR(c->cloud_mc->x(), ends[pass - 1], 1680 * 0.15 / seconds);
            run(start + passEnd + 40 - h.runtime().now());
            if (pass < 4) {
                EXPECT_EQ(field->combo_, 0u);  // any pass change zeroes the combo
            }
        }
        EXPECT_FALSE(c->isAlive);
        ASSERT_EQ(field->damages.size(), 1u);
        EXPECT_EQ(field->damages[0], pc.kind);
        EXPECT_EQ(field->energy, 53 - (pc.kind == rules::Speed ? 18 : 13));
        EXPECT_EQ(field->events.back(), std::string("gone ") + pc.word + " 0");
        EXPECT_TRUE(field->cloud_ar.empty());
        EXPECT_EQ(field->clouds->numChildren(), 0);
        field->damages.clear();
        field->events.clear();
    }
}

TEST_F(FieldTest, TheMeaningGoesToTheWideFieldFrom15Characters) {
    const std::string fourteen = "가나다라마바사아자차카타파하";  // 14 Hangul syllables
    const std::pair<std::string, bool> cases[] = {{fourteen, false}, {fourteen + "기", true}, {"뜻", false}};
    for (const auto& [mean, wide] : cases) {
        auto c = field->makeCloud(rules::Normal, "word", mean);
        auto txt = c->cloud_mc->find<platform::TextField>("txt");
        auto txt2 = c->cloud_mc->find<platform::TextField>("txt2");
        EXPECT_EQ(txt->visible(), !wide) << mean;
        EXPECT_EQ(txt2->visible(), wide) << mean;
        EXPECT_EQ((wide ? txt2 : txt)->text(), mean);
    }
}

TEST_F(FieldTest, ABombGoesOffHalfWayThroughPass4AndCanNoLongerBeSolved) {
    field->draws = {1};
    auto bomb = field->makeCloud(rules::Bomb, "example");  // 8, 6, 5, 5 s
    EXPECT_EQ(bomb->bombPoint(), 5);
    run(8000 + 6000 + 5000 + 2400);
    EXPECT_TRUE(bomb->isAlive);
    EXPECT_TRUE(field->damages.empty());
    run(200);
    EXPECT_DOUBLE_EQ(bomb->cloud_mc->x(), 240);
    EXPECT_TRUE(bomb->isBombing);
    EXPECT_FALSE(bomb->isAlive);
    EXPECT_EQ(field->damages, std::vector<std::int32_t>{rules::kBombDamage});
    EXPECT_EQ(field->energy, 53 - 33);
    EXPECT_TRUE(field->heard("snd_timeover"));
    EXPECT_EQ(bomb->cloud_mc->currentFrame(), Cloud::kRainOrBlastFrame);
    field->correctShow(0);  // too late: nothing changes
    EXPECT_EQ(field->events, std::vector<std::string>{"solve example"});
    run(1500);  // the blast ends: gone, with its explosion damage only
    EXPECT_EQ(field->events.back(), "gone example 0");
    EXPECT_EQ(field->damages.size(), 1u);
}

TEST_F(FieldTest, ABombSolvedBeforeItGoesOffRainsAndNeverExplodes) {
    auto bomb = field->makeCloud(rules::Bomb, "example");
    run(8000 + 6000 + 5000 + 2000);
    field->combo_ = 3;
    field->correctShow(0);
    EXPECT_EQ(bomb->cloud_mc->currentFrame(), Cloud::kBlastRainFrame);
    EXPECT_EQ(bomb->body()->currentFrame(), Cloud::kBlastRainFrame);
    EXPECT_TRUE(field->heard("snd_cloud"));  // solved in pass 4: the combo went to 0
    EXPECT_TRUE(field->heard("snd_hurdle_off1"));
    run(2000);
    EXPECT_EQ(field->events.back(), "gone example 1");
    EXPECT_TRUE(field->damages.empty());
    EXPECT_FALSE(bomb->cloud_mc);
}

TEST_F(FieldTest, ABlastOrStrikeThatEmptiesTheEnergySweepsTheFieldThenGoes) {
    for (std::int32_t kind : {rules::Bomb, rules::Lightning}) {
        SCOPED_TRACE(kind);
        field->energy = 15;
        field->events.clear();
        // The other cloud's draws, then the bomb or bolt: strike at half of pass 4.
        field->draws = {0, 0, 0, 5, 0, 0, 0, 0, 0, 40};
        auto other = field->makeCloud(rules::Normal, "seventeen letters");
        auto blast = field->makeCloud(kind, "example");
        run(8000 + 6000 + 5000 + 2600);
        for (int i = 0; i < 30 && field->energy > 0; ++i) h.frames(1);
        EXPECT_EQ(field->energy, 0);
        // The other cloud went at once; the one left is now index 0 and can no longer be solved.
        EXPECT_EQ(field->events, (std::vector<std::string>{"sweep 1", "gone seventeen letters 2"}));
        ASSERT_EQ(field->cloud_ar.size(), 1u);
        EXPECT_EQ(blast->getSeq(), 0);
        EXPECT_FALSE(blast->isAlive);
        EXPECT_FALSE(other->cloud_mc);
        run(1500);  // its animation ends: gone, and no pass follows
        EXPECT_EQ(field->events.back(), "gone example 0");
        EXPECT_TRUE(field->cloud_ar.empty());
    }
}

TEST_F(FieldTest, TheBodyFacesTheWayTheCloudFliesOverTheSameBox) {
    field->draws = {1};
    auto c = field->makeCloud(rules::Normal, "example");
    auto body = c->body();
    const platform::Rect facingLeft = body->getBounds(body.get());
    for (int pass = 1; pass <= 2; ++pass) {
        const platform::Rect box = body->getBounds(c->cloud_mc.get());
        EXPECT_NEAR(box.x, facingLeft.x, 1e-6) << pass;
        EXPECT_NEAR(box.width, facingLeft.width, 1e-6) << pass;
        EXPECT_EQ(body->scaleX(), pass == 1 ? -1 : 1);
        run(8100);
    }
}

TEST_F(FieldTest, AStrikeHitsOnceAtFrame15ThenTheCloudFliesOnInTheTimeLeft) {
    field->draws = {1, 3, 0, 0, 0, 35, 5};  // rightwards; strike at 3 quarters of pass 3; r 35
    auto bolt = field->makeCloud(rules::Lightning, "example");
    ASSERT_EQ(bolt->bombPoint(), 3);
    run(8000 + 6000);  // pass 3 runs rightwards from -600
    run(3750 + 50);
    EXPECT_TRUE(bolt->isBombing);
    EXPECT_DOUBLE_EQ(bolt->cloud_mc->x(), 660);
    EXPECT_EQ(bolt->hintText(), "example");  // the strike shows the whole word
    runToBlastFrame(*this, *bolt, Cloud::kStrikeHitFrame - 1);
    EXPECT_TRUE(field->damages.empty());
    h.frames(1);
    EXPECT_EQ(field->damages, std::vector<std::int32_t>{rules::kStrikeDamage});
    EXPECT_EQ(field->energy, 53 - 18);  // 53 x 0.35, cut
    EXPECT_TRUE(field->heard("snd_monster_attack1"));
    EXPECT_TRUE(bolt->isAlive);
    runToBlastFrame(*this, *bolt, 30);
    h.frames(1);
    // On its way again: the rest of pass 3 (a quarter of the path) in a quarter of its time.
    EXPECT_FALSE(bolt->isBombing);
    EXPECT_EQ(bolt->bombPoint(), 0);
    EXPECT_EQ(bolt->cloud_mc->currentFrame(), Cloud::kFlyFrame);
    EXPECT_DOUBLE_EQ(bolt->cloud_mc->y(), 572 + 5);
    EXPECT_EQ(bolt->getCloudStep(), 3);
    run(1200);
    EXPECT_EQ(bolt->getCloudStep(), 3);
    run(100);
    EXPECT_EQ(bolt->getCloudStep(), 4);
    run(5100);  // and the leaving costs its own damage
    EXPECT_EQ(field->damages, (std::vector<std::int32_t>{rules::kStrikeDamage, rules::Lightning}));
    EXPECT_EQ(field->events.back(), "gone example 0");
}

TEST_F(FieldTest, ASolveBeforeFrame15CancelsTheHit) {
    field->draws = {0, 6};  // strike at 3 quarters of pass 4
    auto bolt = field->makeCloud(rules::Lightning, "example");
    run(8000 + 6000 + 5000 + 3800);
    ASSERT_TRUE(bolt->isBombing);
    runToBlastFrame(*this, *bolt, 10);
    field->correctShow(0);
    EXPECT_FALSE(bolt->isBombing);
    EXPECT_EQ(bolt->cloud_mc->currentFrame(), Cloud::kBlastRainFrame);
    run(700);
    EXPECT_TRUE(field->heard("snd_hurdle_off2"));  // the lightning rain's cue at its frame 17
    run(2000);
    EXPECT_TRUE(field->damages.empty());
    EXPECT_EQ(field->events.back(), "gone example 1");
}

TEST_F(FieldTest, APausedStrikeHitsOnceAfterTheResume) {
    field->draws = {0, 4};  // a quarter of pass 4
    auto bolt = field->makeCloud(rules::Lightning, "example");
    run(8000 + 6000 + 5000 + 1300);
    ASSERT_TRUE(bolt->isBombing);
    runToBlastFrame(*this, *bolt, 10);
    bolt->stopCloud();
    run(5000);
    EXPECT_TRUE(field->damages.empty());
    EXPECT_LT(blastOf(*bolt)->currentFrame(), Cloud::kStrikeHitFrame);
    bolt->resumeCloud();
    run(2000);
    EXPECT_EQ(field->damages, std::vector<std::int32_t>{rules::kStrikeDamage});
    EXPECT_TRUE(bolt->flying());
}

TEST_F(FieldTest, APauseInsideATimeStopHoldsTheCloudUntilBothEnd) {
    auto c = field->makeCloud(rules::Normal, "example");
    run(2000);
    const double x = c->cloud_mc->x();
    c->timeStop(true);
    EXPECT_TRUE(c->cloud_mc->find("timer_bubble")->visible());
    c->stopCloud();
    run(3000);
    c->resumeCloud();  // back from the background while the time stop runs
    run(3000);
    EXPECT_DOUBLE_EQ(c->cloud_mc->x(), x);
    c->timeStop(false);
    EXPECT_FALSE(c->cloud_mc->find("timer_bubble")->visible());
    run(6100);  // the 6 s left of pass 1
    EXPECT_EQ(c->getCloudStep(), 2);
}

TEST_F(FieldTest, ACloudSolvedInATimeStopRainsAndOneSolvedBeforeAPauseRainsAfterIt) {
    auto a = field->makeCloud(rules::Normal, "apple");
    auto b = field->makeCloud(rules::Gift, "banana");
    a->timeStop(true);
    b->timeStop(true);
    field->correctShow(0);
    EXPECT_TRUE(field->heard("snd_cloud"));
    run(1000);
    EXPECT_EQ(field->count("gone apple 1"), 1);  // a time stop holds only what can be solved
    field->correctShow(0);
    EXPECT_TRUE(field->heard("snd_correct"));
    b->stopCloud();
    run(3000);
    EXPECT_EQ(field->count("gone banana 1"), 0);
    b->resumeCloud();
    run(1000);
    EXPECT_EQ(field->count("gone banana 1"), 1);
}

TEST_F(FieldTest, TheWitchsLockHidesTheHintsFromThenOn) {
    auto c = field->makeCloud(rules::Normal, "example");
    run(8100);
    EXPECT_EQ(c->hintText(), "e");
    field->hintCloseCloud();
    EXPECT_TRUE(c->isHideHint);
    EXPECT_EQ(c->cloud_mc->currentFrame(), Cloud::kLockedFrame);
    EXPECT_EQ(c->hintText(), "");
    run(6000);
    EXPECT_EQ(c->getCloudStep(), 3);
    EXPECT_EQ(c->hintText(), "");  // nothing more is written
    EXPECT_EQ(c->cloud_mc->currentFrame(), Cloud::kLockedFrame);
    auto later = field->makeCloud(rules::Normal, "example");
    run(8100);
    EXPECT_EQ(later->hintText(), "e");  // made after the spell
}

TEST_F(FieldTest, ALockedStrikeKeepsItsStrikeAndFliesOnLocked) {
    field->draws = {0, 2};
    auto bolt = field->makeCloud(rules::Lightning, "example");
    run(8000 + 6000 + 2600);
    ASSERT_TRUE(bolt->isBombing);
    field->hintCloseCloud();
    EXPECT_EQ(bolt->cloud_mc->currentFrame(), Cloud::kRainOrBlastFrame);
    EXPECT_TRUE(bolt->cloud_mc->find("hintLock_mc")->visible());
    run(1500);
    EXPECT_EQ(field->damages.size(), 1u);
    EXPECT_FALSE(bolt->isBombing);
    EXPECT_EQ(bolt->cloud_mc->currentFrame(), Cloud::kLockedFrame);
}

TEST_F(FieldTest, AfterItsEndNothingOfACloudFires) {
    field->draws = {0, 0, 0, 4};
    auto flying = field->makeCloud(rules::Normal, "example");
    auto striking = field->makeCloud(rules::Lightning, "example");
    auto raining = field->makeCloud(rules::Gift, "example");
    run(8000 + 6000 + 5000 + 1300);
    ASSERT_TRUE(striking->isBombing);
    field->correctShow(2);
    runToBlastFrame(*this, *striking, 5);
    const auto events = field->events;
    const auto damages = field->damages;
    for (const auto& c : {flying, striking, raining}) c->end();
    field->cloud_ar.clear();
    run(60000);
    EXPECT_EQ(field->events, events);
    EXPECT_EQ(field->damages, damages);
    EXPECT_EQ(field->clouds->numChildren(), 0);
}

}  // namespace
