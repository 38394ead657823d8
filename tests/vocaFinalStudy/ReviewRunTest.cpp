// A child takes review tests headless on the virtual clock: the three tests with their picks,
// misses and hearts, how the words loop between them, the end request and its failures, the
// heart bonus and the result screen.
#include <algorithm>

#include "ReviewFixture.h"
#include "account/Jindo.h"
#include "platform/Digest.h"
#include "platform/Runtime.h"
#include "vocaFinalStudyPac/BonusPage.h"
#include "vocaStudyPac/EndData.h"
#include "vocaStudyPac/EndPage.h"

namespace reviewtest {
namespace {

using vocaStudyPac::EndPage;

struct ReviewRunTest : ::testing::Test, ReviewFixture {
    // The end reply the service gives unless a test sets its own rule.
    bool ownEndRule = false;

    // The review stands on its first test with the unit loaded.
    void startTests(std::uint32_t level = 1, std::uint32_t unit = 3, std::uint32_t mode = 2) {
        startReview(level, unit, mode);
        h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
        if (!ownEndRule) h.net().on(VocaFinalStudy::VOCAFINALSTUDY_END).reply(200, endXml());
        ASSERT_TRUE(tapWhenThere("final_start.btn_start"));
        ASSERT_TRUE(reach(VocaFinalStudy::TEST1_PAGE));
    }
    // The words of a pass missed once (then right): `missed` by word index.
    void answerMissing(const std::vector<std::int32_t>& missed) {
        answerAll([&](std::int32_t w) { return std::find(missed.begin(), missed.end(), w) != missed.end(); });
    }
    std::string sentField(const char* k) const {
        const auto sent = h.net().requestsTo(VocaFinalStudy::VOCAFINALSTUDY_END);
        if (sent.empty()) return "<not sent>";
        for (auto& [n, v] : sent.back().form)
            if (n == k) return v;
        return "<none>";
    }
    EndPage* endPage() const {
        return review() ? dynamic_cast<EndPage*>(review()->page(VocaFinalStudy::END_PAGE).get()) : nullptr;
    }
    std::size_t endsSent() const { return h.net().requestsTo(VocaFinalStudy::VOCAFINALSTUDY_END).size(); }
    // A test over `words` asked for at once, the way the run asks for it, and (with `live`)
    // waited for until its clock runs.
    void openTest(std::int32_t page, const std::vector<std::int32_t>& words, bool live = true) {
        auto& run = VocaFinalStudy::run;
        (page == VocaFinalStudy::TEST1_PAGE       ? run.testWord_ar
             : page == VocaFinalStudy::TEST2_PAGE ? run.test2Word_ar
                                                  : VocaFinalStudy::test3Word_ar) = words;
        review()->askPage(page);
        ASSERT_EQ(inner(), page);
        if (live) {
            ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));
        }
    }
    // Waits until the clock has just ticked.
    void alignToTick() {
        const auto t = quiz()->time();
        for (int i = 0; i < 20 && quiz()->time() == t; ++i) h.advance(10);
    }
};

using L = std::vector<std::int32_t>;

TEST_F(ReviewRunTest, AReviewAllRightAtOnceEndsAfterTest1WithTheBonusAndStepsTheStage) {
    // A unit studied once (stage 1, one run) and due today.
    doc->jindo->setVocaStudy(3, 4, 2, 261220, 5, 0, 1, 0, 1);
    startTests(3, 4, 2);
    answerAll();
    // Nothing missed: the result button, and no word for Test2.
    EXPECT_TRUE(VocaFinalStudy::run.test2Word_ar.empty());
    EXPECT_TRUE(VocaFinalStudy::run.testWord_ar.empty());
    EXPECT_EQ(VocaFinalStudy::run.percentScore, 100);
    // 2000 x 2.6 + 2000 fast a word, and the combo from the second word on (2000 x 2 ... x 10).
    EXPECT_EQ(VocaFinalStudy::run.score, 10 * (5200 + 2000) + 2000 * (2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10));
    EXPECT_FALSE(node("study_mc.final_test1.btn_next")->visible());
    ASSERT_TRUE(tapEndButton("btn_result"));
    ASSERT_TRUE(reach(VocaFinalStudy::BONUS_PAGE));
    EXPECT_EQ(endsSent(), 1u);
    EXPECT_EQ(sentField("point"), "100");
    EXPECT_EQ(sentField("getStar"), "3");
    EXPECT_EQ(sentField("unit"), "4");
    EXPECT_EQ(sentField("level"), "3");
    EXPECT_EQ(sentField("key"), platform::sha256Hex("41003"));
    EXPECT_EQ(Tamsel::getCoin(), 1000 + 3000);
    const VocaRecord* rec = doc->jindo->getVocaRecord(3, 4);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 2u);  // stage 1 -> 2
    EXPECT_EQ(rec->reNum, 2u);
    const auto& finals = doc->jindo->vocaFinal[3];
    EXPECT_TRUE(finals.size() <= 4 || !finals[4]) << "the review's own records are not written";

    // The bonus: 2.6 x 5 hearts x 5000, once, on top of the score; then the result screen.
    const std::int32_t before = VocaFinalStudy::run.score;
    auto bonus = std::dynamic_pointer_cast<vocaFinalStudyPac::BonusPage>(review()->page(VocaFinalStudy::BONUS_PAGE));
    ASSERT_TRUE(until([&] { return bonus->nextLive(); }));
    EXPECT_FALSE(review()->page(VocaFinalStudy::TEST1_PAGE)) << "the bonus page ends the test at its cue";
    ASSERT_TRUE(until([&] { return bonus->added() > 0; }));
    EXPECT_EQ(bonus->added(), 65000u);
    h.frames(60);
    EXPECT_EQ(VocaFinalStudy::run.score, before + 65000);
    EXPECT_EQ(endsSent(), 1u) << "the bonus is never sent";
    ASSERT_TRUE(tapWhenThere("final_bonus.bgPaper_m.btn_next"));
    ASSERT_TRUE(reach(VocaFinalStudy::END_PAGE));
    ASSERT_TRUE(endPage());
    EXPECT_EQ(endPage()->variant(), EndPage::Variant::Boxes);
    // The result screen covers the stage from the review's container at the origin.
    const auto corner = endPage()->clip()->localToGlobal({0, 0});
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    ASSERT_TRUE(until([&] { return !review()->page(VocaFinalStudy::BONUS_PAGE); }));
    EXPECT_FALSE(review()->bgmPlaying());
    ASSERT_TRUE(tapWhenThere("voca_result.content_m._mc.box_m.box_2"));
    ASSERT_TRUE(tapWhenThere("voca_result.content_m._mc.box_m.box_5"));
    ASSERT_TRUE(
        until([&] { return node("voca_result.bgPaper_m.btn_out") && node("voca_result.bgPaper_m.btn_out")->visible(); },
              900));
    h.frames(20);
    ASSERT_TRUE(tapWhenThere("voca_result.bgPaper_m.btn_out"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(endsSent(), 1u);
}

// The words loop: Test1 misses two words, Test2 misses one of them again, Test3 gets the other
// right, and Test1 over the one left ends the loop. Each page stays under the next until that
// one's paper cue ends it, and one clock runs at a time.
TEST_F(ReviewRunTest, TheWordsLoopThroughTheThreeTestsUntilAPassWithoutAMiss) {
    auto& run = VocaFinalStudy::run;
    startTests();
    auto& rt = platform::Runtime::current();
    // Each step: the page, the words it misses (once each), then the lists and the button.
    struct Step {
        std::int32_t page;
        L misses;
        const char* button;
        std::int32_t next;
    };
    const Step steps[] = {
        {VocaFinalStudy::TEST1_PAGE, {3, 7}, "btn_next", VocaFinalStudy::TEST2_PAGE},
        {VocaFinalStudy::TEST2_PAGE, {7}, "btn_next", VocaFinalStudy::TEST3_PAGE},
        {VocaFinalStudy::TEST3_PAGE, {}, "btn_next", VocaFinalStudy::TEST1_PAGE},
        {VocaFinalStudy::TEST1_PAGE, {}, "btn_result", VocaFinalStudy::BONUS_PAGE},
    };
    L missOrder;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        ASSERT_EQ(inner(), step.page);
        ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));
        EXPECT_FALSE(review()->page(run.beforePage)) << "the page before ends at the paper cue";
        EXPECT_EQ(rt.runningTimers(), 1u);
        if (step.page == VocaFinalStudy::TEST1_PAGE && step.misses.size() == 2) {
            // The order the two are asked in is the order they are missed.
            for (auto p : quiz()->order())
                if (std::find(step.misses.begin(), step.misses.end(), run.testWord_ar[p]) != step.misses.end())
                    missOrder.push_back(run.testWord_ar[p]);
        }
        answerMissing(step.misses);
        switch (step.page) {
            case VocaFinalStudy::TEST1_PAGE:
                EXPECT_TRUE(run.testWord_ar.empty());
                EXPECT_EQ(run.test2Word_ar, step.misses.empty() ? L{} : missOrder);
                break;
            case VocaFinalStudy::TEST2_PAGE:
                EXPECT_EQ(VocaFinalStudy::test3Word_ar, L{3});
                EXPECT_EQ(run.testWord_ar, L{7});
                break;
            default: EXPECT_EQ(run.testWord_ar, L{7}); break;
        }
        ASSERT_TRUE(tapEndButton(step.button));
        if (step.next == VocaFinalStudy::BONUS_PAGE) break;
        ASSERT_TRUE(reach(step.next));
        // The new page lies over the old one until its cue.
        EXPECT_TRUE(review()->page(step.page));
    }
    ASSERT_TRUE(reach(VocaFinalStudy::BONUS_PAGE));
    // Misses cost hearts (three) and the first misses percent; every right word counts.
    EXPECT_EQ(run.heart, 2u);
    EXPECT_EQ(sentField("getStar"), "1");
    EXPECT_EQ(endsSent(), 1u);
}

// With every heart lost the loop still runs to its end; the result button then leads straight
// to the result screen, which ends the test page at its paper cue. Nothing is stored, the
// coins are credited.
TEST_F(ReviewRunTest, HeartsRunOutTheResultFollowsTheTestWithoutABonus) {
    doc->jindo->setVocaStudy(1, 3, 2, 261220, 5, 0, 1, 0, 1);
    startTests(1, 3, 2);
    const L six = {0, 1, 2, 3, 4, 5};
    answerMissing(six);
    EXPECT_EQ(VocaFinalStudy::run.heart, 0u);
    ASSERT_TRUE(tapEndButton("btn_next"));
    ASSERT_TRUE(reach(VocaFinalStudy::TEST2_PAGE));
    answerMissing({0});  // one more miss: no heart to lose, the score still loses
    EXPECT_EQ(VocaFinalStudy::run.heart, 0u);
    ASSERT_TRUE(tapEndButton("btn_next"));
    ASSERT_TRUE(reach(VocaFinalStudy::TEST3_PAGE));
    answerAll();
    ASSERT_TRUE(tapEndButton("btn_next"));  // word 0 waits for Test1
    ASSERT_TRUE(reach(VocaFinalStudy::TEST1_PAGE));
    answerAll();
    const std::int32_t coins = Tamsel::getCoin();
    ASSERT_TRUE(tapEndButton("btn_result"));
    ASSERT_TRUE(reach(VocaFinalStudy::END_PAGE));
    EXPECT_FALSE(review()->page(VocaFinalStudy::BONUS_PAGE));
    EXPECT_EQ(sentField("getStar"), "0");
    EXPECT_EQ(Tamsel::getCoin(), coins + 3000);
    const VocaRecord* rec = doc->jindo->getVocaRecord(1, 3);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 1u) << "a review with no heart left stores no progress";
    EXPECT_EQ(rec->reNum, 1u);
    ASSERT_TRUE(endPage());
    EXPECT_EQ(endPage()->variant(), EndPage::Variant::Fail);
    EXPECT_TRUE(review()->page(VocaFinalStudy::TEST1_PAGE)) << "under the result screen until its cue";
    ASSERT_TRUE(until([&] { return !review()->page(VocaFinalStudy::TEST1_PAGE); }));
    EXPECT_FALSE(node("study_mc.final_test1"));
}

// The clock of each test: a first-try right pick at the counts either side of the speed bonus
// and the combo step; the time-out on its tick; what a time-out leaves.
struct ClockCase {
    std::int32_t page;
    std::uint32_t at;  // the count at the pick
    std::int32_t points;  // level 1 (factor 1.2)
    std::uint32_t combo;  // after the pick
    std::int32_t percent;
};

TEST_F(ReviewRunTest, PicksEitherSideOfTheSpeedBonusAndTheComboStep) {
    using P = VocaFinalStudy;
    // In an order where no test follows itself (the run never asks for the page it is on).
    const ClockCase cases[] = {
        {P::TEST2_PAGE, 31, 1200 + 1000, 1, 5},  {P::TEST1_PAGE, 51, 2400 + 2000, 1, 10},
        {P::TEST3_PAGE, 31, 1200 + 1000, 1, 3},  {P::TEST2_PAGE, 30, 1200 + 1000, 0, 5},
        {P::TEST1_PAGE, 50, 2400 + 2000, 0, 10}, {P::TEST3_PAGE, 30, 1200 + 1000, 0, 3},
        {P::TEST2_PAGE, 29, 1200, 0, 5},         {P::TEST1_PAGE, 49, 2400, 0, 10},
        {P::TEST3_PAGE, 29, 1200, 0, 3},
    };
    startTests(1, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " at " + std::to_string(c.at));
        openTest(c.page, {4, 5});
        ASSERT_TRUE(until([&] { return quiz()->clockRunning() && quiz()->time() == c.at; }, 900));
        const std::int32_t score = VocaFinalStudy::run.score, percent = VocaFinalStudy::run.percentScore;
        ASSERT_TRUE(pickRight());
        EXPECT_EQ(VocaFinalStudy::run.score - score, c.points);
        EXPECT_EQ(quiz()->comboNum, c.combo);
        EXPECT_EQ(VocaFinalStudy::run.percentScore - percent, c.percent);
    }
}

TEST_F(ReviewRunTest, TimeOutsComeOnTheirTickAndTest3AloneMovesOn) {
    using P = VocaFinalStudy;
    struct Case {
        std::int32_t page;
        std::uint32_t start;  // the count at the clock's start: the time-out is tick start + 1
        bool wrongFirst;
    };
    startTests(1, 3);
    for (const Case c :
         {Case{P::TEST2_PAGE, 59, false}, Case{P::TEST1_PAGE, 99, false}, Case{P::TEST3_PAGE, 59, true}}) {
        SCOPED_TRACE(c.page);
        openTest(c.page, {4, 5});
        EXPECT_GE(quiz()->time() + 1, c.start);
        EXPECT_LE(quiz()->time(), c.start);
        if (c.wrongFirst) {
            ASSERT_TRUE(pickWrong());
            ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));  // the retry runs the clock on
        }
        const std::uint32_t hearts = VocaFinalStudy::run.heart;
        const auto percent = VocaFinalStudy::run.percentScore;
        alignToTick();
        const int left = static_cast<int>(quiz()->time());
        h.advance(100 * left + 50);  // the ticks down to 0
        EXPECT_EQ(quiz()->falseNum, c.wrongFirst ? 1u : 0u);
        h.advance(100);  // the tick that finds 0
        EXPECT_EQ(quiz()->falseNum, c.wrongFirst ? 2u : 1u);
        EXPECT_EQ(VocaFinalStudy::run.heart, hearts - 1);
        EXPECT_EQ(VocaFinalStudy::run.percentScore - percent, c.wrongFirst ? 0 : (c.page == P::TEST3_PAGE ? -7 : -2));
        EXPECT_EQ(quiz()->wrongWord_ar.size(), 1u) << "listed once";
        EXPECT_FALSE(quiz()->clockRunning());
        h.frames(30);  // the badge plays out
        if (c.page == P::TEST3_PAGE) {
            EXPECT_EQ(quiz()->curSeq, 1u) << "the word ends";
        } else {
            EXPECT_EQ(quiz()->curSeq, 0u) << "the word waits at 0";
            EXPECT_EQ(quiz()->time(), 0u);
            h.advance(2000);
            EXPECT_FALSE(quiz()->clockRunning());
            ASSERT_TRUE(pickRight());
            h.frames(40);
            EXPECT_EQ(quiz()->curSeq, 1u);
        }
    }
}

// A Test3 pick before its paper's cue counts at 60: fast, and the combo steps.
TEST_F(ReviewRunTest, ATest3PickBeforeTheCueCountsAtSixty) {
    startTests(1, 3);
    openTest(VocaFinalStudy::TEST3_PAGE, {4, 5}, false);
    ASSERT_FALSE(quiz()->clockRunning());
    EXPECT_EQ(quiz()->time(), 60u);
    const std::int32_t score = VocaFinalStudy::run.score;
    ASSERT_TRUE(pickRight());
    EXPECT_EQ(VocaFinalStudy::run.score - score, 1200 + 1000);
    EXPECT_EQ(quiz()->comboNum, 1u);
    ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));
    EXPECT_EQ(platform::Runtime::current().runningTimers(), 1u);
}

// The end request lost four times before it reached the service (the channel sends it again by
// itself three times), then the box whose OK sends it once more.
TEST_F(ReviewRunTest, AFailedEndOffersTheBoxWhoseOkSendsItAgain) {
    ownEndRule = true;
    h.net()
        .on(VocaFinalStudy::VOCAFINALSTUDY_END)
        .fail("connection refused")
        .fail("connection refused")
        .fail("connection refused")
        .fail("connection refused")
        .reply(200, endXml());
    startTests(1, 3);
    answerAll();
    const std::int32_t coins = Tamsel::getCoin();
    ASSERT_TRUE(tapEndButton("btn_result"));
    ASSERT_TRUE(until([&] { return !AlertPopup::alertPopup_ar().empty(); }, 300));
    EXPECT_EQ(endsSent(), 4u);
    EXPECT_EQ(AlertPopup::alertPopup_ar().back()->str(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_EQ(inner(), VocaFinalStudy::TEST1_PAGE);
    EXPECT_EQ(Tamsel::getCoin(), coins);
    ASSERT_TRUE(tapWhenThere("btn_ok"));
    ASSERT_TRUE(reach(VocaFinalStudy::BONUS_PAGE));
    EXPECT_EQ(endsSent(), 5u);
    EXPECT_EQ(Tamsel::getCoin(), coins + 3000);
}

// Leaving with the end request out: its late reply reaches nothing and credits nothing.
TEST_F(ReviewRunTest, ALateEndReplyAfterTheBackKeyDoesNothing) {
    ownEndRule = true;
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_END).reply(200, endXml()).delay(5000);
    startTests(1, 3);
    answerAll();
    ASSERT_TRUE(tapEndButton("btn_result"));
    h.frames(5);
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(tapWhenThere("popup_mc.btn_yes"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    const std::int32_t coins = Tamsel::getCoin();
    h.advance(6000);
    h.frames(30);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::getCoin(), coins);
    EXPECT_EQ(platform::Runtime::current().runningTimers(), 0u);
}

// In the background: a pause holds Test3's count; ten minutes away restart the app, and the
// run ends every page, also one still under the next one's opening.
TEST_F(ReviewRunTest, APauseHoldsTheCountAndARestartLeavesNothingRunning) {
    startTests(1, 3);
    openTest(VocaFinalStudy::TEST3_PAGE, {4, 5});
    ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));
    h.advance(300);
    h.deactivate();
    const std::uint32_t held = quiz()->time();
    h.advance(2000);
    EXPECT_EQ(quiz()->time(), held);
    h.activate();
    h.advance(1000);
    EXPECT_NEAR(static_cast<double>(held) - quiz()->time(), 10, 1);

    // Test1 asked for over Test3: both pages stand, and the app goes away for ten minutes.
    VocaFinalStudy::run.testWord_ar = {1, 2};
    review()->askPage(VocaFinalStudy::TEST1_PAGE);
    h.frames(2);
    ASSERT_TRUE(review()->page(VocaFinalStudy::TEST3_PAGE));
    ASSERT_TRUE(review()->page(VocaFinalStudy::TEST1_PAGE));
    h.deactivate();
    h.advance(10 * 60 * 1000 + 1000);
    h.activate();
    h.frames(5);
    EXPECT_FALSE(review());
    EXPECT_FALSE(doc->find("main_mc.study_mc"));
    EXPECT_EQ(platform::Runtime::current().runningTimers(), 0u);
    h.frames(60);
}

// Test2's speak button: ready again once the word's sound has ended, also when the unit has no
// sound for the word.
TEST_F(ReviewRunTest, TheSpeakButtonIsReadyAgainAfterAMissingSound) {
    startTests(1, 3);
    openTest(VocaFinalStudy::TEST2_PAGE, {4, 5});
    const std::string speak = quizPath() + ".content_m._mc.btn_speak";
    ASSERT_TRUE(until([&] { return frame(speak) == 1; }, 60));
    ASSERT_TRUE(tapWhenThere(speak));
    EXPECT_EQ(frame(speak), 2);
    ASSERT_TRUE(until([&] { return frame(speak) == 1; }, 60));
    ASSERT_TRUE(tapWhenThere(speak));
    EXPECT_EQ(frame(speak), 2) << "it answers again";
}

}  // namespace
}  // namespace reviewtest
