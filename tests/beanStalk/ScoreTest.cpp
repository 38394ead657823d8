// The score on the virtual clock: the combo through a row of first-pass solves and a pass
// change, the reels rolling upward to the new digits, the comma, the pop-ups each fading on
// its own, the end bonuses and experience.
#include <gtest/gtest.h>

#include "beanStalkPac/Score.h"
#include "platform/MovieClip.h"
#include "shell/ShellFixture.h"

using beanStalkPac::Score;
namespace rules = beanStalkPac::rules;

namespace {

struct ScoreTest : shelltest::ShellFixture, ::testing::Test {
    ScoreTest() {
        start();
        doc->addChild(scoreClip);
        doc->addChild(popLayer);
    }
    std::shared_ptr<platform::MovieClip> scoreClip = std::make_shared<platform::MovieClip>();
    std::shared_ptr<platform::MovieClip> popLayer = std::make_shared<platform::MovieClip>();
};

TEST_F(ScoreTest, ElevenFirstPassSolvesAndTheComboPopUp) {
    Score score(*scoreClip, *popLayer, 1, false);
    std::uint32_t last = 0;
    for (int i = 0; i < 11; ++i) {
        last = score.computeScore(rules::Normal, 1);
        score.setScore(last);
        score.drawScore();
        score.drawPopScore(100, 300, last);
    }
    EXPECT_EQ(last, 12000u);
    EXPECT_EQ(score.combo, 11u);
    EXPECT_EQ(score.trueNum, 11u);
    // The last pop-up shows 12000 and the combo 11.
    auto pop = std::static_pointer_cast<platform::MovieClip>(popLayer->getChildAt(0)->asContainer()->getChildAt(10));
    auto digits = pop->find<platform::MovieClip>("pop_mc.n1");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->currentFrame(), 1);
    EXPECT_EQ(pop->find<platform::MovieClip>("pop_mc.n2")->currentFrame(), 2);
    EXPECT_EQ(pop->find<platform::MovieClip>("pop_mc.n5")->currentFrame(), 10);
    EXPECT_EQ(pop->find<platform::MovieClip>("combo_mc.c1")->currentFrame(), 1);
    EXPECT_EQ(pop->find<platform::MovieClip>("combo_mc.c2")->currentFrame(), 1);
    // Any cloud's next pass zeroes the combo; the next first-pass solve counts 1.
    score.combo = 0;
    EXPECT_EQ(score.computeScore(rules::Normal, 1), 1200u);
    EXPECT_EQ(score.combo, 1u);
    EXPECT_EQ(score.computeScore(rules::Gift, 3), 2016u);
    EXPECT_EQ(score.combo, 0u);
    EXPECT_EQ(score.popUps(), 11u);
    h.advance(3100);
    EXPECT_EQ(score.popUps(), 0u);  // each pop-up goes at the end of its own fade
    EXPECT_EQ(popLayer->getChildAt(0)->asContainer()->numChildren(), 0);
}

TEST_F(ScoreTest, TheReelsRollUpwardAndTheCommaComesAt1000) {
    Score score(*scoreClip, *popLayer, 1, false);
    score.setScore(999);
    score.drawScore();
    EXPECT_FALSE(score.comma()->visible());
    EXPECT_FALSE(score.reels()[3]->visible());
    h.advance(1100);
    EXPECT_DOUBLE_EQ(score.reels()[6]->y(), -9 * Score::kDigitStep);
    score.setScore(1003);  // 2002: 9 to 2 rolls three steps, 9 to 0 one
    score.drawScore();
    h.advance(1100);
    EXPECT_TRUE(score.comma()->visible());
    EXPECT_TRUE(score.reels()[3]->visible());
    EXPECT_DOUBLE_EQ(score.reels()[6]->y(), -3 * Score::kDigitStep);
    EXPECT_DOUBLE_EQ(score.reels()[5]->y(), -1 * Score::kDigitStep);
    EXPECT_DOUBLE_EQ(score.reels()[3]->y(), -2 * Score::kDigitStep);
    EXPECT_FALSE(score.reels()[2]->visible());
}

TEST_F(ScoreTest, EndBonusesAndExperience) {
    Score score(*scoreClip, *popLayer, 2, false);
    for (int i = 0; i < 15; ++i) score.computeScore(rules::Normal, 4);
    score.setScore(50000);
    score.computeEndScore(true, 37, {14, 17});
    EXPECT_EQ(score.getScore(), 50000 + 10000 + 10000 + 3700);
    EXPECT_EQ(score.computeExp(), 110);
    Score replay(*scoreClip, *popLayer, 2, true);
    for (int i = 0; i < 15; ++i) replay.computeScore(rules::Normal, 1);
    EXPECT_EQ(replay.computeExp(), 80);
    score.removeScore();
    replay.removeScore();
    EXPECT_EQ(scoreClip->numChildren(), 0);
    EXPECT_EQ(popLayer->numChildren(), 0);
}

}  // namespace
