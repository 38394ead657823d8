// Pictures of the review: its chooser, the start page's greeting and the heart bonus.
#include "vocaFinalStudy/ReviewFixture.h"
#include "hub/HubFixture.h"
#include "Shots.h"

#include "vocaFinalStudyPac/VocaFinalStudyPages.h"

namespace reviewtest {
namespace {

// Test class for the pictures taken inside a review run: ReviewFixture brings the signed-in member
// and the quiz moves, and shot() saves what the harness shows at that moment. Each test must
// therefore bring the run to a settled screen before it calls shot().
struct ReviewScreens : ::testing::Test, ReviewFixture {
    void shot(const std::string& name) {
        const auto path = shots::path("review_" + name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
};

TEST_F(ReviewScreens, RenderTheStartAndTheBonus) {
    startReview(2, 7, 2);
    h.frames(70);
    shot("start");
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
    ASSERT_TRUE(h.tap("final_start.btn_start"));
    ASSERT_TRUE(until([&] { return VocaFinalStudy::run.curPage == VocaFinalStudy::TEST1_PAGE; }));
    // The bonus is reached without playing: the heart count is set by hand and the page asked for
    // directly, so no word is answered and no end request is needed.
    VocaFinalStudy::run.heart = 4;
    review()->changePage(VocaFinalStudy::BONUS_PAGE);
    h.frames(60);
    shot("bonus");
}

// The tests as they come, each after a wrong pick and at the end of its pass with its button.
TEST_F(ReviewScreens, RenderTheThreeTests) {
    startReview(2, 7, 2);
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_START).reply(200, startXml());
    h.net().on(VocaFinalStudy::VOCAFINALSTUDY_END).reply(200, vocatest::endXml());
    ASSERT_TRUE(tapWhenThere("final_start.btn_start"));
    ASSERT_TRUE(reach(VocaFinalStudy::TEST1_PAGE));
    // Four passes are expected: Test1 misses two words, Test2 one of those, Test3 its only word,
    // and Test1 over the two returned words misses none. Six is just a bound against a loop that
    // never ends.
    for (int pass = 1; pass <= 6 && quiz(); ++pass) {
        const std::string name = "pass" + std::to_string(pass) + "_test" + std::to_string(inner() - 1);
        ASSERT_TRUE(until([&] { return quiz()->clockRunning(); }));
        h.frames(20);
        if (pass <= 3) {  // then a pass without a miss: the result button
            ASSERT_TRUE(pickWrong());
            h.frames(16);
            shot(name + "_wrong");
            h.frames(30);
        }
        // The first pass misses its second word too, so that Test2 has two and Test3 one.
        answerAll([&](std::int32_t) { return pass == 1 && quiz()->curSeq == 1; });
        ASSERT_TRUE(until([&] { return quiz()->endButtonLive(); }));
        shot(name + "_end");
        // Kept before the tap, because the wait at the end of the pass compares against it;
        // without that wait the next pass could drive the old quiz.
        const std::int32_t page = inner();
        // node() also finds hidden objects, so only visible() tells whether this pass ended the
        // loop.
        if (auto result = node(quizPath() + ".btn_result"); result && result->visible()) {
            ASSERT_TRUE(tapEndButton("btn_result"));
            // Hearts left lead to the bonus first, none left straight to the result, so both pages
            // are accepted.
            ASSERT_TRUE(
                until([&] { return inner() == VocaFinalStudy::BONUS_PAGE || inner() == VocaFinalStudy::END_PAGE; }));
            if (inner() == VocaFinalStudy::BONUS_PAGE) {
                ASSERT_TRUE(tapWhenThere("final_bonus.bgPaper_m.btn_next", 600));
            }
            ASSERT_TRUE(reach(VocaFinalStudy::END_PAGE));
            h.frames(120);
            shot("result");
            break;
        }
        ASSERT_TRUE(tapEndButton("btn_next"));
        ASSERT_TRUE(until([&] { return inner() != page; }));
    }
}

}  // namespace
}  // namespace reviewtest

namespace {

struct ReviewChooserScreens : ::testing::Test, hubtest::HubFixture {};

TEST_F(ReviewChooserScreens, RenderTheChooser) {
    registerVocaFinalStudyPages();
    member();
    progress(
        "<VOCASTUDY>"
        "<UNITINFO>1|1|0|3|261201|12|2|0|1</UNITINFO>"
        "<UNITINFO>1|2|0|2|261201|10|1|1|1</UNITINFO>"
        "<UNITINFO>1|3|0|1|261201|9|2|7|2</UNITINFO>"
        "<UNITINFO>1|4|0|1|261201|9|2|7|2</UNITINFO>"
        "<UNITINFO>2|1|0|1|261201|9|1|1|1</UNITINFO>"
        "</VOCASTUDY>");
    // Gives level 1, unit 4 a review record, so it is drawn as done beside units 1 to 3, which are
    // studied and due. Units without a study entry, from 5 on, are closed.
    fx_jindo().vocaFinal[1][4] = GameRecord{2, 261210, 5, 0, 1, 1};
    Tamsel::startRubyCoinIdx = 0;
    Tamsel::pageY = 1234;
    Tamsel::isTutorial = true;
    // Fixes the level shown; at -1 the chooser would take the study level instead.
    fx_jindo().curFinalLevel = 1;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    h.frames(2);
    const auto path = shots::path("review_chooser.png");
    EXPECT_TRUE(h.screenshot(path)) << path;
}

}  // namespace
