// The home page: the tab the page machine picks, today's units and the runs they start, the
// gacha and friend actions with their latch, the guest's refusals, the first-run finger, the
// counters and the login reward popup.
#include "HubFixture.h"

#include "account/Cookie.h"
#include "account/Friend.h"
#include "hub/HomeCarousel.h"
#include "hub/PopupPresent.h"

using hubtest::HubFixture;

namespace {

constexpr const char* kContent = "main_page.content_m";

// Three word-study records of level 1: unit 1 not due, unit 2 due for its first review (2 stars),
// unit 3 due for its second (1 star); one valley record clears unit 1 there.
constexpr const char* kStudy =
    "<VOCASTUDY>"
    "<UNITINFO>1|1|0|3|261201|12|2|0|1</UNITINFO>"
    "<UNITINFO>1|2|0|2|261201|10|1|1|1</UNITINFO>"
    "<UNITINFO>1|3|0|1|261201|9|2|7|2</UNITINFO>"
    "</VOCASTUDY>"
    "<VALLEYGAME><UNITINFO>1|1|0|3|261215|4|1|2</UNITINFO></VALLEYGAME>";

}  // namespace

TEST(HomePage, TabFollowsThePageItCameFrom) {
    struct Case {
        std::uint32_t before;
        int tab;
        int frame;  // content frame for a member with no progress and no friends
        const char* title;
    };
    const Case cases[] = {
        {Tamsel::VOCASTUDY_PAGE, 0, 1, "새로운 단어를 배우면\n새로운 모험을 얻을 수 있어요."},
        {Tamsel::VOCA_RUNNING, 0, 1, nullptr},
        {Tamsel::VOCAFINAL_RUNNING, 0, 1, nullptr},
        {Tamsel::VALLEY_PAGE, 1, 7, "도전할 모험이 없어요."},
        {Tamsel::VALLEY_RUNNING, 1, 7, nullptr},
        {Tamsel::BEANSTALK_PAGE, 2, 10, "도전할 모험이 없어요."},
        {Tamsel::BEAN_RUNNING, 2, 10, nullptr},
        {Tamsel::GAMBLE_PAGE, 3, 13, "코인으로 간식, 아이템,\n새로운 지니를 뽑을 수 있어요."},
        {Tamsel::FRIEND_PAGE, 4, 15, "친구를 만들면 필요한 간식을\n서로 선물할 수 있어요."},
        {Tamsel::CS_CONTACTUS_PAGE, 0, 1, nullptr},
        {Tamsel::LOGIN_PAGE, 0, 1, nullptr},
    };
    for (const auto& c : cases) {
        HubFixture fx;
        fx.member();
        fx.go(c.before);
        fx.go(Tamsel::MAIN_PAGE);
        ASSERT_TRUE(fx.home()) << c.before;
        EXPECT_EQ(fx.home()->carousel()->position(), c.tab) << c.before;
        EXPECT_EQ(fx.frame(kContent), c.frame) << c.before;
        for (int i = 0; i < HomeCarousel::N; ++i)
            EXPECT_EQ(fx.h.visibleOnScreen("main_page.mainBanner.banner_" + std::to_string(i)), i == c.tab) << c.before;
        if (c.title) {
            EXPECT_EQ(fx.text(std::string(kContent) + ".txt"), c.title);
        }
    }
}

TEST(HomePage, TodaysWordStudyUnitsFromTheLoginReply) {
    HubFixture fx;
    fx.member();
    fx.progress(kStudy);
    fx.go(Tamsel::MAIN_PAGE);
    // Level 1: the two due reviews and the next new unit; then unit 1 of levels 2 and 3, of
    // which only the first four show.
    EXPECT_EQ(fx.frame(kContent), 1);
    const char* units[] = {"2", "3", "4", "1"};
    const char* levels[] = {"Level 1", "Level 1", "Level 1", "Level 2"};
    for (int i = 0; i < 4; ++i) {
        const std::string cell = std::string(kContent) + ".unit_" + std::to_string(i);
        EXPECT_TRUE(fx.h.visibleOnScreen(cell));
        EXPECT_EQ(fx.text(cell + ".txt"), units[i]);
        EXPECT_EQ(fx.text(cell + ".level_txt"), levels[i]);
        EXPECT_EQ(fx.frame(cell), 2) << "no present box on lists built from the records";
        EXPECT_DOUBLE_EQ(fx.node(cell)->x(), 57 + i * 202);
    }
    EXPECT_EQ(fx.text("textBalloon_m._mc.txt"), "보카스터디로\n모험에 필요한 지식을\n얻어야 해!");

    // A due review opens the review test's pack check, which passes at once into the run.
    ASSERT_TRUE(fx.h.tap(std::string(kContent) + ".unit_0")) << fx.h.lastError();
    EXPECT_EQ(Tamsel::startLevel, 1u);
    EXPECT_EQ(Tamsel::startUnit, 2u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 2u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCAFINAL_RUNNING);
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);
}

TEST(HomePage, NewUnitOpensWordStudyAndFewerCellsAreCentred) {
    HubFixture fx;
    fx.member();
    // Levels 2 and 3 fully unopened; level 1 unit 1 studied and not due.
    fx.progress("<VOCASTUDY><UNITINFO>1|1|0|3|261201|12|2|0|1</UNITINFO></VOCASTUDY>");
    fx.go(Tamsel::MAIN_PAGE);
    // 1|2, 2|1, 3|1: three cells, shifted by half a pitch.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(fx.node(std::string(kContent) + ".unit_" + std::to_string(i))->x(), 57 + 101 + i * 202);
    EXPECT_FALSE(fx.h.visibleOnScreen(std::string(kContent) + ".unit_3"));
    ASSERT_TRUE(fx.h.tap(std::string(kContent) + ".unit_1"));
    EXPECT_EQ(Tamsel::startLevel, 2u);
    EXPECT_EQ(Tamsel::startUnit, 1u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);
}

namespace {
// Today's lists whose entries carry a reward flag (the lists the progress model builds never
// set one; the home page reads whatever its lists say).
struct FlaggedJindo : Jindo {
    using Jindo::Jindo;
    std::vector<std::string> getTodayVoca(std::int32_t) override { return {"1|5|1|0|0", "1|2|0|1|3", "2|4|7|2|1"}; }
    std::vector<std::string> getTodayValley(std::int32_t) override { return {"1|3|1|1|2", "1|4|0|1|0"}; }
};
}  // namespace

TEST(HomePage, AnEntryWithARewardFlagShowsThePresentBoxAndHandsOnRewardMode3) {
    struct Case {
        std::uint32_t before;  // the page that leads home (its tab)
        int cell;
        std::uint32_t level, unit, mode, run;
    };
    const Case cases[] = {
        {Tamsel::LOGIN_PAGE, 0, 1, 5, 3, Tamsel::VOCA_RUNNING},
        {Tamsel::LOGIN_PAGE, 1, 1, 2, 2, Tamsel::VOCAFINAL_RUNNING},
        {Tamsel::LOGIN_PAGE, 2, 2, 4, 3, Tamsel::VOCAFINAL_RUNNING},
        {Tamsel::VALLEY_PAGE, 0, 1, 3, 3, Tamsel::VALLEY_RUNNING},
        {Tamsel::VALLEY_PAGE, 1, 1, 4, 2, Tamsel::VALLEY_RUNNING},
    };
    for (const auto& c : cases) {
        HubFixture fx;
        fx.member();
        fx.doc->jindo = std::make_shared<FlaggedJindo>(*fx.doc);
        fx.go(c.before);
        fx.go(Tamsel::MAIN_PAGE);
        const std::string cell = std::string(kContent) + ".unit_" + std::to_string(c.cell);
        EXPECT_EQ(fx.frame(cell), c.mode == 3 ? 3 : 2) << cell;
        ASSERT_TRUE(fx.h.tap(cell)) << fx.h.lastError();
        EXPECT_EQ(Tamsel::startLevel, c.level);
        EXPECT_EQ(Tamsel::startUnit, c.unit);
        EXPECT_EQ(Tamsel::startRubyCoinIdx, c.mode) << cell;
        EXPECT_EQ(Tamsel::cur_page, c.run);
    }
}

TEST(HomePage, GameTabsListStudiedUnitsNotClearedThere) {
    HubFixture fx;
    fx.member();
    fx.progress(kStudy);
    fx.go(Tamsel::VALLEY_PAGE);
    fx.go(Tamsel::MAIN_PAGE);
    // Valley: units 2 and 3 (unit 1 is cleared there), two cells of their own width, centred.
    EXPECT_EQ(fx.frame(kContent), 5);
    const std::string c0 = std::string(kContent) + ".unit_0";
    const double w = fx.node(c0)->width();
    EXPECT_DOUBLE_EQ(fx.node(c0)->x(), 41 + w);
    EXPECT_EQ(fx.text(c0 + ".unit_txt"), "Level 1\nUnit 2");
    EXPECT_EQ(fx.frame(c0 + ".star_m"), 1);
    EXPECT_FALSE(fx.h.visibleOnScreen(std::string(kContent) + ".unit_2"));
    ASSERT_TRUE(fx.h.tap(std::string(kContent) + ".unit_1"));
    EXPECT_EQ(Tamsel::startUnit, 3u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);

    // Back from the run: the valley tab again; the beanstalk tab has all three units.
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.frame(kContent), 5);
    fx.go(Tamsel::BEANSTALK_PAGE);
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.frame(kContent), 8);
    EXPECT_TRUE(fx.h.visibleOnScreen(std::string(kContent) + ".unit_2"));
    EXPECT_EQ(fx.text("textBalloon_m._mc.txt"), "단어의 글자를\n입력할 수 있으면\n도전해 보자!");
    ASSERT_TRUE(fx.h.tap(std::string(kContent) + ".unit_0"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
}

TEST(HomePage, GachaButtonsOpenTheirTabWithPressFeedback) {
    struct Case {
        const char* button;
        std::uint32_t tab;
    };
    for (const Case c : {Case{"btn_snackGo", 0}, Case{"btn_itemGo", 1}, Case{"btn_genieGo", 2}}) {
        HubFixture fx;
        fx.member();
        fx.go(Tamsel::GAMBLE_PAGE);
        fx.go(Tamsel::MAIN_PAGE);
        const std::string b = std::string(kContent) + "." + c.button;
        auto btn = fx.node(b);
        ASSERT_TRUE(btn);
        // Press shows frame 2 and sounds; sliding off shows frame 1 and does nothing more.
        const auto r = btn->getBounds(nullptr);
        const int taps = fx.plays("$v_snd_tap");
        fx.h.pressAt(r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_EQ(fx.frame(b), 2);
        EXPECT_EQ(fx.plays("$v_snd_tap"), taps + 1);
        fx.h.moveTo(5, 5);
        EXPECT_EQ(fx.frame(b), 1);
        fx.h.releaseAt(5, 5);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        ASSERT_TRUE(fx.h.tap(b));
        EXPECT_EQ(Tamsel::cur_page, Tamsel::GAMBLE_PAGE);
        ASSERT_TRUE(fx.gacha());
        EXPECT_EQ(fx.gacha()->subPageNum(), c.tab) << c.button;
    }
}

TEST(HomePage, FriendActionsForMembersAndTheGuest) {
    // A guest: the box each time, the page stays and its latch stays open.
    {
        HubFixture fx;
        fx.guest();
        fx.go(Tamsel::FRIEND_PAGE);
        fx.go(Tamsel::MAIN_PAGE);
        EXPECT_EQ(fx.frame(kContent), 15);
        for (const char* b : {"btn_friendMake", "btn_friendReg"}) {
            ASSERT_TRUE(fx.h.tap(std::string(kContent) + "." + b)) << fx.h.lastError();
            EXPECT_EQ(fx.lastBox(), "로그인 후 이용해 주세요.");
            EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
            EXPECT_TRUE(fx.home()->latchOpen());
            ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_close"));
        }
        // The banner does not ask: it opens the friend hub.
        ASSERT_TRUE(fx.h.tap("mainBanner"));
        EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    }
    // A member without friends: find (with the recommendations) and requests.
    for (auto [button, page] : {std::pair{"btn_friendMake", Tamsel::FRIEND_FIND_PAGE},
                                std::pair{"btn_friendReg", Tamsel::FRIEND_ALLOW_PAGE}}) {
        HubFixture fx;
        fx.member();
        fx.go(Tamsel::FRIEND_PAGE);
        fx.go(Tamsel::MAIN_PAGE);
        ASSERT_TRUE(fx.h.tap(std::string(kContent) + "." + button));
        EXPECT_EQ(Tamsel::cur_page, page);
        if (page == Tamsel::FRIEND_FIND_PAGE) {
            EXPECT_TRUE(fx.log.has("build 22 with 0/recom"));
        }
    }
    // Friends, one of them a best friend: frame 16 with its texts; the list and the inbox.
    for (auto [button, page] :
         {std::pair{"btn_friendShow", Tamsel::FRIEND_PAGE}, std::pair{"btn_present", Tamsel::FRIEND_NOTE_PAGE}}) {
        HubFixture fx;
        fx.member();
        Tamsel::friend_ar.push_back(std::make_shared<Friend>(101, 120, "하늘", 3, 2, 7, 30.7, 25.7, 15.7, 1, 1, 2, 0));
        Tamsel::friend_ar.push_back(std::make_shared<Friend>(102, 99, "바다", 1, 1, 3, 20.7, 25.7, 25.7, 1, 1, 0, 0));
        fx.go(Tamsel::FRIEND_PAGE);
        fx.go(Tamsel::MAIN_PAGE);
        EXPECT_EQ(fx.frame(kContent), 16);
        EXPECT_EQ(fx.text(std::string(kContent) + ".txt"), "하루 한번, 절친에게 공짜\n간식을 보낼 수 있어요.");
        ASSERT_TRUE(fx.h.tap(std::string(kContent) + "." + button));
        EXPECT_EQ(Tamsel::cur_page, page);
    }
}

TEST(HomePage, FriendsWithoutABestFriend) {
    HubFixture fx;
    fx.member();
    Tamsel::friend_ar.push_back(std::make_shared<Friend>(102, 99, "바다", 1, 1, 3, 20.7, 25.7, 25.7, 1, 1, 0, 0));
    fx.go(Tamsel::FRIEND_PAGE);
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.text("textBalloon_m._mc.txt"), "절친을 만들어봐!\n간식을 공짜로 보낼 수\n있어.");
}

TEST(HomePage, OnlyOneNavigationLeavesThePage) {
    HubFixture fx;
    fx.member();
    fx.go(Tamsel::MAIN_PAGE);
    auto page = fx.home();
    ASSERT_TRUE(fx.h.tap(std::string(kContent) + ".unit_0"));
    EXPECT_FALSE(page->latchOpen());
    // The old page is ended; whatever it still receives leaves nothing behind.
    EXPECT_EQ(page->page(), nullptr);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);
}

TEST(HomePage, TutorialFingerOnTheWordStudyTabOnly) {
    HubFixture fx;
    fx.member();
    Tamsel::isTutorial = true;
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.h.visibleOnScreen("content_m.finger_mc"));
    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    fx.h.frames(15);
    EXPECT_EQ(fx.home()->carousel()->position(), 1);
    EXPECT_FALSE(fx.h.visibleOnScreen("content_m.finger_mc"));
    ASSERT_TRUE(fx.h.tap("btn_leftMove"));
    fx.h.frames(15);
    EXPECT_TRUE(fx.h.visibleOnScreen("content_m.finger_mc"));

    HubFixture plain;
    plain.member();
    plain.go(Tamsel::MAIN_PAGE);
    EXPECT_FALSE(plain.h.exists("content_m.finger_mc"));
}

TEST(HomePage, CountersWithThousandsCommas) {
    HubFixture fx;
    fx.member(9999999);
    fx.doc->cookie->init();
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.text("main_page.coin_txt"), "9,999,999");
    EXPECT_EQ(fx.text("main_page.cookie_txt"), "0");
}

TEST(HomePage, InfoAndMenuButtons) {
    HubFixture fx;
    fx.member();
    fx.go(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.h.tap("main_page.btn_menu"));
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Opening);
    // Its close button slides in from beyond the stage: a finger reaches it once it is there.
    fx.h.frames(20);
    ASSERT_TRUE(fx.h.tap("sideMenu_m._mc.btn_close")) << fx.h.lastError();
    fx.h.frames(20);
    ASSERT_TRUE(fx.h.tap("main_page.btn_corvuInfo"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::SERVICE_INTRO_PAGE);
}

TEST(HomePage, WithoutAnyGenieThePageStillBuilds) {
    HubFixture fx;
    fx.member();
    Tamsel::genie_info->setGenies({});
    fx.go(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.home());
    EXPECT_FALSE(fx.h.exists("main_page.genie_mc"));
    ASSERT_TRUE(fx.h.tap("main_page.btn_menu"));
    fx.h.frames(25);
    EXPECT_EQ(fx.text("sideMenu_m._mc.genieName_txt"), "");
}

// ---- The login reward ----

TEST(LoginReward, AttendanceIconsComeEveryHalfSecond) {
    HubFixture fx;
    fx.member();
    hubtest::addLoginReward("2", 3, 4);
    fx.doc->changePage(Tamsel::MAIN_PAGE);  // the clock starts with the page
    auto present = fx.home()->popupPresent();
    ASSERT_TRUE(present && present->isOpen());
    EXPECT_EQ(present->popupID(), "311");
    // The first icon at once, the others 500 ms apart; the count climbs with them.
    EXPECT_EQ(present->shownIcons(), 1u);
    EXPECT_EQ(fx.text("popup_mc.txt"), "자두맛 도토리 (1개)");
    EXPECT_EQ(fx.nodeAs<platform::MovieClip>("popup_mc.icon_0._mc")->numChildren(), 1);
    EXPECT_EQ(fx.nodeAs<platform::MovieClip>("popup_mc.icon_1._mc")->numChildren(), 0);
    fx.h.advance(499);
    EXPECT_EQ(present->shownIcons(), 1u);
    fx.h.advance(1);
    EXPECT_EQ(present->shownIcons(), 2u);
    fx.h.advance(1000);
    EXPECT_EQ(present->shownIcons(), 4u);
    EXPECT_EQ(fx.text("popup_mc.txt"), "자두맛 도토리 (4개)");
    fx.h.advance(2000);
    EXPECT_EQ(present->shownIcons(), 4u);
    EXPECT_EQ(fx.plays("$snd_talk"), 4);
}

TEST(LoginReward, OkSpendsTheRewardAndStopsTheSteps) {
    HubFixture fx;
    fx.member();
    hubtest::addLoginReward("1", 1, 3);
    fx.go(Tamsel::MAIN_PAGE);
    ASSERT_EQ(fx.home()->popupPresent()->popupID(), "211");
    fx.h.advance(700);
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_ok")) << fx.h.lastError();
    EXPECT_FALSE(fx.home()->popupPresent()->isOpen());
    EXPECT_TRUE(Tamsel::loginItem_ar.empty());
    fx.h.advance(2000);
    EXPECT_EQ(fx.plays("$snd_talk"), 2);
    EXPECT_FALSE(fx.h.exists("popup_mc"));
    // The next home page shows no reward.
    fx.go(Tamsel::GAMBLE_PAGE);
    fx.go(Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.home()->popupPresent(), nullptr);
}

TEST(LoginReward, LeavingKeepsTheRewardForTheNextHomePage) {
    HubFixture fx;
    fx.member();
    Tamsel::isEffectSnd = false;
    hubtest::addLoginReward("2", 3, 4);
    fx.go(Tamsel::MAIN_PAGE);
    fx.go(Tamsel::GAMBLE_PAGE);
    // No step runs once the home page has ended, and no popup is left behind.
    fx.h.advance(3000);
    EXPECT_FALSE(fx.h.exists("popup_mc"));
    EXPECT_EQ(fx.plays("$snd_talk"), 0) << "effect sounds are off";
    fx.go(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.home()->popupPresent());
    EXPECT_TRUE(fx.home()->popupPresent()->isOpen());
}

TEST(LoginReward, WhatShowsNothing) {
    // Another kind, a skipped first reward (count 0), an item the tables do not know.
    struct Case {
        const char* kind;
        std::uint32_t item;
        std::int32_t num;
    };
    for (const Case c : {Case{"3", 1, 2}, Case{"1", 1, 0}, Case{"2", 99, 2}}) {
        HubFixture fx;
        fx.member();
        hubtest::addLoginReward(c.kind, c.item, c.num);
        hubtest::addLoginReward("1", 1, 2);  // a second reward is never shown
        fx.go(Tamsel::MAIN_PAGE);
        auto present = fx.home()->popupPresent();
        EXPECT_TRUE(!present || !present->isOpen()) << c.kind << " " << c.item << " " << c.num;
        EXPECT_FALSE(fx.h.exists("popup_mc"));
    }
}

TEST(LoginReward, MoreThanTheSlotsFillsThemAndShowsTheWholeCount) {
    HubFixture fx;
    fx.member();
    hubtest::addLoginReward("2", 1, 7);
    fx.go(Tamsel::MAIN_PAGE);
    fx.h.advance(5000);
    auto present = fx.home()->popupPresent();
    EXPECT_EQ(present->shownIcons(), 5u);
    EXPECT_EQ(fx.text("popup_mc.txt"), "딸기 머핀 (7개)");
}
