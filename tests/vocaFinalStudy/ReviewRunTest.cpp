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
};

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
    using L = std::vector<std::int32_t>;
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

}  // namespace
}  // namespace reviewtest
