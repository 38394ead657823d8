// The word-study chooser: the map of a level, where it opens, and what a tap hands over.
#include "VocaStudyFixture.h"

#include "vocaStudyPac/VocaStudyPage.h"

namespace vocatest {
namespace {

using vocaStudyPac::VocaStudyPage;

struct ChooserFixture : VocaStudyFixture {
    ChooserFixture() {
        // Level 1: units 1 and 2 done (unit 2 at stage 1, due for its first review), unit 3 new.
        doc->jindo->initJindo();
        doc->jindo->setVocaStudy(1, 1, 3, 261101, 12, 0, 2, 0, 2);
        doc->jindo->setVocaStudy(1, 2, 2, 261110, 10, 0, 1, 1, 1);
        doc->jindo->curStudyLevel = 1;
    }
    VocaStudyPage* chooser() const { return dynamic_cast<VocaStudyPage*>(doc->currentPage().get()); }
    std::string unitPath(int u) const { return "vocaStudyPage_m.unit_m.map_mc.unit_" + std::to_string(u); }
};

TEST(VocaStudyChooser, ATapHandsOverTheUnitAndItsState) {
    ChooserFixture f;
    auto& h = f.h;
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    ASSERT_TRUE(f.chooser());
    EXPECT_EQ(f.chooser()->selLevel, 1u);
    EXPECT_EQ(f.text(f.unitPath(1) + ".unit_txt"), "unit 1");
    EXPECT_EQ(f.text(f.unitPath(1) + ".reNum_m.txt"), "1");
    h.screenshot("/tmp/vs/chooser.png");
    // A unit not open takes no tap.
    ASSERT_TRUE(h.tap(f.unitPath(9)));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    // A done unit without a review status: word study again, without boxes.
    Tamsel::isTutorial = true;
    ASSERT_TRUE(h.tap(f.unitPath(1))) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);  // through the pack check (no pack is listed)
    EXPECT_EQ(Tamsel::startUnit, 1u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
    EXPECT_FALSE(Tamsel::isTutorial);
}

TEST(VocaStudyChooser, AMoveOfFifteenPixelsIsNoTap) {
    ChooserFixture f;
    auto& h = f.h;
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    auto page = f.chooser();
    ASSERT_TRUE(page);
    auto unit = std::dynamic_pointer_cast<platform::MovieClip>(f.node(f.unitPath(1)));
    ASSERT_TRUE(unit);
    // The press, then the map moved by 15 px under the finger, then the release.
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_DOWN, true));
    page->container()->setY(page->container()->y() + 15);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_UP, true));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_DOWN, true));
    page->container()->setY(page->container()->y() + 14);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_UP, true));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);  // through the pack check (no pack is listed)
}

}  // namespace
}  // namespace vocatest
