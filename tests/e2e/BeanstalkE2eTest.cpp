// A beanstalk run against the local service, as the demo member: the study-pack check fetches
// the sounds of unit 3, the start takes three of the leader's favourite snack, the child answers
// all 20 clouds, the end credits the clear, and coins, progress and experience come back with the
// next login. A second member, who has studied up to unit 6, plays its words with punctuation
// and a space.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>

#include "BeanE2e.h"
#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "beanStalkPac/AnswerInput.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/GamePage.h"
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

// How the child answers a live cloud: by default, by typing its word.
using Answer = std::function<void(E2eApp&, beanStalkPac::Cloud&)>;

void typeAnswer(E2eApp& app, beanStalkPac::Cloud& cloud) {
    ASSERT_TRUE(typeWord(app, cloud.word)) << cloud.word;
    ASSERT_FALSE(cloud.isAlive) << cloud.word;
}

// A unit of level 1, from the study-pack check (its sounds come in a pack) through the ready
// page to the game, every cloud answered as it comes, until the game leaves play.
void playUnit(E2eApp& app, std::int32_t unit, const Answer& answer = typeAnswer) {
    Tamsel::startLevel = 1;
    Tamsel::startUnit = unit;
    Tamsel::startRubyCoinIdx = 1;
    app.doc->go(Tamsel::BEANSTALK_FILECHECK);
    app.h.frames(1);
    if (app.h.exists("btn_yes")) {
        ASSERT_TRUE(app.h.tap("btn_yes"));
    }
    app.h.idle(30000);
    for (int i = 0; i < 300 && Tamsel::cur_page != Tamsel::BEAN_RUNNING; ++i) app.h.frames(1);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING) << app.h.dump().substr(0, 2000);
    // The ready page, when the run has one: no items, straight to the game.
    if (!game(app)) {
        ASSERT_TRUE(app.h.tap("btn_start")) << app.h.dump().substr(0, 2000);
    }
    app.h.idle();
    for (int i = 0; i < 3000 && !(game(app) && game(app)->phase() == GamePage::Phase::Play); ++i) {
        app.h.frames(1);
        if (i % 50 == 0) app.h.idle();
    }
    ASSERT_TRUE(game(app) && game(app)->phase() == GamePage::Phase::Play) << app.h.dump().substr(0, 2000);
    EXPECT_EQ(game(app)->totalNum(), 20);
    while (game(app) && game(app)->phase() == GamePage::Phase::Play) {
        auto cloud = liveCloud(app);
        if (!cloud) {
            app.h.frames(1);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(answer(app, *cloud));
    }
}

void playUnit3(E2eApp& app) { playUnit(app, 3); }

// Frames (and the network) until the end request has been applied or `done` holds.
void runUntil(E2eApp& app, const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
        app.h.frames(1);
        if (i % 50 == 0) app.h.idle();
    }
}

}  // namespace

TEST(BeanstalkE2e, AClearedUnitReachesTheServiceAndTheNextLogin) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t snack = 0, coins = 0;
    std::uint32_t exp = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        app.doc->popupManage->allClosePopup();
        const std::uint32_t like = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        snack = Tamsel::item_info->getItem(like)->itemNum();
        coins = Tamsel::getCoin();
        exp = Tamsel::genie_info->getBossGenie()->exp;
        EXPECT_EQ(app.doc->jindo->getBeanRecord(1, 3), nullptr);

        ASSERT_NO_FATAL_FAILURE(playUnit3(app));
        EXPECT_EQ(Tamsel::item_info->getItem(like)->itemNum(), snack - 3);
        runUntil(app,
                 [] { return BeanStalk::curPage == BeanStalk::END_PAGE || Tamsel::cur_page != Tamsel::BEAN_RUNNING; });
        EXPECT_EQ(BeanStalk::getStar, 3u);
        EXPECT_TRUE(BeanStalk::isClear);
        EXPECT_GT(Tamsel::getCoin(), coins);
        ASSERT_TRUE(app.doc->jindo->getBeanRecord(1, 3));
        EXPECT_EQ(app.doc->jindo->getBeanRecord(1, 3)->getStar, 3u);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);  // a replay: 50 + 2 a solve
        coins = Tamsel::getCoin();
        app.doc->changePage(Tamsel::MAIN_PAGE);
        app.h.frames(2);
        EXPECT_TRUE(app.doc->isBgmPlaying);
    }
    {
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo", "demo1234")) << again.h.lastError();
        const std::uint32_t like = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        EXPECT_EQ(Tamsel::item_info->getItem(like)->itemNum(), snack - 3);
        EXPECT_EQ(Tamsel::getCoin(), coins);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);
        ASSERT_TRUE(again.doc->jindo->getBeanRecord(1, 3));
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 3)->getStar, 3u);
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 3)->reNum, 1u);
    }
}

TEST(BeanstalkE2e, AnEndWhoseReplyIsCutIsResentByTheBoxAndCreditedOnce) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t coins = 0;
    std::uint32_t exp = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError();
        app.doc->popupManage->allClosePopup();
        coins = Tamsel::getCoin();
        exp = Tamsel::genie_info->getBossGenie()->exp;
        // The service stores the end, but its reply breaks off after a few bytes.
        ASSERT_TRUE(svc.control("/__control/cut?bytes=10&path=/app/t9d/gNb/gNb_end.html"));
        ASSERT_NO_FATAL_FAILURE(playUnit3(app));
        auto* root = dynamic_cast<BeanStalk*>(app.doc->currentPage().get());
        ASSERT_TRUE(root);
        runUntil(app, [&] { return root->enddata && root->enddata->retryBox(); });
        ASSERT_TRUE(root->enddata && root->enddata->retryBox()) << app.h.dump().substr(0, 2000);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp);
        ASSERT_TRUE(app.h.tap("btn_ok"));
        runUntil(app,
                 [] { return BeanStalk::curPage == BeanStalk::END_PAGE || Tamsel::cur_page != Tamsel::BEAN_RUNNING; });
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);
        EXPECT_GT(Tamsel::getCoin(), coins);
        coins = Tamsel::getCoin();
        app.doc->changePage(Tamsel::MAIN_PAGE);
        app.h.frames(2);
    }
    {
        // The service credited the run once: the next login agrees with what the app showed.
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo", "demo1234")) << again.h.lastError();
        EXPECT_EQ(Tamsel::getCoin(), coins);
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, exp + 90);
        ASSERT_TRUE(again.doc->jindo->getBeanRecord(1, 3));
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 3)->reNum, 1u);
    }
}

// The member who has studied level 1 up to unit 6 plays it: "o'clock" and "Mr." are typed
// without their apostrophe and full stop, and "ice cream", which no key can spell (there is no
// space key), is solved by the dictionary. The clear is stored and comes back at the next login.
TEST(BeanstalkE2e, UnitSixIsPlayedWithItsPunctuationSkippedAndTheDictionary) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    std::int32_t coins = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo6", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        app.doc->popupManage->allClosePopup();
        coins = Tamsel::getCoin();
        ASSERT_TRUE(app.doc->jindo->getVocaRecord(1, 6));
        EXPECT_EQ(app.doc->jindo->getBeanRecord(1, 6), nullptr);

        std::map<std::string, int> typed, byDictionary;
        const auto type = [&](E2eApp& a, beanStalkPac::Cloud& cloud) {
            const std::string word = cloud.word;
            const std::string keys = word == "o'clock" ? "oclock" : word == "Mr." ? "mr" : word;
            ASSERT_TRUE(typeWord(a, keys)) << word;
            ASSERT_FALSE(cloud.isAlive) << word << " typed as " << keys;
            ++typed[word];
        };
        const Answer answer = [&](E2eApp& a, beanStalkPac::Cloud& cloud) {
            if (cloud.word != "ice cream") return type(a, cloud);
            // The other clouds go first: the dictionary solves live clouds at random.
            for (const auto& other : game(a)->cloud_ar) {
                if (other->isAlive && other->word != "ice cream") {
                    ASSERT_NO_FATAL_FAILURE(type(a, *other));
                }
            }
            ASSERT_TRUE(a.h.tap("item_box.item_m.dicItem_m"));
            ASSERT_FALSE(cloud.isAlive);
            ++byDictionary[cloud.word];
        };
        ASSERT_NO_FATAL_FAILURE(playUnit(app, 6, answer));
        EXPECT_EQ(typed["o'clock"], 2);
        EXPECT_EQ(typed["Mr."], 2);
        EXPECT_EQ(typed["Monday"], 2);
        EXPECT_EQ(byDictionary["ice cream"], 2);
        runUntil(app,
                 [] { return BeanStalk::curPage == BeanStalk::END_PAGE || Tamsel::cur_page != Tamsel::BEAN_RUNNING; });
        EXPECT_TRUE(BeanStalk::isClear);
        EXPECT_GT(Tamsel::getCoin(), coins);
        ASSERT_TRUE(app.doc->jindo->getBeanRecord(1, 6));
        coins = Tamsel::getCoin();
        app.doc->changePage(Tamsel::MAIN_PAGE);
        app.h.frames(2);
    }
    {
        E2eApp again(device, svc.base());
        ASSERT_TRUE(again.signInHome("demo6", "demo1234")) << again.h.lastError();
        EXPECT_EQ(Tamsel::getCoin(), coins);
        ASSERT_TRUE(again.doc->jindo->getBeanRecord(1, 6));
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 6)->getStar, BeanStalk::getStar);
        EXPECT_EQ(again.doc->jindo->getBeanRecord(1, 6)->reNum, 1u);
    }
}
