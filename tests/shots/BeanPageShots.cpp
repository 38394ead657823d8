// Pictures of the beanstalk's ready page with two picks, its result page after a clear and
// after a game over, and its level-up popup with the bar run out.
#include "beanStalk/BeanFixture.h"
#include "Shots.h"

#include "beanStalkPac/EndData.h"
#include "beanStalkPac/EndPage.h"
#include "beanStalkPac/StartPage.h"
#include "miniGame/PopupLevelUp.h"

namespace beantest {
namespace {

class BeanPageScreens : public BeanFixture {
protected:
    // A name such as "ready" becomes bean_ready.png. EXPECT lets a test go on to its other
    // pictures when one cannot be written, and the message gives the path.
    void shot(const std::string& name) {
        const auto path = shots::path("bean_" + name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
};

TEST_F(BeanPageScreens, RenderTheReadyPage) {
    // The builder has to be in place before enterRun, which brings the run to this page.
    BeanStalk::setPageBuilder(BeanStalk::START_PAGE,
                              [](BeanStalk& r) { return std::make_shared<beanStalkPac::StartPage>(r); });
    member(3000);
    // Emptied after member(), so that the bag holds just what the next three calls add.
    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(1, 2);
    Tamsel::item_info->plusItem(11, 2);
    Tamsel::item_info->plusItem(13, 10);
    enterRun(2, 37);
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.item_0"));
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.item_4"));
    h.frames(2);
    shot("ready");
}

TEST_F(BeanPageScreens, RenderTheResultPages) {
    BeanStalk::setPageBuilder(BeanStalk::END_PAGE,
                              [](BeanStalk& r) { return std::make_shared<beanStalkPac::EndPage>(r); });
    BeanStalk::setPageBuilder(BeanStalk::START_PAGE, {});
    // Enters a fresh run, overwrites its outcome and opens the result page, without playing a
    // game. The figures are set after enterRun, so that entering cannot reset them, and before
    // changePage(END_PAGE), so that the page finds them when it opens.
    const auto show = [&](bool clear, std::uint32_t stars, std::int32_t score, std::vector<std::uint32_t> items,
                          std::uint32_t nextLevel, std::uint32_t nextPer, std::uint32_t mode) {
        // On the second call this leaves the first result page before another run is entered.
        doc->changePage(Tamsel::BEANSTALK_PAGE);
        h.frames(1);
        enterRun(1, 6, mode);
        // Fetched only after enterRun, so that it refers to the run just entered.
        BeanStalk& r = *root();
        BeanStalk::isClear = clear;
        BeanStalk::getStar = stars;
        BeanStalk::score = score;
        BeanStalk::useItem_ar = items;
        // Both calls start from level 7 at 40: the first ends on level 7 at 90, the second on
        // level 8 at 20, so only the second gains a level.
        BeanStalk::beforeLevel = 7;
        BeanStalk::beforePerExp = 40;
        BeanStalk::nextLevel = nextLevel;
        BeanStalk::nextPerExp = nextPer;
        // Kinds and numbers pair up by index: kind 1 with 3000, kind 2 with 5.
        r.successRewardKind_ar = {1, 2};
        r.successRewardNum_ar = {3000, 5};
        r.failRewardKind_ar = {1};
        r.failRewardNum_ar = {700};
        r.enddata = std::make_shared<beanStalkPac::EndData>(r);
        // The first call's score of 48250 beats this best, the second's 2100 does not.
        r.enddata->bestScore = 31000;
        r.changePage(BeanStalk::END_PAGE);
    };
    show(true, 3, 48250, {14, 17}, 7, 90, 2);
    h.advance(4000);
    shot("result");
    show(false, 0, 2100, {}, 8, 20, 1);
    h.advance(8000);
    shot("result_over");
}

TEST_F(BeanPageScreens, RenderTheGiftBoxes) {
    // A cleared gift run up to its boxes: the intro over the game, two picks open.
    startGame(kTypedWords, 2);
    playAll();
    auto* page = game();
    // The gift popup does not exist until some time after the last word, so poll for it, up to
    // 20000 ms, before any frame is counted.
    ASSERT_TRUE(until([&] { return page->gift() != nullptr; }, 20000));
    h.frames(6);
    shot("gift_intro");
    h.frames(40);
    ASSERT_TRUE(h.tap("bean_mc.popup_gift.popup.sel_2"));
    ASSERT_TRUE(h.tap("bean_mc.popup_gift.popup.sel_5"));
    h.frames(75);
    shot("gift_boxes");
}

TEST_F(BeanPageScreens, RenderTheLevelUpPopup) {
    auto parent = std::make_shared<platform::MovieClip>();
    parent->setName("result_m");
    doc->main_mc->addChild(parent);
    auto popup = std::make_unique<miniGame::PopupLevelUp>(*doc, parent, 4, 80, 6, 30, "$b_popup_levelUp");
    popup->drawPopup();
    // Waits on the bar's own frame instead of a fixed time, so the picture is taken once the bar
    // has reached frame 112.
    ASSERT_TRUE(
        until([&] { return popup->clip()->find<platform::MovieClip>("expBar_m")->currentFrame() >= 112; }, 10000));
    shot("levelup");
    // The popup goes before the clip it was built on. That clip is then detached from main_mc if
    // it still has a parent; the local pointer keeps it alive through the removal.
    popup.reset();
    if (parent->parent()) parent->parent()->removeChild(parent.get());
}

}  // namespace
}  // namespace beantest
