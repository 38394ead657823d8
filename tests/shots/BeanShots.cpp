// A picture of the beanstalk game's art laid out as the game page places it, for looking at
// the art (beanstalk_art.png). The clouds fly their passes' heights, a witch and a bat are
// out, a word is typed and the combo pops.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/Genie.h"
#include "beanStalkPac/AnswerInput.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/BeanStalkGenie.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "Shots.h"
#include "shell/ShellFixture.h"

namespace {

struct BeanArtScreens : shelltest::ShellFixture, ::testing::Test {
    BeanArtScreens() { start(); }
    // Makes a clip from the art by its symbol name, positions it in the parent's coordinates and
    // returns it, so that the caller can go on to set its frame, texts or scale.
    std::shared_ptr<platform::MovieClip> place(platform::MovieClip& parent, const char* name, double x, double y) {
        auto clip = platform::Runtime::current().assets().makeClip(name);
        clip->setX(x);
        clip->setY(y);
        parent.addChild(clip);
        return clip;
    }
};

TEST_F(BeanArtScreens, TheGameLaidOut) {
    namespace rules = beanStalkPac::rules;
    // A static switch that outlasts this test, so the last line turns it off again. The checks in
    // between are EXPECT, not ASSERT, because an early return would leave it on for later tests.
    platform::MovieClip::setStrictLabels(true);
    auto bean = std::make_shared<platform::MovieClip>();
    doc->addChild(bean);
    place(*bean, "$b_bg_mc", 0, rules::skyY(3));
    const char* clouds[] = {"$b_cloud_1", "$b_hd1_gift", "$b_hd1_bomb", "$b_hd1_lightning"};
    // One cloud per pass, side by side: x is 170, 280, 390 and 500, and the scale grows by 0.07 a
    // pass, 0.93, 1.00, 1.07 and 1.14. The height comes from the game's own rules::passY.
    for (int pass = 1; pass <= 4; ++pass) {
        auto c = place(*bean, clouds[pass - 1], 60 + 110 * pass, rules::passY(pass, 0));
        // The two text fields are optional in a cloud's art, so they are tested for. timer_bubble
        // below is used unchecked and must be present in all four symbols.
        if (auto t = c->find<platform::TextField>("txt")) t->setText("월요일");
        if (auto t = c->find<platform::TextField>("hint_mc.hint_txt"))
            t->setText(rules::passHint(pass, "Monday", false));
        c->find<platform::MovieClip>("timer_bubble")->setVisible(false);
        c->setScaleX(0.93 + 0.07 * (pass - 1));
        c->setScaleY(0.93 + 0.07 * (pass - 1));
    }
    auto pop = place(*bean, "$b_popmc", 400, 300);
    // The first digit clip stops at frame 3 and the other four at frame 10.
    for (int i = 1; i <= 5; ++i) pop->find<platform::MovieClip>("n" + std::to_string(i))->gotoAndStop(i == 1 ? 3 : 10);
    place(*bean, "$b_combo_mc", 360, 380);
    place(*bean, "$b_hd_bat", 880, 500);
    place(*bean, "$b_hd_witch", 440, 300);
    place(*bean, "$b_beanstalk", 154, 1363);
    const Genie stored(11, 1, 1, 3, 1, 0, 20.7, 20.7, 25.7, 30);
    // The genie is a game object, not a bare clip: it adds its own clips to the page, is then
    // positioned through setXY, and needs end() before the test leaves.
    beanStalkPac::BeanStalkGenie genie(stored, std::make_shared<platform::MovieClip>());
    genie.addChildMc(*bean);
    genie.setXY(540, 1480);
    auto bubble = place(*bean, "$b_speechBubble", 250, 700);
    bubble->gotoAndStop(8);
    bubble->find<platform::TextField>("input_txt")->setText("mond");
    auto keys = place(*bean, "$b_beanKeyboard_m", 17, 1360);
    keys->gotoAndStop(10);
    // Each key at its resting frame as the keyboard's wiring leaves it; m, o, n, d lit.
    const auto& slots = beanStalkPac::keySlots();
    // The index into keySlots() is also the number in the key's clip name. A lit key shows kLit
    // frames after its resting frame, and the four slots picked out spell the "mond" set in the
    // speech bubble.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        auto key = keys->find<platform::MovieClip>("_mc.key_" + std::to_string(slot));
        const bool lit = slot == 25 || slot == 8 || slot == 24 || slot == 12;
        key->gotoAndStop(slots[slot].frame + (lit ? beanStalkPac::kLit : 0));
    }
    auto score = std::make_shared<platform::MovieClip>();
    score->setX(810);
    score->setY(30);
    bean->addChild(score);
    const auto digits = rules::scoreDigits(12400);
    // Reels stand 35 apart except between the fourth and fifth, 105 to 148, where the wider gap
    // takes the comma at 140. That leaves three digits to its right. The table has seven entries,
    // so scoreDigits must not give more than seven digits.
    const double reelX[] = {0, 35, 70, 105, 148, 183, 218};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A hidden reel is skipped but keeps its place, since x comes from the index and not from
        // how many were drawn.
        if (!rules::reelShown(digits, i)) continue;
        place(*score, ("$b_no" + std::to_string(digits[i])).c_str(), reelX[i], 0);
    }
    if (rules::commaShown(digits)) place(*score, "$b_comma", 140, 0);
    auto bar = place(*bean, "$b_energyBar_m", 316, -4 + 40);
    bar->gotoAndStop(rules::energyBarFrame(30, 43));
    place(*bean, "$item_m", 25, 30 + 70);
    // Let the stage run two frames before the picture is taken.
    h.frames(2);
    const auto path = shots::path("beanstalk_art.png");
    EXPECT_TRUE(h.screenshot(path)) << path;
    genie.end();
    platform::MovieClip::setStrictLabels(false);
}

}  // namespace
