// The beanstalk genie on the virtual clock: its faces, the 2000 ms fall-back of a reaction
// face (one pending at a time, renewed by the next, cancelled by the end) and its climb.
#include <gtest/gtest.h>

#include <memory>

#include "account/Genie.h"
#include "beanStalkPac/BeanStalkGenie.h"
#include "platform/MovieClip.h"
#include "shell/ShellFixture.h"

using beanStalkPac::BeanStalkGenie;

namespace {

struct BeanStalkGenieTest : shelltest::ShellFixture, ::testing::Test {
    BeanStalkGenieTest() { start(); }
    std::unique_ptr<BeanStalkGenie> genie(std::uint32_t charID) {
        const Genie stored(11, charID, 1, 3, 1, 0, 20.7, 20.7, 25.7, 30);
        auto g = std::make_unique<BeanStalkGenie>(stored, std::make_shared<platform::MovieClip>());
        g->addChildMc(*layer);
        return g;
    }
    std::shared_ptr<platform::MovieClip> layer = std::make_shared<platform::MovieClip>();
};

TEST_F(BeanStalkGenieTest, AReactionFaceFallsBackOnceTwoSecondsAfterTheLast) {
    auto g = genie(4);
    g->situation("good");
    EXPECT_EQ(g->faceFrame(), 2);
    h.advance(1000);
    g->situation("great");  // character 4: "great" is frame 2 as well
    h.advance(1000);  // t 2000: the first fall-back was replaced
    EXPECT_EQ(g->faceFrame(), 2);
    EXPECT_TRUE(g->fallBackPending());
    h.advance(1000);  // t 3000
    EXPECT_EQ(g->faceFrame(), 3);  // "hope" of character 4
    EXPECT_FALSE(g->fallBackPending());
}

TEST_F(BeanStalkGenieTest, AFaceWithoutFollowUpLeavesThePendingOneAlone) {
    auto g = genie(1);
    g->situation("damage");
    h.advance(500);
    g->situation("excellent");
    EXPECT_EQ(g->faceFrame(), 1);
    h.advance(1500);
    EXPECT_EQ(g->faceFrame(), 4);  // "worst" of character 1 replaces the excellent face
}

TEST_F(BeanStalkGenieTest, DamageFacesAndTheEnd) {
    for (std::uint32_t c = 1; c <= 6; ++c) {
        auto g = genie(c);
        g->situation("lightningdamage");
        EXPECT_EQ(g->faceFrame(), 8) << c;
        g->situation("bombdamage");
        EXPECT_EQ(g->faceFrame(), 7) << c;
        g->situation("unknown");
        EXPECT_EQ(g->faceFrame(), 7) << c;
        h.advance(2000);
        EXPECT_EQ(g->faceFrame(), c % 2 ? 4 : 5) << c;  // "worst" by character
    }
    auto g = genie(2);
    g->situation("bad");
    h.advance(1000);
    const int before = g->faceFrame();
    g->end();
    EXPECT_EQ(layer->numChildren(), 0);
    h.advance(5000);  // nothing fires after the end
    EXPECT_FALSE(g->fallBackPending());
    EXPECT_EQ(before, 4);
}

TEST_F(BeanStalkGenieTest, EnergyIsFixedAndTheLastMoveGoverns) {
    auto g = genie(3);
    g->initEnergy(68);
    EXPECT_EQ(g->getEnergy(), 68u);
    g->setXY(540, 1480);
    g->upGenie(1480, 1280, 0.3);
    h.advance(100);
    g->downGenie(1480);
    h.advance(400);
    EXPECT_DOUBLE_EQ(g->clip()->y(), 1480);
    g->genieVisible(false);
    EXPECT_FALSE(g->clip()->visible());
}

}  // namespace
