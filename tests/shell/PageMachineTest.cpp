// The page machine: routing, hand-over values, before_page, deferred destruction and the
// device rules, with stand-in pages.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/RecordingSoundBackend.h"

using shelltest::ShellFixture;

TEST(PageMachine, NextPageIsHandledInsideTheSendAndThePageDiesAfterwards) {
    ShellFixture fx;
    fx.start();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    ASSERT_TRUE(fx.leaveTo(Tamsel::LOGIN_PAGE));
    // The init page was ended before its send returned, but destroyed only after the press.
    const auto& l = fx.log.lines;
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(at("end 5"), at("build 8"));
    EXPECT_LT(at("build 8"), at("after send 5"));
    EXPECT_LT(at("after send 5"), at("destroy 5"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(Tamsel::before_page, Tamsel::INIT_PAGE);
    EXPECT_TRUE(fx.h.exists("page_8"));
    EXPECT_FALSE(fx.h.exists("page_5"));
}

TEST(PageMachine, HandOverOnlyForTheListedPairs) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.leaveTo(Tamsel::GAMBLE_PAGE));
    EXPECT_TRUE(fx.log.has("build 19 with 190/from11"));
    ASSERT_TRUE(fx.leaveTo(Tamsel::FRIEND_PAGE));
    EXPECT_TRUE(fx.log.has("build 20"));  // gacha -> friend hub: no pair, no values
    ASSERT_TRUE(fx.leaveTo(Tamsel::FRIEND_SEND_PAGE));
    EXPECT_TRUE(fx.log.has("build 25 with 250/from20"));
}

TEST(PageMachine, NoticePageIsDroppedWithoutEnd) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::NOTICEEVENT_PAGE);
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    fx.h.frames(1);
    EXPECT_FALSE(fx.log.has("end 12"));
    EXPECT_TRUE(fx.log.has("destroy 12"));
}

TEST(PageMachine, HomeTabFollowsTheRoadToTheHomePage) {
    // Each road: the pages walked from the home page, then how the home page is asked for.
    enum class Leave { NextPage, BackKey };
    struct Case {
        std::vector<std::uint32_t> road;
        Leave leave;
        std::uint32_t tab;
    };
    const Case cases[] = {
        {{15}, Leave::NextPage, 1},     {{38}, Leave::NextPage, 1},  // through the valley check into the game, then home
        {{16}, Leave::BackKey, 2},      {{40}, Leave::NextPage, 2},     {{19}, Leave::BackKey, 3},
        {{20}, Leave::NextPage, 4},     {{20, 24}, Leave::NextPage, 0},  // from the note inbox: not the friends tab
        {{14, 39}, Leave::NextPage, 0}, {{42}, Leave::NextPage, 0},     {{37}, Leave::NextPage, 0},
    };
    for (const auto& c : cases) {
        ShellFixture fx;
        PageRegistry::instance().add(Tamsel::MAIN_PAGE, [&fx](Tamsel& t, const HandOver& h) {
            // As the home page does: the tab from the page recorded as the one before.
            fx.log.lines.push_back("home tab " + std::to_string(Tamsel::homeTab(Tamsel::before_page)));
            auto p = std::make_shared<shelltest::StubPage>(t, Tamsel::MAIN_PAGE, h, fx.log);
            fx.pages[Tamsel::MAIN_PAGE] = p;
            return p;
        });
        fx.start();
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        std::string road;
        for (std::uint32_t id : c.road) {
            ASSERT_TRUE(fx.leaveTo(id)) << id;
            road += " " + std::to_string(id);
        }
        fx.log.lines.clear();
        if (c.leave == Leave::BackKey)
            ASSERT_TRUE(fx.h.back());
        else
            ASSERT_TRUE(fx.leaveTo(Tamsel::MAIN_PAGE));
        ASSERT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << road;
        EXPECT_TRUE(fx.log.has("home tab " + std::to_string(c.tab))) << road;
    }
}

TEST(PageMachine, UnknownIdEndsThePageAndBuildsNothing) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(77);
    EXPECT_EQ(Tamsel::cur_page, 77u);
    EXPECT_TRUE(fx.log.has("end 5"));
    EXPECT_EQ(fx.doc->currentPage(), nullptr);
}

TEST(Document, CoinsStayBetweenZeroAndTheCap) {
    ShellFixture fx;
    fx.start();
    struct Case {
        std::int32_t start, add, expect;
    };
    const Case cases[] = {{9999998, 1, 9999999},
                          {9999999, 1, 9999999},
                          {5000, 20000000, 9999999},
                          {5000, -70000, 0},
                          {9999999, 2147483647, 9999999},
                          {0, -2147483647 - 1, 0},
                          {10, 5, 15}};
    for (const auto& c : cases) {
        Tamsel::initCoin();
        Tamsel::setCoin(c.start);
        Tamsel::setCoin(c.add);
        EXPECT_EQ(Tamsel::getCoin(), c.expect) << c.start << " + " << c.add;
    }
}

TEST(Document, MainMusicPlaysOnceAndRestartsAfterStop) {
    ShellFixture fx;
    fx.start();
    auto& snd = fx.h.sounds();
    auto mainPlays = [&] {
        int n = 0;
        for (const auto& p : snd.plays())
            if (p.sound == "$snd_main_bgm") ++n;
        return n;
    };
    EXPECT_EQ(mainPlays(), 1);
    EXPECT_TRUE(fx.doc->isBgmPlaying);
    fx.doc->bgmPlay();
    EXPECT_EQ(mainPlays(), 1);
    fx.doc->bgmStop();
    EXPECT_FALSE(fx.doc->isBgmPlaying);
    fx.doc->bgmPlay();
    EXPECT_EQ(mainPlays(), 2);
    EXPECT_EQ(snd.plays().back().loops, 100);
    EXPECT_DOUBLE_EQ(snd.plays().back().volume, 0.8);
    fx.doc->bgmStop();
    Tamsel::isBgmSnd = false;
    fx.doc->bgmPlay();
    EXPECT_EQ(mainPlays(), 2);
    EXPECT_FALSE(fx.doc->isBgmPlaying);
}

TEST(Document, LoadingOverlayNeverStacks) {
    ShellFixture fx;
    fx.start();
    fx.doc->showLoading();
    fx.doc->showLoading();
    int overlays = 0;
    for (const auto& c : fx.doc->children())
        if (c->name() == "loading_mc") ++overlays;
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(fx.doc->getChildAt(fx.doc->numChildren() - 1)->name(), "loading_mc");
    fx.doc->closeLoading();
    fx.doc->closeLoading();
    EXPECT_FALSE(fx.h.exists("loading_mc"));
}

TEST(DeviceRules, BackgroundRuleAtTenMinutes) {
    for (std::int64_t away : {599999, 600000}) {
        ShellFixture fx;
        fx.start();
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        fx.h.deactivate();
        EXPECT_FALSE(fx.doc->isBgmPlaying);
        fx.h.advance(away);
        fx.log.lines.clear();
        fx.h.activate();
        if (away < 600000) {
            EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
            EXPECT_FALSE(fx.log.has("build 5"));
        } else {
            EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
            EXPECT_TRUE(fx.h.traced("10분이 초과되어 다시 시작합니다."));
        }
        EXPECT_TRUE(fx.doc->isBgmPlaying);
    }
}

TEST(DeviceRules, ActivationWithoutADeactivationNeverStartsOver) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    fx.h.advance(700000);
    // A lone activation, more than ten minutes after launch, with none before it.
    fx.log.lines.clear();
    fx.h.activate();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_FALSE(fx.log.has("build 5"));
    EXPECT_FALSE(fx.h.traced("10분이 초과되어 다시 시작합니다."));
    fx.h.deactivate();
    fx.h.activate();  // away for 0 ms: stays
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

TEST(DeviceRules, LeavingARunWithoutItsPagePlaysTheMainMusic) {
    // Each run id, its module not built (a subsystem left out, or a build that failed).
    for (std::uint32_t run :
         {Tamsel::VOCA_RUNNING, Tamsel::BEAN_RUNNING, Tamsel::VALLEY_RUNNING, Tamsel::VOCAFINAL_RUNNING}) {
        ShellFixture fx;
        PageRegistry::instance().add(run, [](Tamsel&, const HandOver&) { return std::shared_ptr<Page>(); });
        fx.start();
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        fx.doc->changePage(run);
        fx.doc->bgmStop();
        ASSERT_EQ(fx.doc->currentPage(), nullptr);
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        EXPECT_TRUE(fx.doc->isBgmPlaying) << run;
    }
    // A check page has no music of its own: leaving one does not start it.
    ShellFixture fx;
    fx.start();
    fx.doc->bgmStop();
    Tamsel::cur_page = Tamsel::VOCASTUDY_FILECHECK;
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    EXPECT_FALSE(fx.doc->isBgmPlaying);
}

TEST(DeviceRules, ARunIsPausedAndResumed) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::VOCA_RUNNING);
    fx.doc->bgmStop();
    fx.h.deactivate();
    fx.h.advance(300000);
    fx.h.activate();
    EXPECT_TRUE(fx.log.has("stop 1"));
    EXPECT_TRUE(fx.log.has("resume 1"));
    EXPECT_FALSE(fx.doc->isBgmPlaying);  // a run keeps the main music off
    // Leaving a run plays the main music again.
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.doc->isBgmPlaying);
}

TEST(BackKey, OnACheckPageWithNoCheckRunningGoesBackWithTheMusic) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    // The check of a study run has stopped the music; its check is over (a download that
    // failed and was told), the check page still current.
    Tamsel::fileVersion_ar = {{"a.dat", "1"}};
    fx.doc->changePage(Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_TRUE(fx.doc->fileManage);
    fx.doc->fileManage->stopLoadStudyFile();
    fx.doc->fileManage.reset();
    ASSERT_FALSE(fx.doc->isBgmPlaying);
    fx.log.lines.clear();
    EXPECT_TRUE(fx.h.back());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    EXPECT_TRUE(fx.log.has("build 14"));
    EXPECT_FALSE(fx.log.has("build 1"));
    EXPECT_TRUE(fx.doc->isBgmPlaying);
    EXPECT_FALSE(fx.h.exists("downLoad_mc"));
    EXPECT_FALSE(fx.h.exists("alertPopup_mc"));
}

TEST(BackKey, RoutesByPage) {
    struct Case {
        std::uint32_t from, to;
    };
    const Case cases[] = {{14, 11}, {15, 11}, {16, 11}, {19, 11}, {20, 11},
                          {24, 20}, {32, 8},  {37, 8},  {4, 8},   {21, 8}};
    for (const auto& c : cases) {
        ShellFixture fx;
        fx.start();
        fx.doc->changePage(Tamsel::LOGIN_PAGE);
        fx.doc->changePage(c.from);
        EXPECT_TRUE(fx.h.back());  // always consumed
        EXPECT_EQ(Tamsel::cur_page, c.to) << "back from " << c.from;
    }
}
