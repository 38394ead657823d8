// The energy bar and the sky on the virtual clock: the bar runs forward to the frame of what is
// left; the sky steps 384 px an answer, its stages, its mountains and its drifting layers,
// which a time stop holds.
#include <gtest/gtest.h>

#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Energy.h"
#include "platform/MovieClip.h"
#include "shell/ShellFixture.h"

using beanStalkPac::Bg;
using beanStalkPac::Energy;

namespace {

struct EnergyAndSky : shelltest::ShellFixture, ::testing::Test {
    EnergyAndSky() {
        start();
        doc->addChild(layer);
    }
    std::shared_ptr<platform::MovieClip> layer = std::make_shared<platform::MovieClip>();
};

TEST_F(EnergyAndSky, TheBarRunsForwardToWhatIsLeft) {
    Energy energy(*layer, 40);
    EXPECT_EQ(energy.bar()->currentFrame(), 1);
    energy.setEnergy(13, true);
    EXPECT_EQ(energy.getEnergy(), 27);
    h.frames(10);
    EXPECT_LT(energy.bar()->currentFrame(), 33);  // one frame a tick
    h.frames(40);
    EXPECT_EQ(energy.bar()->currentFrame(), 33);
    energy.setEnergy(100, true);  // more than is left: 0, and the bar runs to its end
    EXPECT_EQ(energy.getEnergy(), 0);
    h.frames(80);
    EXPECT_EQ(energy.bar()->currentFrame(), 100);
    h.frames(10);
    EXPECT_EQ(energy.bar()->currentFrame(), 100);
    energy.removeEnergy();
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(EnergyAndSky, TheSkyStepsItsStagesAndMountains) {
    bool stopping = false;
    Bg bg(*layer, stopping);
    bg.drawBG();
    auto mountain = bg.picture()->find<platform::MovieClip>("bg_1.moutain");
    const double mountain0 = mountain->y();
    for (int step = 1; step <= 20; ++step) {
        bg.upBg();
        h.advance(300);
        const std::uint32_t stage = step >= 16 ? 4 : step >= 11 ? 3 : step >= 6 ? 2 : 1;
        EXPECT_EQ(bg.getBgStep(), stage) << step;
        EXPECT_DOUBLE_EQ(bg.picture()->y(), step * 384.0 - 3840) << step;
        if (step == 6) {
            EXPECT_DOUBLE_EQ(mountain->y(), mountain0 - 6 * 40);  // the 6th still moves them
        }
    }
    EXPECT_DOUBLE_EQ(mountain->y(), mountain0 - 6 * 40);  // the 7th on do not
    EXPECT_DOUBLE_EQ(bg.picture()->y(), 3840);
}

TEST_F(EnergyAndSky, TwoQuickStepsEndOnTheSecondsPlace) {
    bool stopping = false;
    Bg bg(*layer, stopping);
    bg.drawBG();
    bg.upBg();
    h.advance(100);
    bg.upBg();
    h.advance(300);
    EXPECT_DOUBLE_EQ(bg.picture()->y(), 2 * 384.0 - 3840);
}

TEST_F(EnergyAndSky, ATimeStopHoldsALayerThatStartsInIt) {
    bool stopping = false;
    Bg bg(*layer, stopping);
    bg.drawBG();
    auto clouds = bg.picture()->find<platform::MovieClip>("bg_2.cloudBg");
    bg.upBg();
    stopping = true;
    bg.stopBg();
    bg.upBg();  // the 2nd step, in a time stop
    h.frames(10);
    EXPECT_EQ(clouds->currentFrame(), 1);
    stopping = false;
    bg.resumeBg();
    h.frames(10);
    EXPECT_GT(clouds->currentFrame(), 1);
    bg.removeBg();
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
