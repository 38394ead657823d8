// The review chooser asked for as page 41: the level shown, the unit states, taps that count
// only under 3 px of list movement, the list's own fling, the hand-over and the back key.
#include <cmath>

#include "hub/HubFixture.h"
#include "platform/ComboBox.h"
#include "vocaFinalStudyPac/VocaFinalStudyPage.h"
#include "vocaFinalStudyPac/VocaFinalStudyPages.h"

namespace {

using vocaFinalStudyPac::VocaFinalStudyPage;

// Level 1: units 1 to 3 studied (so due for review, as no review record is kept), unit 4 has
// a review record; level 2: unit 1 studied.
constexpr const char* kStudy =
    "<VOCASTUDY>"
    "<UNITINFO>1|1|0|3|261201|12|2|0|1</UNITINFO>"
    "<UNITINFO>1|2|0|2|261201|10|1|1|1</UNITINFO>"
    "<UNITINFO>1|3|0|1|261201|9|2|7|2</UNITINFO>"
    "<UNITINFO>1|4|0|1|261201|9|2|7|2</UNITINFO>"
    "<UNITINFO>2|1|0|1|261201|9|1|1|1</UNITINFO>"
    "</VOCASTUDY>";

struct ChooserTest : ::testing::Test, hubtest::HubFixture {
    ChooserTest() {
        registerVocaFinalStudyPages();
        member();
        progress(kStudy);
        fx_jindo().vocaFinal[1][4] = GameRecord{2, 261210, 5, 0, 1, 1};
        Tamsel::startRubyCoinIdx = 0;
        Tamsel::pageY = 1234;
        Tamsel::isTutorial = true;
    }
    std::shared_ptr<VocaFinalStudyPage> chooser() { return current<VocaFinalStudyPage>(); }
    std::string unitPath(std::uint32_t u) {
        return "vocaFinalStudyPage_m.unit_m.unitList_" + std::to_string((u - 1) / 20) + ".unit_" +
            std::to_string((u - 1) % 20 + 1);
    }
    // The stage position of a unit's middle.
    platform::Point middleOf(std::uint32_t u) {
        auto c = nodeAs<platform::MovieClip>(unitPath(u));
        return c->localToGlobal({100, 90});
    }
};

TEST_F(ChooserTest, ShowsTheLevelsUnitsByTheirReviewState) {
    fx_jindo().curFinalLevel = -1;
    fx_jindo().curStudyLevel = 2;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    // The first opening takes the study level; the rows then set the review level.
    ASSERT_TRUE(chooser());
    EXPECT_EQ(chooser()->selLevel, 2u);
    EXPECT_EQ(frame("vocaFinalStudyPage_m.gnb_m"), 4);
    EXPECT_EQ(chooser()->blocks().size(), 10u);
    EXPECT_EQ(frame(unitPath(1)), 2);  // studied: due today
    EXPECT_EQ(frame(unitPath(2)), 4);  // not studied: closed
    EXPECT_TRUE(nodeAs<platform::MovieClip>(unitPath(200))->visible());
    EXPECT_EQ(text(unitPath(200) + ".unit_txt"), "unit 200");

    auto combo = nodeAs<platform::ComboBox>("vocaFinalStudyPage_m.combo_mc");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->rowCount(), 10);
    combo->open();
    h.frames(1);
    ASSERT_TRUE(h.tap("row_0"));
    h.frames(1);
    EXPECT_EQ(chooser()->selLevel, 1u);
    EXPECT_EQ(frame(unitPath(2)), 2);
    EXPECT_EQ(frame(unitPath(2) + ".star_m"), 1);  // the review's stars: none yet
    EXPECT_EQ(frame(unitPath(2) + ".new_m"), 2);  // in today's review list
    EXPECT_EQ(frame(unitPath(4)), 1);  // a review record: done
    EXPECT_EQ(frame(unitPath(4) + ".star_m"), 3);
    EXPECT_EQ(frame(unitPath(5)), 4);
    // Ten blocks of 1200 px under a 1680 px window: 12000 - 1680 + 504.
    EXPECT_EQ(chooser()->moveHeight, 10824u);
}

TEST_F(ChooserTest, ATapStartsTheReviewOnlyUnderThreePixelsOfMovement) {
    fx_jindo().curFinalLevel = 1;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    auto page = chooser();
    ASSERT_TRUE(page);
    const double top = page->container()->y();

    // 3 px of drag between press and release: no tap.
    auto p = middleOf(2);
    h.pressAt(p.x, p.y);
    h.frames(1);
    h.moveTo(p.x, p.y - 3);
    h.frames(1);
    h.releaseAt(p.x, p.y - 3);
    h.advance(500);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCAFINALSTUDY_PAGE);
    EXPECT_NEAR(page->container()->y(), top - 3 - 9.0 / 30, 0.01);  // and the fling of its last move

    // A closed unit is no button.
    p = middleOf(5);
    h.pressAt(p.x, p.y);
    h.releaseAt(p.x, p.y);
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCAFINALSTUDY_PAGE);

    // 2 px: a tap on a due unit, with its reward mode.
    p = middleOf(2);
    h.pressAt(p.x, p.y);
    h.frames(1);
    h.moveTo(p.x, p.y + 2);
    h.frames(1);
    h.releaseAt(p.x, p.y + 2);
    h.frames(1);
    EXPECT_EQ(Tamsel::startLevel, 1u);
    EXPECT_EQ(Tamsel::startUnit, 2u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 2u);
    EXPECT_EQ(Tamsel::pageY, 1234);
    EXPECT_TRUE(Tamsel::isTutorial);
    EXPECT_NE(Tamsel::cur_page, Tamsel::VOCAFINALSTUDY_PAGE);
    EXPECT_EQ(Tamsel::before_page, Tamsel::VOCAFINALSTUDY_PAGE);
}

TEST_F(ChooserTest, ADoneUnitStartsAReviewWithoutBoxes) {
    fx_jindo().curFinalLevel = 1;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    const auto p = middleOf(4);
    h.pressAt(p.x, p.y);
    h.releaseAt(p.x, p.y);
    h.frames(1);
    EXPECT_EQ(Tamsel::startUnit, 4u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
}

TEST_F(ChooserTest, TheLastMoveOfADragFlingsTheListWithinItsEnds) {
    fx_jindo().curFinalLevel = 1;
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    auto page = chooser();
    const double top = page->container()->y();
    const double x = 540, y = 1200;

    // Up by 40 px over the frames, the last frame 20 px: 400/30 px more in 20/900 s.
    h.pressAt(x, y);
    h.frames(1);
    h.moveTo(x, y - 20);
    h.frames(1);
    h.moveTo(x, y - 40);
    h.frames(1);
    EXPECT_EQ(page->moveWeight, -20);
    h.releaseAt(x, y - 40);
    h.advance(500);
    EXPECT_NEAR(page->container()->y(), top - 40 - 400.0 / 30, 0.01);

    // A last move of 1 px still flings (1/30 px); saveY carries over to the next drag.
    h.pressAt(x, y);
    h.frames(1);
    h.moveTo(x, y + 1);
    h.frames(1);
    EXPECT_EQ(page->moveWeight, 1);
    const double before = page->container()->y();
    h.releaseAt(x, y + 1);
    h.advance(500);
    EXPECT_NEAR(page->container()->y(), before + 1.0 / 30, 0.01);

    // A hard pull down stops at the top.
    h.pressAt(x, 400);
    h.frames(1);
    h.moveTo(x, 700);
    h.frames(1);
    h.moveTo(x, 1000);
    h.frames(1);
    h.releaseAt(x, 1000);
    h.advance(2000);
    EXPECT_DOUBLE_EQ(page->container()->y(), top);
}

TEST_F(ChooserTest, TheBackKeyAndButtonLeadHome) {
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    ASSERT_TRUE(h.back());
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    go(Tamsel::VOCAFINALSTUDY_PAGE);
    ASSERT_TRUE(h.tap("vocaFinalStudyPage_m.gnb_m.btn_back"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

}  // namespace
