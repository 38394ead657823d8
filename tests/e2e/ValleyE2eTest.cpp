// A valley run against the local service, as the demo member: the start takes three of the
// leader's favourite snack, the battle plays the unit's ten words, the end credits the run,
// and coins, snacks, progress and experience come back with the next login.
#include <gtest/gtest.h>

#include <cctype>

#include "E2eApp.h"
#include "ServiceProcess.h"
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
