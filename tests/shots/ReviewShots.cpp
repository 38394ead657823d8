// Pictures of the review: its chooser, the start page's greeting and the heart bonus.
#include "vocaFinalStudy/ReviewFixture.h"
#include "hub/HubFixture.h"
#include "Shots.h"

#include "vocaFinalStudyPac/VocaFinalStudyPages.h"

namespace reviewtest {
namespace {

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
    VocaFinalStudy::run.heart = 4;
    review()->changePage(VocaFinalStudy::BONUS_PAGE);
    h.frames(60);
    shot("bonus");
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
    fx_jindo().vocaFinal[1][4] = GameRecord{2, 261210, 5, 0, 1, 1};
    Tamsel::startRubyCoinIdx = 0;
    Tamsel::pageY = 1234;
    Tamsel::isTutorial = true;
    fx_jindo().curFinalLevel = 1;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    h.frames(2);
    const auto path = shots::path("review_chooser.png");
    EXPECT_TRUE(h.screenshot(path)) << path;
}

}  // namespace
