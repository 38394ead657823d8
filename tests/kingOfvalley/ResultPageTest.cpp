// The valley's result page on the virtual clock: the four phases and the level-up popup after
// the last of them, the point items' rolls, the counters' places, the coins by the run's mode,
// and home at any moment with nothing left to fire.
#include "ValleyFixture.h"

#include "kingOfvalley/EndPage.h"
#include "miniGame/PopupLevelUp.h"

namespace valleytest {
namespace {

using kingOfvalley::EndPage;

// Shows the result page from a hand-made run state, with no battle played and no end request sent.
// show() enters a run, writes the static Valley values, the reward lists and the end data, and
// then changes to the end page; all of that has to be set before the change. The page then runs
// its phases on the clock until sequenceOver(), and the level-up popup comes after that if a level
// was gained. The tests read digits, stars and the bar back from the clips and count the sounds.
const std::string kPage = "valley_mc.resultPage_m.";

// Each case names only what it sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct RunState {
    bool clear = true;
    std::uint32_t stars = 3;
    std::int32_t score = 12345;
    // The best score to beat: 12345 against 1000 is a new record, while an equal score is not.
    std::uint32_t best = 1000;
    std::vector<std::uint32_t> items;
    // The defaults stay within level 4, so a test that leaves them alone gets no level-up popup.
    std::uint32_t beforeLevel = 4, beforePer = 50, nextLevel = 4, nextPer = 80;
    // Mode 2 is a gift run and mode 1 is not, which decides the reward list shown after a clear.
    std::uint32_t mode = 1;
};

class ResultPage : public ValleyFixture {
protected:
    ResultPage() {
        Valley::setPageBuilder(Valley::END_PAGE, [](Valley& r) { return std::make_shared<EndPage>(r); });
        h.net().on(START).reply(200, startReply(42, {"bird", "cake"}));
    }
    // The run's state as its end reply leaves it, then the result page.
    void show(const RunState& run, std::uint32_t from = Tamsel::VALLEY_PAGE) {
        doc->changePage(from);
        h.frames(1);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 5;
        Tamsel::startRubyCoinIdx = run.mode;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        h.frames(1);
        Valley& r = *root();
        // These values are static and outlive a run, so the ones a test depends on are written
        // again on each call.
        Valley::isClear = run.clear;
        Valley::getStar = run.stars;
        Valley::score = run.score;
        Valley::useItem_ar = run.items;
        Valley::beforeLevel = run.beforeLevel;
        Valley::beforePerExp = run.beforePer;
        Valley::nextLevel = run.nextLevel;
        Valley::nextPerExp = run.nextPer;
        // The two lists hold different coin amounts, 3000 and 700, so the coin counter tells which
        // list the page took.
        r.successRewardKind_ar = {1, 2};
        r.successRewardNum_ar = {3000, 5};
        r.failRewardKind_ar = {1};
        r.failRewardNum_ar = {700};
        // Built directly in place of a request's answer, and before the page change, so the best
        // score is there when the page comes up.
        r.enddata = std::make_shared<kingOfvalley::EndData>(r);
        r.enddata->bestScore = run.best;
        r.changePage(Valley::END_PAGE);
    }
    // Null unless the end page is up. The pointer leads into that page, so it must not be kept
    // once the page is left.
    miniGame::ResultPage* result() const {
        auto* r = root();
        auto* e = r ? dynamic_cast<EndPage*>(r->page().get()) : nullptr;
        return e ? &e->result() : nullptr;
    }
    std::shared_ptr<platform::MovieClip> clip(const std::string& path) {
        return h.find<platform::MovieClip>(kPage + path);
    }
    int frame(const std::string& path) {
        auto c = clip(path);
        return c ? c->currentFrame() : -1;
    }
    bool shown(const std::string& path) {
        auto c = clip(path);
        return c && c->visible();
    }
    // A counter as its visible places read it, digit d at frame d + zero.
    std::string counter(const std::string& holder, int places, int zero) {
        std::string s;
        // Hidden and missing places are skipped, so the string has as many digits as the counter
        // shows. `zero` is 1 for the score and 2 for the coin, best score and level counters.
        for (int i = places - 1; i >= 0; --i)
            if (shown(holder + ".num_" + std::to_string(i)))
                s += std::to_string(frame(holder + ".num_" + std::to_string(i)) - zero);
        return s;
    }
    int count(const std::string& sound) {
        int n = 0;
        // Adds 1 for an exact match. The list is not cleared between rounds, so a test that loops
        // sees earlier rounds in the count as well.
        for (const auto& p : played()) n += p == sound;
        return n;
    }
};

TEST_F(ResultPage, AThreeStarClearGainingTwoLevelsOpensThePopupAfterTheLastPhase) {
    show({.clear = true,
          .stars = 3,
          .score = 12345,
          .best = 1000,
          .beforeLevel = 4,
          .beforePer = 50,
          .nextLevel = 6,
          .nextPer = 30,
          .mode = 2});
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(playedSound("$snd_result_clear"));
    EXPECT_TRUE(result()->isNewRecord());
    EXPECT_TRUE(shown("newRecord_m"));
    EXPECT_EQ(counter("coin_num", 6, 2), "3000") << "a cleared gift run shows the success list's coins";
    EXPECT_TRUE(shown("coin_num.num_comma"));
    EXPECT_EQ(counter("bestScore_m", 7, 2), "1000");
    EXPECT_TRUE(shown("gift_ani"));
    EXPECT_EQ(frame("gift_ani"), 2);
    EXPECT_EQ(frame("expBar_m"), 50);
    EXPECT_EQ(counter("expBar_m", 3, 2), "04");
    // The score starts with as many zeros as the final number has digits, here five for 12345.
    EXPECT_EQ(counter("score_m", 7, 1), "00000");

    // Stars from 667 ms, each at frame 20 of the one before, sounding at 22.
    h.advance(600);
    // At 600 ms the first star is still at rest, and the next wait allows it 200 ms more to start.
    EXPECT_EQ(frame("star_0"), 1);
    ASSERT_TRUE(until([&] { return frame("star_0") > 1; }, 200));
    ASSERT_TRUE(until([&] { return frame("star_1") > 1; }, 2000));
    // Frame 20 of one star sets off the next; by the check that sees star_1 moving, star_0 is one
    // frame further.
    EXPECT_EQ(frame("star_0"), 20 + 1);
    ASSERT_TRUE(until([&] { return frame("star_2") > 1; }, 2000));
    EXPECT_EQ(frame("star_1"), 21);
    ASSERT_TRUE(until([&] { return count("$snd_star") == 3; }, 3000));
    EXPECT_TRUE(playedSound("$snd_record"));

    // The popup comes once, when every phase has ended, not before.
    ASSERT_TRUE(until(
        [&] {
            // Checked on every pass of the wait, so a popup that opened early would be caught, not
            // just one missing at the end.
            if (!result()->sequenceOver()) {
                EXPECT_EQ(result()->levelUpPopup(), nullptr);
            }
            return result()->sequenceOver();
        },
        30000));
    ASSERT_NE(result()->levelUpPopup(), nullptr);
    EXPECT_EQ(counter("score_m", 7, 1), "12345");
    // The bar ends on the new level and its per cent, 6 and 30.
    EXPECT_EQ(counter("expBar_m", 3, 2), "06");
    EXPECT_EQ(frame("expBar_m"), 30);
    EXPECT_TRUE(h.exists(kPage + "popup_levelUp"));
    // The pointer is kept to compare with: the same object three seconds later means that no
    // second popup replaced it.
    const auto* popup = result()->levelUpPopup();
    h.advance(3000);
    EXPECT_EQ(result()->levelUpPopup(), popup) << "the popup opens once";
}

TEST_F(ResultPage, AGameOverStillRunsTheBarAndLevelsUp) {
    show({.clear = false,
          .stars = 0,
          .score = 500,
          .best = 9000,
          .beforeLevel = 9,
          .beforePer = 90,
          .nextLevel = 10,
          .nextPer = 5,
          .mode = 2});
    EXPECT_TRUE(playedSound("$snd_result_over"));
    EXPECT_FALSE(result()->isNewRecord());
    EXPECT_FALSE(shown("newRecord_m"));
    EXPECT_EQ(counter("coin_num", 6, 2), "700") << "a game over shows the fail list's coins";
    // 700 has no thousands, so the comma is hidden.
    EXPECT_FALSE(shown("coin_num.num_comma"));
    EXPECT_FALSE(shown("gift_ani"));
    // Level 9 to 10 counts though the run was lost: the exp bar and the popup do not depend on a
    // clear.
    ASSERT_TRUE(until([&] { return result()->levelUpPopup() != nullptr; }, 30000));
    EXPECT_EQ(count("$snd_star"), 0);
    EXPECT_EQ(frame("star_0"), 1);
    EXPECT_EQ(counter("expBar_m", 3, 2), "10");
}

TEST_F(ResultPage, ACoinsOfAReplayAndNoLevelNoPopup) {
    show({.clear = true,
          .stars = 1,
          .score = 800,
          .best = 800,
          .beforeLevel = 3,
          .beforePer = 100,
          .nextLevel = 3,
          .nextPer = 140,
          .mode = 1});
    EXPECT_FALSE(result()->isNewRecord()) << "a best equal to the score is no record";
    // A cleared run in mode 1 shows the fail list's 700, where the cleared mode 2 run showed 3000.
    EXPECT_EQ(counter("coin_num", 6, 2), "700");
    EXPECT_FALSE(shown("gift_ani"));
    ASSERT_TRUE(until([&] { return result()->sequenceOver(); }, 30000));
    // The per cent goes from 100 to 140 within level 3. Both read as 100, so the bar stands still.
    EXPECT_EQ(frame("expBar_m"), 100) << "above 100 reads 100, no flourish";
    EXPECT_EQ(counter("expBar_m", 3, 2), "03");
    // Two more seconds pass because the popup would open after the last phase.
    h.advance(2000);
    EXPECT_EQ(result()->levelUpPopup(), nullptr);
}

TEST_F(ResultPage, PointItemsRollInAscendingOrder) {
    show({.clear = true, .stars = 2, .score = 1000, .best = 5000, .items = {17, 14, 15}, .nextLevel = 4});
    // The order changes the sum. Item 17 adds a fifth of the score so far, so it has to come after
    // the fixed bonuses: rolled first it would add 200 instead of 6200.
    EXPECT_EQ(result()->showItems(), (std::vector<std::uint32_t>{14, 15, 17}));
    // The final 37200 is above the best of 5000, but the record is judged on the 1000 scored in
    // play.
    EXPECT_FALSE(result()->isNewRecord()) << "the bonuses are left out of the record";
    EXPECT_EQ(frame("itemBox_m.bg_0"), 2);
    EXPECT_EQ(frame("itemBox_m.bg_2"), 2);
    // The items stay hidden until their roll, though their backgrounds are lit from the start.
    EXPECT_FALSE(shown("itemBox_m.item_0"));
    ASSERT_TRUE(until([&] { return result()->sequenceOver(); }, 30000));
    // 1000 + 10000 + 20000, then a fifth of 31000.
    EXPECT_EQ(result()->shownScore(), 37200);
    // The bonuses are written back to the run's score and do not merely show on the counter.
    EXPECT_EQ(Valley::score, 37200);
    EXPECT_EQ(counter("score_m", 7, 1), "37200");
    EXPECT_TRUE(shown("score_m.comma_0"));
    // An item's frame is its id less 10: 14, 15 and 17 show frames 4, 5 and 7.
    EXPECT_EQ(frame("itemBox_m.item_0"), 4);
    EXPECT_EQ(frame("itemBox_m.item_1"), 5);
    EXPECT_EQ(frame("itemBox_m.item_2"), 7);
    EXPECT_EQ(count("$v_snd_choice"), 3);
    EXPECT_TRUE(h.sounds().playingChannels().size() <= 2u) << "the score loop has stopped";
}

TEST_F(ResultPage, ScoresOfOneAndOfSevenDigitsAndMore) {
    struct Case {
        std::int32_t score;
        std::string reads;
        bool comma0, comma1;
    };
    // The counter has seven places, so 123456789 reads 9999999. A score of 0 still shows one
    // digit.
    for (const auto& c : std::vector<Case>{
             {0, "0", false, false}, {1234567, "1234567", true, true}, {123456789, "9999999", true, true}}) {
        SCOPED_TRACE(c.score);
        show({.clear = false, .stars = 0, .score = c.score, .best = 0, .nextLevel = 4});
        // The digit places and commas are laid out for the final number at once, so nothing shifts
        // while the digits roll.
        EXPECT_EQ(counter("score_m", 7, 1), std::string(c.reads.size(), '0'));
        EXPECT_EQ(shown("score_m.comma_0"), c.comma0);
        EXPECT_EQ(shown("score_m.comma_1"), c.comma1);
        if (c.score == 0) {
            // The one digit runs once round its loop.
            h.frames(5);
            EXPECT_GT(frame("score_m.num_0"), 1);
        }
        ASSERT_TRUE(until([&] { return result()->sequenceOver(); }, 30000));
        EXPECT_EQ(counter("score_m", 7, 1), c.reads);
    }
}

TEST_F(ResultPage, HomeAt500MsLeavesNothingToFire) {
    for (std::uint32_t from : {Tamsel::VALLEY_PAGE, Tamsel::MAIN_PAGE}) {
        SCOPED_TRACE(from);
        show({.clear = true,
              .stars = 3,
              .score = 5000,
              .best = 10,
              .beforeLevel = 1,
              .beforePer = 10,
              .nextLevel = 3,
              .nextPer = 50},
             from);
        // The first star starts at 667 ms, so at 500 ms the stars and the record are still to
        // come.
        h.advance(500);
        ASSERT_TRUE(h.tap(kPage + "btn_home"));
        h.frames(2);
        EXPECT_EQ(Tamsel::cur_page, from);
        EXPECT_FALSE(h.exists("valley_mc"));
        // Counted after leaving the page, then compared after five seconds, time enough for the
        // stars and the record sound to have come if the page were still running.
        const auto stars = count("$snd_star"), records = count("$snd_record");
        h.advance(5000);
        EXPECT_EQ(count("$snd_star"), stars);
        EXPECT_EQ(count("$snd_record"), records);
        // Since the counts span both rounds, zero here means that neither round let a star or a
        // record sound through.
        EXPECT_EQ(stars + records, 0);
        EXPECT_EQ(h.runtime().nextTimerDue(), -1);
        EXPECT_TRUE(doc->isBgmPlaying);
    }
}

}  // namespace
}  // namespace valleytest
