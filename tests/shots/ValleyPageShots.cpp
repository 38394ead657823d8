// Pictures of the valley's ready page with two picks, its result page after a clear and after
// a game over, and the level-up popup with its bar run out.
#include "kingOfvalley/ValleyFixture.h"
#include "Shots.h"

#include "kingOfvalley/EndPage.h"
#include "kingOfvalley/StartPage.h"
#include "miniGame/PopupLevelUp.h"

namespace valleytest {
namespace {

// Test class for the valley's pages outside the battle. The pages are put on screen with chosen
// values instead of being played up to, and shot() then saves the picture once the clock or the
// frames have been moved on.
class ValleyPageScreens : public ValleyFixture {
protected:
    void shot(const std::string& name) {
        const auto path = shots::path("valley_" + name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
    // Goes through VALLEY_PAGE first, so that a second call leaves the earlier run and enters a
    // new one. The start values are set between the two page changes and so are in place when the
    // run opens.
    void enterFromValley(std::uint32_t mode) {
        doc->changePage(Tamsel::VALLEY_PAGE);
        h.frames(1);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 5;
        Tamsel::startRubyCoinIdx = mode;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        h.frames(1);
    }
};

TEST_F(ValleyPageScreens, RenderTheReadyPage) {
    // Has to come before enterRun, since the run makes its start page through this builder.
    Valley::setPageBuilder(Valley::START_PAGE, [](Valley& r) { return std::make_shared<kingOfvalley::StartPage>(r); });
    h.net().on(START).reply(
        200, startReply(42, {"bird", "cake", "desk", "fish", "frog", "milk", "moon", "rain", "ship", "star"}));
    h.net().on(END).reply(200, endReply());
    member(3000);
    // Emptied first, so that the item list holds just the three entries added here.
    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(1, 2);
    Tamsel::item_info->plusItem(11, 2);
    Tamsel::item_info->plusItem(13, 10);
    enterRun(1, 5);
    ASSERT_TRUE(h.tap("valley_mc.gameReady_m.item_0"));
    ASSERT_TRUE(h.tap("valley_mc.gameReady_m.item_4"));
    h.frames(2);
    shot("ready");
}

TEST_F(ValleyPageScreens, RenderTheResultPage) {
    Valley::setPageBuilder(Valley::END_PAGE, [](Valley& r) { return std::make_shared<kingOfvalley::EndPage>(r); });
    h.net().on(START).reply(200, startReply(42, {"bird", "cake"}));
    // Enters a new run and fills in a finished game by hand. The values are set after entering, on
    // the run that root() now returns, and before END_PAGE is opened to show them.
    const auto show = [&](bool clear, std::uint32_t stars, std::int32_t score, std::vector<std::uint32_t> items,
                          std::uint32_t nextLevel, std::uint32_t nextPer, std::uint32_t mode) {
        enterFromValley(mode);
        Valley& r = *root();
        Valley::isClear = clear;
        Valley::getStar = stars;
        Valley::score = score;
        Valley::useItem_ar = items;
        Valley::beforeLevel = 7;
        Valley::beforePerExp = 40;
        Valley::nextLevel = nextLevel;
        Valley::nextPerExp = nextPer;
        // Kinds and amounts pair up by index: 3000 of kind 1 and 5 of kind 2 for a clear, 700 of
        // kind 1 for a failure.
        r.successRewardKind_ar = {1, 2};
        r.successRewardNum_ar = {3000, 5};
        r.failRewardKind_ar = {1};
        r.failRewardNum_ar = {700};
        // Made here in place of an end request, for which this test sets no reply. The best score
        // of 31000 lies between the two scores shown, 48250 and 2100.
        r.enddata = std::make_shared<kingOfvalley::EndData>(r);
        r.enddata->bestScore = 31000;
        r.changePage(Valley::END_PAGE);
    };
    // Stays within level 7, the bar going from 40 to 90.
    show(true, 3, 48250, {14, 17}, 7, 90, 2);
    h.advance(4000);
    shot("result");
    // Crosses from level 7 at 40 to level 8 at 20, and gets twice the time before its picture.
    show(false, 0, 2100, {}, 8, 20, 1);
    h.advance(8000);
    shot("result_over");
}

TEST_F(ValleyPageScreens, RenderTheLevelUpPopup) {
    auto parent = std::make_shared<platform::MovieClip>();
    parent->setName("result_m");
    doc->main_mc->addChild(parent);
    auto popup = std::make_unique<miniGame::PopupLevelUp>(*doc, parent, 9, 80, 10, 40);
    popup->drawPopup();
    // Waits on the bar's own frame, not on a fixed time, so the picture shows it run out.
    ASSERT_TRUE(
        until([&] { return popup->clip()->find<platform::MovieClip>("expBar_m")->currentFrame() >= 112; }, 10000));
    shot("levelup");
    // The popup goes while the clip it was built on is still in place; only then is that clip
    // taken off the document.
    popup.reset();
    if (parent->parent()) parent->parent()->removeChild(parent.get());
}

}  // namespace
}  // namespace valleytest
