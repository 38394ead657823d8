// The review's start page and heart bonus, driven headless: the greeting and goal, the hearts
// handed out at their cues, start on release over the button, the load of the unit; the
// hearts turned into points once, the pause, the next button at the paper's cue.
#include <algorithm>

#include "ReviewFixture.h"
#include "platform/RecordingSoundBackend.h"
#include "vocaFinalStudyPac/BonusPage.h"
#include "vocaFinalStudyPac/StartPage.h"
#include "vocaStudyPac/StudyData.h"

namespace reviewtest {
namespace {

using vocaFinalStudyPac::BonusPage;
using vocaFinalStudyPac::StartPage;

struct StartBonusTest : ::testing::Test, ReviewFixture {
    std::size_t choiceSounds() {
        const auto s = h.sounds().playedSounds();
        return static_cast<std::size_t>(std::count(s.begin(), s.end(), std::string("$v_snd_choice")));
    }
    // Start pressed and the unit loaded: the run stands at its first test.
    void loaded() {
        h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
        ASSERT_TRUE(h.tap("final_start.btn_start"));
        ASSERT_TRUE(until([&] { return VocaFinalStudy::run.curPage == VocaFinalStudy::TEST1_PAGE; }));
    }
    std::shared_ptr<BonusPage> bonus() const {
        return std::dynamic_pointer_cast<BonusPage>(review()->page(VocaFinalStudy::BONUS_PAGE));
    }
};

TEST_F(StartBonusTest, TheStartPageGreetsHandsOutTheHeartsAndStartsOnRelease) {
    startReview(3, 12, 2);
    ASSERT_TRUE(review());
    EXPECT_EQ(VocaFinalStudy::run.beforePage, -1);
    EXPECT_EQ(VocaFinalStudy::run.testWord_ar, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(review()->bgmPlaying());
    EXPECT_EQ(text("final_start.content_m.unitInfo_txt"), "Advanced - unit 12");
    EXPECT_EQ(frame("final_start.content_m.present_m"), 2);  // reward mode 2
    EXPECT_EQ(text("final_start.content_m.txt_m.txt"), "목표 : 5번 이상 틀리지 않기");
    EXPECT_EQ(text("final_start.content_m.heartTxt_m.txt"), "5개의 하트를 받았어요.");
    EXPECT_EQ(text("final_start.content_m.heartTxt_m.txt_sub"), "(답을 틀리면 하트가 사라집니다)");
    EXPECT_FALSE(text("final_start.talkBox_m.txt_m.txt").empty());

    // Hearts at 38, 43, 48, 53 and the last frame, each with the choice sound (and one at 20).
    const std::size_t before = choiceSounds();
    ASSERT_TRUE(until([&] { return frame("final_start.content_m") >= 39; }));
    EXPECT_GT(frame("final_start.content_m.heart_0"), 1);
    EXPECT_EQ(frame("final_start.content_m.heart_1"), 1);
    ASSERT_TRUE(until([&] { return frame("final_start.content_m.heart_4") > 1; }));
    EXPECT_EQ(choiceSounds() - before, 6u);

    // A press released outside starts nothing.
    auto btn = clip("final_start.btn_start");
    const auto p = btn->localToGlobal({180, 65});
    h.pressAt(p.x, p.y);
    h.frames(1);
    EXPECT_EQ(btn->currentFrame(), 2);
    h.moveTo(10, 10);
    h.releaseAt(10, 10);
    h.frames(1);
    EXPECT_EQ(btn->currentFrame(), 1);
    EXPECT_TRUE(h.net().requestsTo(VocaFinalStudy::VOCAFINALSTUDY_START).empty());

    // Released over it: the unit loads, then the first test is asked for; the start page stays
    // under it until the test's own cue closes it.
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
    ASSERT_TRUE(h.tap("final_start.btn_start"));
    ASSERT_TRUE(until([&] { return VocaFinalStudy::run.curPage == VocaFinalStudy::TEST1_PAGE; }));
    const auto sent = h.net().requestsTo(VocaFinalStudy::VOCAFINALSTUDY_START);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(review()->studydata->words.size(), 10u);
    EXPECT_EQ(VocaFinalStudy::run.beforePage, VocaFinalStudy::START_PAGE);
    EXPECT_TRUE(review()->page(VocaFinalStudy::START_PAGE));
    EXPECT_GE(frame("final_start.talkBox_m"), StartPage::TALK_CLOSING);
}

TEST_F(StartBonusTest, ARefusedStartLeavesTheButtonsForAnotherTry) {
    startReview(1, 3, 3);
    EXPECT_EQ(frame("final_start.content_m.present_m"), 1);  // reward mode 3
    h.net()
        .on(VocaFinalStudy::VOCAFINALSTUDY_START)
        .reply(200, "<DATA><RS>false</RS><MSG>복습할 수 없어요.</MSG></DATA>")
        .once();
    ASSERT_TRUE(h.tap("final_start.btn_start"));
    h.advance(1000);
    EXPECT_EQ(VocaFinalStudy::run.curPage, VocaFinalStudy::START_PAGE);
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
    ASSERT_TRUE(h.tap("final_start.btn_start"));
    ASSERT_TRUE(until([&] { return VocaFinalStudy::run.curPage == VocaFinalStudy::TEST1_PAGE; }));
    EXPECT_EQ(h.net().requestsTo(VocaFinalStudy::VOCAFINALSTUDY_START).size(), 2u);
}

TEST_F(StartBonusTest, BackLeavesTheRunForThePageThatAskedForIt) {
    startReview(1, 3, 2, Tamsel::VOCASTUDY_PAGE);
    ASSERT_TRUE(h.tap("final_start.btn_back"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    EXPECT_FALSE(doc->find("main_mc.study_mc"));
}

// The bonus of h hearts on a level: the hearts turn from h-1 down, the bonus is added once.
TEST_F(StartBonusTest, TheBonusTurnsTheKeptHeartsIntoPointsOnce) {
    struct Case {
        std::uint32_t level, hearts, bonus;
        const char* shown;  // the six digit reels, highest first ("-" hidden)
    } cases[] = {{1, 1, 6000, "--6000"}, {3, 5, 65000, "-65000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        startReview(c.level, 3, 2);
        VocaFinalStudy::run.heart = c.hearts;
        VocaFinalStudy::run.score = 1000;
        review()->changePage(VocaFinalStudy::BONUS_PAGE);
        auto page = bonus();
        ASSERT_TRUE(page);
        EXPECT_EQ(text("final_bonus.content_m.txt_m.txt"), std::to_string(c.hearts) + "개의 하트가 남았어요.");
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(frame("final_bonus.content_m.bg_m.heart_" + std::to_string(i)), c.hearts > i ? 1 : 3);
        // Heart h-1 turns first, at content frame 19.
        ASSERT_TRUE(until([&] { return frame("final_bonus.content_m") >= 19; }));
        h.frames(1);
        EXPECT_EQ(frame("final_bonus.content_m.bg_m.heart_" + std::to_string(c.hearts - 1)), 2);
        // Paused on frame 21: the bonus is added once however long the pause.
        ASSERT_TRUE(until([&] { return frame("final_bonus.content_m") == 21; }, 50));
        review()->stop();
        h.frames(30);
        EXPECT_EQ(frame("final_bonus.content_m"), 21);
        EXPECT_EQ(VocaFinalStudy::run.score, static_cast<std::int32_t>(1000 + c.bonus));
        review()->resume();
        ASSERT_TRUE(
            until([&] { return frame("final_bonus.content_m") == clip("final_bonus.content_m")->totalFrames(); }));
        EXPECT_EQ(VocaFinalStudy::run.score, static_cast<std::int32_t>(1000 + c.bonus));
        EXPECT_EQ(page->added(), c.bonus);
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(frame("final_bonus.content_m.bg_m.heart_" + std::to_string(i)), c.hearts > i ? 2 : 3);
        std::string shown;
        for (int reel = 5; reel >= 0; --reel) {
            auto r = clip("final_bonus.content_m.score_m._mc.num_m.num_" + std::to_string(reel));
            shown += !r || !r->visible() ? '-' : static_cast<char>('0' + r->currentFrame() - 1);
        }
        EXPECT_EQ(shown, c.shown);
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
    }
}

TEST_F(StartBonusTest, TheNextButtonLivesAtThePaperCueAndEndsThePageBefore) {
    startReview(2, 3, 2);
    loaded();
    VocaFinalStudy::run.heart = 2;
    // The page before the bonus here is the start page (still in its slot, as no test closed it).
    review()->closePage(VocaFinalStudy::TEST1_PAGE);
    VocaFinalStudy::run.curPage = VocaFinalStudy::START_PAGE;
    review()->changePage(VocaFinalStudy::BONUS_PAGE);
    auto page = bonus();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->nextLive());
    EXPECT_FALSE(h.tap("final_bonus.bgPaper_m.btn_next"));  // not there before paper frame 13
    // A pause in the intro freezes both timelines.
    h.frames(5);
    review()->stop();
    const int paper = frame("final_bonus.bgPaper_m"), content = frame("final_bonus.content_m");
    h.frames(20);
    EXPECT_EQ(frame("final_bonus.bgPaper_m"), paper);
    EXPECT_EQ(frame("final_bonus.content_m"), content);
    EXPECT_FALSE(page->nextLive());
    review()->resume();
    ASSERT_TRUE(until([&] { return page->nextLive(); }));
    EXPECT_FALSE(review()->page(VocaFinalStudy::START_PAGE));
    EXPECT_FALSE(doc->find("main_mc.study_mc.final_start"));
    // Next at once, before the content's bonus cue: the result screen's score has the bonus,
    // added once.
    const std::int32_t score = VocaFinalStudy::run.score;
    ASSERT_LT(frame("final_bonus.content_m"), 21);
    ASSERT_TRUE(h.tap("final_bonus.bgPaper_m.btn_next"));
    h.frames(1);
    EXPECT_EQ(VocaFinalStudy::run.score, score + 2 * 2 * 5000);
    EXPECT_EQ(VocaFinalStudy::run.curPage, VocaFinalStudy::END_PAGE);
    EXPECT_EQ(VocaFinalStudy::run.beforePage, VocaFinalStudy::BONUS_PAGE);
    // The result screen's paper cue ends the bonus page.
    ASSERT_TRUE(until([&] { return !review()->page(VocaFinalStudy::BONUS_PAGE); }));
    EXPECT_FALSE(doc->find("main_mc.study_mc.final_bonus"));
    EXPECT_TRUE(doc->find("main_mc.study_mc.voca_result"));
    EXPECT_EQ(VocaFinalStudy::run.score, score + 2 * 2 * 5000);
}

TEST_F(StartBonusTest, TheGameClearSoundIsMadeOnlyWithEffectsOn) {
    startReview(1, 3, 2);
    Tamsel::isEffectSnd = false;
    VocaFinalStudy::run.heart = 3;
    review()->changePage(VocaFinalStudy::BONUS_PAGE);
    h.frames(60);
    const auto s = h.sounds().playedSounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), std::string("$snd_gameclear")), 0);
    EXPECT_EQ(std::count(s.begin(), s.end(), std::string("$snd_reward")), 0);
    Tamsel::isEffectSnd = true;
}

}  // namespace
}  // namespace reviewtest
