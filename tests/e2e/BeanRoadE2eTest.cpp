// The beanstalk's whole road against the local service, as the demo member: the home page's
// list of today's units (unit 3, a gift run), the study-pack check, the ready page with two
// owned items, the game typed cloud by cloud, the gift boxes after the end is answered, the
// result page and home on the beanstalk tab; then the chooser, a replay of unit 2 and back to
// the chooser; the next login brings back the records, the coins and the items spent.
#include <gtest/gtest.h>

#include <cctype>

#include "BeanE2e.h"
#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"
#include "hub/HomeCarousel.h"
#include "hub/MainPage.h"
#include "shell/PopupManage.h"

using beanStalkPac::BeanStalk;
using beanStalkPac::GamePage;
using e2e::Device;
using e2e::E2eApp;
using e2e::passIntroduction;
using e2e::ServiceProcess;

namespace {

GamePage* game(E2eApp& app) { return e2e::beanGame(app); }
using e2e::liveCloud;
bool typeWord(E2eApp& app, const std::string& word) { return e2e::typeBeanWord(app, word); }

}  // namespace

TEST(BeanRoadE2e, FromTodaysListThroughTheGiftsAndHomeThenTheNextLogin) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t coins = 0, item11 = 0, item14 = 0;
    std::uint32_t stars = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        if (Tamsel::cur_page == Tamsel::NOTICEEVENT_PAGE) {
            app.h.idle();
            app.h.frames(30);
            ASSERT_TRUE(app.h.tap("popupLayer_mc.popupBtn_0")) << app.h.lastError();
            app.h.idle();
            app.h.frames(2);
        }
        ASSERT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        app.doc->popupManage->allClosePopup();
        item11 = Tamsel::item_info->getItem(11)->itemNum();
        item14 = Tamsel::item_info->getItem(14)->itemNum();
        ASSERT_GT(item11, 0);
        ASSERT_GT(item14, 0);
        // The demo member's beanstalk: units 1 and 2 cleared, 3 and 4 on today's list.
        ASSERT_TRUE(app.doc->jindo->getBeanRecord(1, 2));
        EXPECT_EQ(app.doc->jindo->getBeanRecord(1, 2)->reNum, 3u);
        ASSERT_FALSE(app.doc->jindo->getBeanRecord(1, 3));

        // The beanstalk tab and its first unit of today.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(app.h.tap("btn_rightMove")) << app.h.lastError();
            app.h.frames(15);
        }
        ASSERT_TRUE(app.h.tap("content_m.unit_0")) << app.h.lastError();
        EXPECT_EQ(Tamsel::startUnit, 3u);
        EXPECT_EQ(Tamsel::startRubyCoinIdx, 2u);
        if (app.h.exists("btn_yes")) {
            ASSERT_TRUE(app.h.tap("btn_yes"));
        }
        app.h.idle(30000);
        app.h.advance(100);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING) << app.h.dump().substr(0, 2000);

        // Items 11 and 14, owned: nothing to pay.
        ASSERT_TRUE(app.h.tap("bean_mc.gameReady_m.item_0"));
        ASSERT_TRUE(app.h.tap("bean_mc.gameReady_m.item_3"));
        ASSERT_TRUE(app.h.tap("bean_mc.gameReady_m.btn_start"));
        app.h.idle();
        for (int i = 0; i < 3000 && !(game(app) && game(app)->phase() == GamePage::Phase::Play); ++i) {
            app.h.frames(1);
            if (i % 30 == 0) app.h.idle();
        }
        ASSERT_TRUE(game(app) && game(app)->phase() == GamePage::Phase::Play) << app.h.dump().substr(0, 2000);
        for (int i = 0; i < 20000 && game(app) && game(app)->phase() == GamePage::Phase::Play; ++i) {
            if (auto cloud = liveCloud(app)) {
                ASSERT_TRUE(typeWord(app, cloud->word)) << cloud->word;
            }
            app.h.frames(1);
        }
        // The gift boxes take taps once the end is answered; two picks, the decoys, the summary.
        const std::string boxes = "bean_mc.popup_gift.popup.sel_";
        for (int i = 0; i < 3000 && !(app.h.exists(boxes + "1") && !app.h.exists("loading_mc")); ++i) {
            app.h.frames(1);
            if (i % 50 == 0) app.h.idle();
        }
        app.h.idle();
        app.h.frames(30);
        ASSERT_TRUE(app.h.tap(boxes + "2")) << app.h.dump().substr(0, 2000);
        ASSERT_TRUE(app.h.tap(boxes + "6"));
        const std::string summary = "bean_mc.popup_reward";
        for (int i = 0; i < 900 && !app.h.exists(summary); ++i) app.h.frames(1);
        app.h.frames(12);
        ASSERT_TRUE(app.h.tap(summary + ".popup.btn_close")) << app.h.lastError();
        const std::string home = "bean_mc.resultPage_m.btn_home";
        for (int i = 0; i < 300 && !app.h.exists(home); ++i) app.h.frames(1);
        app.h.frames(120);
        ASSERT_TRUE(app.h.tap(home)) << app.h.dump().substr(0, 2000);
        app.h.frames(2);
        // From today's list, home is the home page on its beanstalk tab.
        ASSERT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        auto page = std::dynamic_pointer_cast<MainPage>(app.doc->currentPage());
        ASSERT_TRUE(page && page->carousel());
        EXPECT_EQ(page->carousel()->position(), 2);
        const GameRecord* record = app.doc->jindo->getBeanRecord(1, 3);
        ASSERT_TRUE(record);
        stars = record->getStar;
        EXPECT_EQ(stars, BeanStalk::getStar);
        EXPECT_GT(stars, 0u);

        // Then from the chooser: unit 2, cleared, a replay; home is the chooser again. The home
        // page's own popups are not this test's.
        app.doc->popupManage->allClosePopup();
        ASSERT_TRUE(app.h.tap("mainBanner")) << app.h.lastError();
        ASSERT_EQ(Tamsel::cur_page, Tamsel::BEANSTALK_PAGE);
        ASSERT_TRUE(app.h.tap("beanStalkPage_m.unit_m.map_mc.unit_2")) << app.h.lastError();
        EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
        if (app.h.exists("btn_yes")) {
            ASSERT_TRUE(app.h.tap("btn_yes"));
        }
        app.h.idle(30000);
        app.h.advance(100);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING) << app.h.dump().substr(0, 2000);
        ASSERT_TRUE(app.h.tap("bean_mc.gameReady_m.btn_start"));
        app.h.idle();
        for (int i = 0; i < 3000 && !(game(app) && game(app)->phase() == GamePage::Phase::Play); ++i) {
            app.h.frames(1);
            if (i % 30 == 0) app.h.idle();
        }
        for (int i = 0; i < 20000 && game(app) && game(app)->phase() == GamePage::Phase::Play; ++i) {
            if (auto cloud = liveCloud(app)) {
                ASSERT_TRUE(typeWord(app, cloud->word)) << cloud->word;
            }
            app.h.frames(1);
        }
        for (int i = 0; i < 3000 && !app.h.exists(home); ++i) {
            app.h.frames(1);
            if (i % 50 == 0) app.h.idle();
        }
        EXPECT_FALSE(app.h.exists("bean_mc.popup_gift")) << "a replay has no gift boxes";
        app.h.frames(300);
        // A level gained shows its popup over the page first.
        const std::string levelUp = "bean_mc.resultPage_m.popup_levelUp.btn_close";
        if (app.h.exists(levelUp)) {
            ASSERT_TRUE(app.h.tap(levelUp)) << app.h.lastError();
        }
        ASSERT_TRUE(app.h.tap(home)) << app.h.lastError();
        app.h.frames(2);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::BEANSTALK_PAGE);
        EXPECT_EQ(app.doc->jindo->getBeanRecord(1, 2)->reNum, 4u);
        coins = Tamsel::getCoin();
    }
    {
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo", "demo1234")) << again.h.lastError();
        const GameRecord* record = again.doc->jindo->getBeanRecord(1, 3);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getStar, stars);
        EXPECT_EQ(record->reNum, 1u);
        EXPECT_EQ(Tamsel::getCoin(), coins);
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 2)->reNum, 4u);
        EXPECT_EQ(Tamsel::item_info->getItem(11)->itemNum(), item11 - 1);
        EXPECT_EQ(Tamsel::item_info->getItem(14)->itemNum(), item14 - 1);
    }
}
