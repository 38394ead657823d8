// The side menu (opening and closing, the profile, the switches kept in the settings line,
// the entries, logout) and the contact page it leads to.
#include "HubFixture.h"

#include "hub/CsContactPage.h"
#include "platform/Credentials.h"

using hubtest::HubFixture;

namespace {

// Every test builds its own instance, logged in as a member and already on the home page, so the
// menu exists before the test's first line runs.
struct MenuFixture : HubFixture {
    MenuFixture() {
        member();
        go(Tamsel::MAIN_PAGE);
    }
    // An ASSERT in a helper returns from the helper alone. When the opening fails, the failure is
    // recorded but the calling test still runs on.
    void openMenu() {
        ASSERT_TRUE(h.tap("main_page.btn_menu")) << h.lastError();
        // 25 frames leave a margin: the first test below finds the menu still Opening after 10
        // frames and Open after 22.
        h.frames(25);
        ASSERT_EQ(menu()->state(), SideMenu::State::Open);
    }
    // The path ends in a dot so that a child's name can be appended directly.
    static constexpr const char* C = "sideMenu_m._mc.";
};

}  // namespace

TEST(SideMenu, OpensWithItsAnimationAndClosesToTheLayerOff) {
    MenuFixture fx;
    ASSERT_NE(fx.menu(), nullptr) << "made with the first home page";
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Hidden);
    ASSERT_TRUE(fx.h.tap("main_page.btn_menu"));
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Opening);
    EXPECT_TRUE(fx.menu()->buttonsOn()) << "the buttons work during the opening";
    // Together with the 12 frames below, this brackets the end of the opening between frame 11 and
    // frame 22 without fixing the exact one.
    fx.h.frames(10);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Opening);
    fx.h.frames(12);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Open);
    EXPECT_EQ(fx.menu()->menu()->currentFrame(), SideMenu::OPEN_FRAME);
    fx.h.frames(30);
    EXPECT_EQ(fx.menu()->menu()->currentFrame(), SideMenu::OPEN_FRAME) << "it rests there";

    // The dim takes the presses meant for the page below.
    EXPECT_FALSE(fx.h.tap("main_page.btn_corvuInfo"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);

    // Closing switches the buttons off at once, while opening leaves them on, so a second tap
    // during the closing animation has nothing to act on.
    ASSERT_TRUE(fx.h.tap(std::string(MenuFixture::C) + "btn_close"));
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Closing);
    EXPECT_FALSE(fx.menu()->buttonsOn());
    fx.h.frames(12);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Hidden);
    EXPECT_NE(fx.menu()->menu(), nullptr) << "the clip is kept for the next opening";
    EXPECT_TRUE(fx.h.tap("main_page.btn_corvuInfo"));
}

TEST(SideMenu, ShowsTheProfileSummary) {
    MenuFixture fx;
    Tamsel::item_info->item_ar.clear();  // the favourite snack is not owned
    auto leader = Tamsel::genie_info->getBossGenie();
    // The leader is at level 5, so levelEndExp(4) is the exact start of that level. This has to be
    // set before the opening, which fills in the profile.
    leader->exp = static_cast<std::uint32_t>(Genie::levelEndExp(leader->level - 1));  // 0 % into the level
    fx.openMenu();
    const std::string c = MenuFixture::C;
    EXPECT_EQ(fx.text(c + "studyLevelName_txt"), "Basic");
    EXPECT_EQ(fx.text(c + "id_txt"), "kid01");
    EXPECT_EQ(fx.text(c + "genieName_txt"), Genie_info::getGenieName(4));
    EXPECT_EQ(fx.text(c + "genieLevel_txt"), "5");
    EXPECT_EQ(fx.text(c + "genieLimitLevel_txt"), "/30");
    EXPECT_EQ(fx.frame(c + "exp_m"), 1);
    EXPECT_EQ(leader->curPerExp, 1u) << "a percent under 1 is stored as 1";
    // A star clip shows its value by its frame number, so the frame is compared directly with the
    // genie's points for that ability.
    EXPECT_EQ(fx.frame(c + "star_0"), static_cast<int>(Genie_info::getGeniePoint(4, "dex")));
    EXPECT_EQ(fx.frame(c + "star_1"), static_cast<int>(Genie_info::getGeniePoint(4, "mana")));
    EXPECT_EQ(fx.frame(c + "star_2"), static_cast<int>(Genie_info::getGeniePoint(4, "phy")));
    EXPECT_EQ(fx.text(c + "snackNum_txt"), "0");
    EXPECT_EQ(Tamsel::item_info->item_ar.size(), 1u) << "the snack gained a record with count 0";
    EXPECT_EQ(Tamsel::item_info->item_ar[0]->itemID, Genie_info::getLikeSnack(4));
    EXPECT_TRUE(fx.h.exists(c + "genie_mc"));
    EXPECT_TRUE(fx.h.visibleOnScreen(c + "btn_logout"));
    EXPECT_FALSE(fx.h.visibleOnScreen(c + "btn_login"));
    // Frame 10 is a switch at rest in the on position; the switch test below finds frame 5 for
    // off.
    EXPECT_EQ(fx.frame(c + "btn_bgm"), 10);
    EXPECT_EQ(fx.frame(c + "btn_effectSnd"), 10);
}

TEST(SideMenu, GuestSeesTheLoginButton) {
    // The plain fixture is used because MenuFixture would log a member in.
    HubFixture fx;
    fx.guest();
    fx.go(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.h.tap("main_page.btn_menu"));
    fx.h.frames(25);
    EXPECT_EQ(fx.text("sideMenu_m._mc.id_txt"), "ex");
    EXPECT_TRUE(fx.h.visibleOnScreen("sideMenu_m._mc.btn_login"));
    EXPECT_FALSE(fx.h.visibleOnScreen("sideMenu_m._mc.btn_logout"));
    ASSERT_TRUE(fx.h.tap("sideMenu_m._mc.btn_login"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Dropped);
}

TEST(SideMenu, SwitchesAreWrittenToTheSettingsLineAndDriveTheMusic) {
    MenuFixture fx;
    ASSERT_EQ(fx.settings().size(), 7u) << "a fresh line";
    // Entering the home page has already started the music once, so later plays are counted from
    // this baseline.
    const int bgmPlays = fx.plays("$snd_main_bgm");
    ASSERT_EQ(bgmPlays, 1);
    fx.openMenu();
    const std::string c = MenuFixture::C;

    ASSERT_TRUE(fx.h.tap(c + "btn_bgm"));
    EXPECT_FALSE(Tamsel::isBgmSnd);
    EXPECT_FALSE(fx.doc->isBgmPlaying);
    EXPECT_EQ(fx.settings()[3], "0");
    // The flag and the settings line change at the tap itself, but the switch's clip needs a few
    // frames to travel from 10 to 5.
    fx.h.frames(6);
    EXPECT_EQ(fx.frame(c + "btn_bgm"), 5);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Open) << "a switch does not close the menu";

    ASSERT_TRUE(fx.h.tap(c + "btn_bgm"));
    EXPECT_TRUE(Tamsel::isBgmSnd);
    EXPECT_EQ(fx.settings()[3], "1");
    EXPECT_EQ(fx.plays("$snd_main_bgm"), bgmPlays + 1);
    fx.h.frames(6);
    EXPECT_EQ(fx.frame(c + "btn_bgm"), 10);

    // The count is taken before the switch is tapped, so the comparison at the end covers both
    // taps: the one that turns the sounds off and the one on close.
    const int taps = fx.plays("$v_snd_tap");
    ASSERT_TRUE(fx.h.tap(c + "btn_effectSnd"));
    EXPECT_FALSE(Tamsel::isEffectSnd);
    EXPECT_EQ(fx.settings()[4], "0");
    EXPECT_EQ(fx.settings()[3], "1") << "only its own field changes";
    // Taps are silent now.
    ASSERT_TRUE(fx.h.tap(c + "btn_close"));
    EXPECT_EQ(fx.plays("$v_snd_tap"), taps);
}

TEST(SideMenu, EntriesLeaveWithoutTheClosingAnimation) {
    // The menu is opened over page "on", and "expect" is the page after the tap. Where the two are
    // equal, the entry must leave the page alone.
    struct Case {
        std::uint32_t on;
        const char* button;
        std::uint32_t expect;
    };
    const Case cases[] = {
        {Tamsel::MAIN_PAGE, "btn_home", Tamsel::MAIN_PAGE},
        {Tamsel::MAIN_PAGE, "btn_genieSet", Tamsel::CS_SELGENIE_PAGE},
        {Tamsel::MAIN_PAGE, "btn_cscenter", Tamsel::CS_CONTACTUS_PAGE},
        {Tamsel::GAMBLE_PAGE, "btn_home", Tamsel::MAIN_PAGE},
        {Tamsel::CS_SELGENIE_PAGE, "btn_genieSet", Tamsel::CS_SELGENIE_PAGE},
        {Tamsel::CS_CONTACTUS_PAGE, "btn_cscenter", Tamsel::CS_CONTACTUS_PAGE},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the page and the dropped menu of one case out of the
        // next.
        MenuFixture fx;
        fx.go(c.on);
        // The page object is kept because cur_page alone could not tell an untouched page from one
        // rebuilt under the same number.
        auto before = fx.doc->currentPage();
        // Opened by a direct call, since the path of the menu button differs from page to page.
        fx.menu()->open();
        fx.h.frames(25);
        ASSERT_TRUE(fx.h.tap(std::string(MenuFixture::C) + c.button)) << c.button << " " << fx.h.lastError();
        EXPECT_EQ(Tamsel::cur_page, c.expect) << c.button;
        if (c.on == c.expect) {
            EXPECT_EQ(fx.doc->currentPage(), before) << "no page change";
        }
        // No frame has run since the tap, so Dropped here means the closing animation was skipped.
        // Unlike Hidden, this state has no clip left.
        EXPECT_EQ(fx.menu()->state(), SideMenu::State::Dropped);
        EXPECT_FALSE(fx.h.exists("sideMenu_m"));
        // The next opening builds a new clip.
        fx.menu()->open();
        EXPECT_EQ(fx.menu()->state(), SideMenu::State::Opening);
    }
}

TEST(SideMenu, LogoutForgetsTheStoredLogin) {
    MenuFixture fx;
    {
        // Names and values are matched by position between the bars: uid gets kid01 and pass gets
        // the 64 letters.
        auto fm = std::make_shared<FileManage>();
        fm->saveSetFile("./", "set.dat", "uid|pass", "kid01|" + std::string(64, 'a'));
        fm->end();
    }
    // Both stores must hold the login beforehand, otherwise finding them empty after the logout
    // would prove nothing.
    ASSERT_EQ(fx.settings()[2], "kid01");
    ASSERT_TRUE(fx.h.credentials().get().has_value());
    Tamsel::pass = std::string(64, 'a');
    fx.openMenu();
    ASSERT_TRUE(fx.h.tap(std::string(MenuFixture::C) + "btn_logout"));
    EXPECT_TRUE(Tamsel::isLogout);
    EXPECT_EQ(Tamsel::uid, "");
    EXPECT_EQ(Tamsel::pass, "");
    const auto fields = fx.settings();
    EXPECT_EQ(fields[2], "");
    EXPECT_EQ(fields[5], "");
    EXPECT_EQ(fields[3], "1") << "the switches stay";
    EXPECT_FALSE(fx.h.credentials().get().has_value());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_FALSE(fx.h.exists("sideMenu_m"));
    EXPECT_TRUE(fx.h.net().requests().empty()) << "logging out sends nothing";
}

TEST(SideMenu, StaysOpenOverAPageChangeItDidNotMake) {
    MenuFixture fx;
    fx.openMenu();
    fx.go(Tamsel::GAMBLE_PAGE);
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Open);
    // Resets without an animation: the state is Hidden at once and the clip is kept, back on frame
    // 1.
    fx.menu()->initSideMenu();
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Hidden);
    EXPECT_EQ(fx.menu()->menu()->currentFrame(), 1);
}

TEST(SideMenu, ShowsTheLeaderChosenLater) {
    MenuFixture fx;
    fx.openMenu();
    ASSERT_TRUE(fx.h.tap(std::string(MenuFixture::C) + "btn_close"));
    fx.h.frames(12);
    // The menu was closed with its button, so its clip survives with the old leader's texts. The
    // texts are read right after open(), with no frame run, so open() itself must refresh them.
    Tamsel::genie_info->changeBoss(1);
    fx.menu()->open();
    EXPECT_EQ(fx.text(std::string(MenuFixture::C) + "genieName_txt"), Genie_info::getGenieName(6));
    EXPECT_EQ(fx.text(std::string(MenuFixture::C) + "genieLimitLevel_txt"), "/50");
}

// ---- Contact page ----

TEST(ContactPage, BackAndOkReturnToThePageBefore) {
    // From the gacha's side menu: back to the gacha on its first tab.
    {
        // The block ends this fixture before the second one is built.
        MenuFixture fx;
        fx.go(Tamsel::GAMBLE_PAGE);
        ASSERT_TRUE(fx.h.tap("gNb_mc.btn_menu")) << fx.h.lastError();
        fx.h.frames(25);
        ASSERT_TRUE(fx.h.tap(std::string(MenuFixture::C) + "btn_cscenter"));
        ASSERT_EQ(Tamsel::cur_page, Tamsel::CS_CONTACTUS_PAGE);
        EXPECT_EQ(fx.frame("csQna_page.gNb_mc"), 16);
        EXPECT_DOUBLE_EQ(fx.node("csQna_page")->y(), 83);
        const int taps = fx.plays("$v_snd_tap");
        ASSERT_TRUE(fx.h.tap("csQna_page.gNb_mc.btn_back"));
        EXPECT_EQ(fx.plays("$v_snd_tap"), taps + 1);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::GAMBLE_PAGE);
        EXPECT_EQ(fx.gacha()->subPageNum(), 0u);
    }
    // From the home page, by OK: the sound at the press only, then home on its first tab.
    {
        MenuFixture fx;
        fx.go(Tamsel::CS_CONTACTUS_PAGE);
        auto page = fx.current<CsContactPage>();
        ASSERT_TRUE(page);
        auto ok = fx.node("csQna_page.btn_ok");
        // The bounds are taken without a reference clip and used as the press coordinates, with
        // half the width and height added to hit the middle.
        const auto r = ok->getBounds(nullptr);
        const int taps = fx.plays("$v_snd_tap");
        // Pressing and sliding off leaves the button up and the page open.
        fx.h.pressAt(r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_EQ(fx.frame("csQna_page.btn_ok"), 2);
        EXPECT_EQ(fx.plays("$v_snd_tap"), taps + 1);
        // This point lies off the button, which returns from frame 2 (pressed) to frame 1 (up).
        // The release there must not count as a tap.
        fx.h.moveTo(20, 300);
        EXPECT_EQ(fx.frame("csQna_page.btn_ok"), 1);
        fx.h.releaseAt(20, 300);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::CS_CONTACTUS_PAGE);
        ASSERT_TRUE(fx.h.tap("csQna_page.btn_ok"));
        // The abandoned press gave one sound and this tap's press the second; a sound on release
        // as well would make three.
        EXPECT_EQ(fx.plays("$v_snd_tap"), taps + 2) << "one more press, no sound at the tap";
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_EQ(fx.home()->carousel() != nullptr, true);
        EXPECT_FALSE(page->latchOpen());
        EXPECT_EQ(fx.frame("main_page.content_m"), 1);
    }
}

TEST(ContactPage, MenuButtonOpensTheSideMenu) {
    MenuFixture fx;
    fx.go(Tamsel::CS_CONTACTUS_PAGE);
    ASSERT_TRUE(fx.h.tap("csQna_page.gNb_mc.btn_menu"));
    // Checked before any frame runs, so the tap itself starts the opening.
    EXPECT_EQ(fx.menu()->state(), SideMenu::State::Opening);
}
