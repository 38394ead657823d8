// A valley run against the local service, as the demo member: the start takes three of the
// leader's favourite snack, the battle plays the unit's ten words, the end credits the run,
// and coins, snacks, progress and experience come back with the next login.
#include <gtest/gtest.h>

#include <cctype>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Cookie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Valley.h"
#include "platform/MovieClip.h"
#include "shell/PopupManage.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::passIntroduction;
using e2e::ServiceProcess;
using kingOfvalley::GamePage;
using kingOfvalley::Valley;

namespace {

GamePage* battle(E2eApp& app) {
    auto* root = dynamic_cast<Valley*>(app.doc->currentPage().get());
    return root ? dynamic_cast<GamePage*>(root->page().get()) : nullptr;
}

bool roundOpen(E2eApp& app, std::uint32_t seq) {
    for (int i = 0; i < 2000; ++i) {
        if (auto* g = battle(app)) {
            const auto s = g->state();
            if (s.curSeq == seq && !s.isOXing && s.keysOn) return true;
        }
        app.h.frames(1);
    }
    return false;
}

// Presses the key of each letter, as a child would.
bool typeWord(E2eApp& app, const std::string& word) {
    for (char c : word) {
        const std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        bool pressed = false;
        for (int key = 1; key <= 24 && !pressed; ++key) {
            const std::string path = "valley_mc.valleyMain_m.textbox_m.keyboard_m.key_" + std::to_string(key);
            auto clip = app.h.find<platform::MovieClip>(path);
            if (clip && clip->visible() && clip->currentFrameLabel() == letter) pressed = app.h.tap(path);
        }
        if (!pressed) return false;
    }
    return true;
}

}  // namespace

TEST(ValleyE2e, AReplayOfTheDemoMembersUnitReachesTheServiceAndTheNextLogin) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t snack = 0, coins = 0;
    std::uint32_t exp = 0, reNum = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        app.doc->popupManage->allClosePopup();
        const std::uint32_t like = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        snack = Tamsel::item_info->getItem(like)->itemNum();
        coins = Tamsel::getCoin();
        exp = Tamsel::genie_info->getBossGenie()->exp;
        ASSERT_TRUE(app.doc->jindo->getValleyRecord(1, 1));
        reNum = app.doc->jindo->getValleyRecord(1, 1)->reNum;

        // Unit 1 of level 1 again, from the chooser: a replay (its sounds are built in).
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 1;
        Tamsel::startRubyCoinIdx = 1;
        Tamsel::startFriendIdx = -1;
        app.doc->go(Tamsel::VALLEY_RUNNING);
        app.h.frames(1);
        // The ready page: no items, straight to the battle.
        ASSERT_TRUE(app.h.tap("valley_mc.gameReady_m.btn_start")) << app.h.dump().substr(0, 2000);
        app.h.idle();
        ASSERT_TRUE(roundOpen(app, 0)) << app.h.dump().substr(0, 2000);
        EXPECT_EQ(Tamsel::item_info->getItem(like)->itemNum(), snack - 3);
        const std::uint32_t words = battle(app)->state().totalSeq;
        EXPECT_EQ(words, 10u);
        for (std::uint32_t seq = 0; seq < words; ++seq) {
            ASSERT_TRUE(roundOpen(app, seq)) << seq;
            ASSERT_TRUE(typeWord(app, battle(app)->currentWord())) << battle(app)->currentWord();
        }
        // The end request, the result page, and home from it.
        const std::string home = "valley_mc.resultPage_m.btn_home";
        for (int i = 0; i < 3000 && !app.h.exists(home); ++i) {
            app.h.frames(1);
            if (i % 50 == 0) app.h.idle();
        }
        ASSERT_TRUE(app.h.tap(home)) << app.h.dump().substr(0, 2000);
        app.h.frames(2);
        EXPECT_NE(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
        EXPECT_EQ(Valley::getStar, 3u);
        EXPECT_GT(Tamsel::getCoin(), coins);
        EXPECT_EQ(app.doc->jindo->getValleyRecord(1, 1)->reNum, reNum + 1);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);
        coins = Tamsel::getCoin();
        EXPECT_TRUE(app.doc->isBgmPlaying);
    }
    {
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo", "demo1234")) << again.h.lastError();
        const std::uint32_t like = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        EXPECT_EQ(Tamsel::item_info->getItem(like)->itemNum(), snack - 3);
        EXPECT_EQ(Tamsel::getCoin(), coins);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);
        ASSERT_TRUE(again.doc->jindo->getValleyRecord(1, 1));
        EXPECT_EQ(again.doc->jindo->getValleyRecord(1, 1)->reNum, reNum + 1);
        EXPECT_EQ(again.doc->jindo->getValleyRecord(1, 1)->getStar, 3u);
    }
}

// The whole road as the demo member: the valley tab and its chooser, a unit of today's list,
// a friend for company, the study packs, the ready page with items 11 and 14, the battle, two
// gift boxes, the result page and home; the next login has the unit's stars, the coins, the
// cookie points, the leader's level and the items used.
TEST(ValleyE2e, TheWholeRoadFromTheChooserWithAFriendAndGifts) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t coins = 0, item11 = 0, item14 = 0;
    std::int64_t cookie = 0;
    std::uint32_t level = 0, stars = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        // The notice's own close button leads home; the home page's popups are not this test's.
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
        ASSERT_FALSE(app.doc->jindo->getValleyRecord(1, 3));
        ASSERT_FALSE(Tamsel::friend_ar.empty());

        // The valley tab, its banner, the chooser at level 1 with unit 3 new.
        ASSERT_TRUE(app.h.tap("btn_rightMove")) << app.h.lastError();
        app.h.frames(15);
        ASSERT_TRUE(app.h.tap("mainBanner")) << app.h.lastError();
        ASSERT_EQ(Tamsel::cur_page, Tamsel::VALLEY_PAGE);
        const std::string unit3 = "valleyGamePage_m.unit_m.map_mc.unit_3";
        ASSERT_EQ(app.h.find<platform::MovieClip>(unit3)->currentFrame(), 2);
        ASSERT_TRUE(app.h.tap(unit3)) << app.h.lastError();
        EXPECT_EQ(Tamsel::startRubyCoinIdx, 2u);
        // The first friend comes along.
        ASSERT_TRUE(app.h.tap("popup_mc.friend_0")) << app.h.lastError();
        EXPECT_EQ(Tamsel::startFriendIdx, 0);
        ASSERT_TRUE(app.h.tap("popup_mc.btn_together"));
        // Unit 3's sounds are in the study packs: they come down first.
        if (app.h.exists("btn_yes")) {
            ASSERT_TRUE(app.h.tap("btn_yes"));
        }
        app.h.idle(30000);
        app.h.advance(100);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING) << app.h.dump().substr(0, 2000);

        ASSERT_TRUE(app.h.tap("valley_mc.gameReady_m.item_0"));
        ASSERT_TRUE(app.h.tap("valley_mc.gameReady_m.item_3"));
        ASSERT_TRUE(app.h.tap("valley_mc.gameReady_m.btn_start"));
        app.h.idle();
        ASSERT_TRUE(roundOpen(app, 0)) << app.h.dump().substr(0, 2000);
        EXPECT_TRUE(battle(app)->companion());
        const std::uint32_t words = battle(app)->state().totalSeq;
        for (std::uint32_t seq = 0; seq < words; ++seq) {
            ASSERT_TRUE(roundOpen(app, seq)) << seq;
            ASSERT_TRUE(typeWord(app, battle(app)->currentWord())) << battle(app)->currentWord();
        }
        // The gift boxes open once the end is answered; two picks, the decoys, the summary.
        const std::string boxes = "valley_mc.valleyMain_m.popup_gift.popup.sel_";
        for (int i = 0; i < 3000 && !(app.h.exists(boxes + "1") && !app.h.exists("loading_mc")); ++i) {
            app.h.frames(1);
            if (i % 50 == 0) app.h.idle();
        }
        app.h.idle();
        app.h.frames(2);
        ASSERT_TRUE(app.h.tap(boxes + "1")) << app.h.dump().substr(0, 2000);
        ASSERT_TRUE(app.h.tap(boxes + "4"));
        const std::string summary = "valley_mc.valleyMain_m.popup_reward";
        for (int i = 0; i < 900 && !app.h.exists(summary); ++i) app.h.frames(1);
        app.h.frames(12);
        ASSERT_TRUE(app.h.tap(summary + ".popup.btn_close")) << app.h.lastError();
        const std::string home = "valley_mc.resultPage_m.btn_home";
        for (int i = 0; i < 300 && !app.h.exists(home); ++i) app.h.frames(1);
        app.h.frames(120);
        ASSERT_TRUE(app.h.tap(home)) << app.h.dump().substr(0, 2000);
        app.h.frames(2);
        // From the chooser's run, home is the chooser again.
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_PAGE);
        const GameRecord* record = app.doc->jindo->getValleyRecord(1, 3);
        ASSERT_TRUE(record);
        stars = record->getStar;
        EXPECT_EQ(stars, Valley::getStar);
        EXPECT_GT(stars, 0u);
        coins = Tamsel::getCoin();
        cookie = app.doc->cookie->getCookie();
        level = Tamsel::genie_info->getBossGenie()->level;
        EXPECT_EQ(level, Valley::nextLevel);
        EXPECT_EQ(app.h.find<platform::MovieClip>(unit3)->currentFrame(), 1) << "cleared now";
    }
    {
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo", "demo1234")) << again.h.lastError();
        const GameRecord* record = again.doc->jindo->getValleyRecord(1, 3);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getStar, stars);
        EXPECT_EQ(Tamsel::getCoin(), coins);
        EXPECT_EQ(again.doc->cookie->getCookie(), cookie);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->level, level);
        EXPECT_EQ(Tamsel::item_info->getItem(11)->itemNum(), item11 - 1);
        EXPECT_EQ(Tamsel::item_info->getItem(14)->itemNum(), item14 - 1);
    }
}
