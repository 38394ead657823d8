// The level-up popup of the result page, frame by frame: the bar's run across the levels
// gained with the numbers turning at frame 110, the cues' sounds, the hundreds, and a close
// while the bar still runs.
#include "ValleyFixture.h"

#include "miniGame/PopupLevelUp.h"

namespace valleytest {
namespace {

using miniGame::PopupLevelUp;

// Opens the level-up popup on a bare clip and follows two timelines: the popup's own frames, which
// set off the sounds, start the bar at 21 and make the close live at 33, and the exp bar's frames,
// which show the per cent up to 100 and the level-up animation beyond it. open() takes level and
// per cent before and after. The level is drawn in two places, and shown() reads both. Waits on
// frames have to follow timeline order, since the clock does not go back.
class LevelUpPopup : public ValleyFixture {
protected:
    LevelUpPopup() {
        parent = std::make_shared<platform::MovieClip>();
        parent->setName("result_m");
        doc->main_mc->addChild(parent);
    }
    ~LevelUpPopup() override {
        // The popup goes first, while the parent clip it was opened on is still attached.
        popup.reset();
        detachParent();
    }
    void detachParent() {
        // The check covers a parent that has already been taken off, so the call may be repeated.
        if (parent && parent->parent()) parent->parent()->removeChild(parent.get());
    }
    void open(std::uint32_t bl, std::uint32_t bp, std::uint32_t nl, std::uint32_t np) {
        popup = std::make_unique<PopupLevelUp>(*doc, parent, bl, bp, nl, np);
        popup->drawPopup();
    }
    // Gives null once the popup is closed, while frame() uses the popup's clip unchecked and bar()
    // also needs its expBar_m, so those two are for an open popup.
    std::shared_ptr<platform::MovieClip> clip(const std::string& path) const {
        return popup->clip() ? popup->clip()->find<platform::MovieClip>(path) : nullptr;
    }
    int frame() const { return popup->clip()->currentFrame(); }
    int bar() const { return clip("expBar_m")->currentFrame(); }
    // The level as `holder`'s slots read it ("09", "100"), digit d at frame d + zero.
    std::string level(const std::string& holder, int zero) const {
        std::string s;
        // Places are read from hundreds to ones and hidden ones are skipped, so level 9 reads "09"
        // with the hundreds place hidden.
        for (int place = 2; place >= 0; --place) {
            auto num = clip(holder + ".num_" + std::to_string(place));
            if (num && num->visible()) s += std::to_string(num->currentFrame() - zero);
        }
        return s;
    }
    std::string shown() const {
        // The two displays keep digit 0 at different frames, 1 and 2. If they disagree the result
        // is something like "09/10", so a check against a single level also proves that both
        // turned together.
        const std::string a = level("genieLevel_m", 1), b = level("expBar_m", 2);
        return a == b ? a : a + "/" + b;
    }
    bool playedSound(const std::string& s) {
        for (const auto& p : h.sounds().playedSounds())
            if (p == s) return true;
        return false;
    }

    std::shared_ptr<platform::MovieClip> parent;
    std::unique_ptr<PopupLevelUp> popup;
};

TEST_F(LevelUpPopup, TheBarRunsAcrossEachLevelGained) {
    // Two levels are gained, so the bar runs from 80 to the top, again from 1 to the top, and then
    // from 1 to 30.
    open(9, 80, 11, 30);
    EXPECT_EQ(popup->clip()->x(), -63);
    EXPECT_EQ(popup->clip()->y(), -1198);
    ASSERT_TRUE(until([&] { return frame() >= 6; }, 2000));
    EXPECT_EQ(bar(), 80);
    EXPECT_EQ(shown(), "09");
    EXPECT_EQ(clip("btn_close")->currentFrame(), 1);
    ASSERT_TRUE(h.tap("btn_close"));
    EXPECT_TRUE(popup->open()) << "the close is not live before cue 33";

    ASSERT_TRUE(until([&] { return frame() >= 16; }, 2000));
    EXPECT_TRUE(playedSound("$snd_levelup"));
    EXPECT_EQ(bar(), 80) << "the bar stands until cue 21";

    ASSERT_TRUE(until([&] { return frame() >= 21; }, 2000));
    ASSERT_TRUE(popup->barRunning());
    // Each bar frame with the level shown, until the run is over.
    std::vector<std::pair<int, std::string>> seen;
    ASSERT_TRUE(until(
        [&] {
            // The pair is stored before the test for the end, so the last entry is the state in
            // which the bar came to rest.
            seen.emplace_back(bar(), shown());
            return !popup->barRunning();
        },
        30000));
    // Gives seen.size() when the frame was not recorded, so a result must be checked before it is
    // used as an index. `from` lets a search begin after an earlier find.
    auto at = [&](int barFrame, std::size_t from = 0) {
        for (std::size_t i = from; i < seen.size(); ++i)
            if (seen[i].first == barFrame) return i;
        return seen.size();
    };
    const auto flourish1 = at(101), turn1 = at(110);
    ASSERT_LT(turn1, seen.size());
    ASSERT_GT(flourish1, 0u);
    // Frame 100 is not seen between 99 and 101; the bar stands at 100 when its run ends there.
    EXPECT_EQ(seen[flourish1 - 1].first, 99) << "the bar goes on from 100 into the level-up animation";
    EXPECT_EQ(seen[turn1 - 1].second, "09");
    EXPECT_EQ(seen[turn1].second, "10");
    // Both searches start from the find before them, or they would hit the first level's frames
    // again.
    const auto restart = at(1, turn1), turn2 = at(110, restart);
    // This covers `restart` too: had it not been found, the search for turn2 would start at the
    // end and give seen.size().
    ASSERT_LT(turn2, seen.size());
    EXPECT_EQ(seen[restart].second, "10");
    EXPECT_EQ(seen[turn2].second, "11");
    EXPECT_EQ(seen.back(), (std::pair<int, std::string>{30, "11"}));
    // Further frames pass to show that the bar has really stopped and is not just passing 30.
    h.frames(10);
    EXPECT_EQ(bar(), 30) << "it stops at the new per cent";

    ASSERT_TRUE(until([&] { return frame() >= 58; }, 5000));
    EXPECT_TRUE(playedSound("$snd_reward_on"));
    ASSERT_TRUE(h.tap("btn_close"));
    EXPECT_FALSE(popup->open());
    EXPECT_FALSE(h.exists("popup_levelUp"));
}

TEST_F(LevelUpPopup, TheHundredsComeAtLevelOneHundred) {
    open(99, 0, 100, 250);
    ASSERT_TRUE(until([&] { return frame() >= 21; }, 2000));
    EXPECT_EQ(bar(), 1) << "a per cent of 0 reads 1";
    EXPECT_EQ(shown(), "99");
    ASSERT_TRUE(until([&] { return bar() >= 110; }, 10000));
    EXPECT_EQ(shown(), "100");
    auto up2 = clip("expBar_m.upnum_2");
    ASSERT_NE(up2, nullptr);
    EXPECT_TRUE(up2->visible());
    // Digit 1 in the bar's slots is at frame 3, since 0 is at frame 2.
    EXPECT_EQ(up2->currentFrame(), 3);
    ASSERT_TRUE(until([&] { return !popup->barRunning(); }, 30000));
    EXPECT_EQ(bar(), 100) << "above 100 reads 100: no second level-up animation";
    EXPECT_EQ(shown(), "100");
}

TEST_F(LevelUpPopup, ACloseAtCue33StopsEverything) {
    // Three levels to gain make the run long enough that the bar is still moving at frame 33.
    open(4, 10, 7, 90);
    ASSERT_TRUE(until([&] { return frame() >= 33; }, 3000));
    ASSERT_TRUE(popup->barRunning());
    ASSERT_TRUE(h.tap("btn_close"));
    EXPECT_EQ(h.sounds().playedSounds().back(), "$v_snd_tap");
    EXPECT_FALSE(popup->open());
    EXPECT_FALSE(popup->barRunning());
    EXPECT_FALSE(h.exists("popup_levelUp"));
    EXPECT_EQ(parent->numChildren(), 0);
    // Five seconds would carry an open popup well past the reward sound, so its absence shows that
    // the close dropped the cue.
    h.advance(5000);
    EXPECT_FALSE(playedSound("$snd_reward_on")) << "no sound to come";
    // The close came before the first turn of the numbers, so the shown level stays at 4 and does
    // not jump to 7.
    EXPECT_EQ(popup->curShowLevel(), 4u);
}

TEST_F(LevelUpPopup, EffectSoundsOffPlayNeither) {
    // The flag is static and would carry over into other tests, so the last line sets it back. The
    // checks between are EXPECTs, which do not leave the test early.
    Tamsel::isEffectSnd = false;
    open(1, 50, 2, 10);
    h.advance(4000);
    EXPECT_FALSE(playedSound("$snd_levelup"));
    EXPECT_FALSE(playedSound("$snd_reward_on"));
    // The level still turned to 2, so the animation ran and was merely silent.
    EXPECT_EQ(shown(), "02");
    Tamsel::isEffectSnd = true;
}

}  // namespace
}  // namespace valleytest
