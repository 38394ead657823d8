// Pictures of the hub's screens and the popup states a child reaches on them: home and its
// tabs, side menu, gacha and its draws, genie settings, login reward, contact page.
#include "hub/HubFixture.h"
#include "Shots.h"

#include "account/Friend.h"

using hubtest::HubFixture;

namespace {

// A free function because the test below is a plain TEST that holds its fixture as a local. A
// failed picture is reported without stopping the walk.
std::string shot(HubFixture& fx, const std::string& name) {
    const auto path = shots::path("hub_" + name + ".png");
    EXPECT_TRUE(fx.h.screenshot(path)) << path;
    return path;
}

}  // namespace

TEST(HubScreens, RenderEachScreen) {
    // One fixture serves the whole walk, so coins, items and open popups carry over from step to
    // step; that is why popups are closed before moving on.
    HubFixture fx;
    fx.member(123450);
    Tamsel::item_info->plusItem(18, 3);
    Tamsel::item_info->plusItem(12, 2);
    Tamsel::isTutorial = true;
    fx.go(Tamsel::MAIN_PAGE);
    fx.h.frames(10);
    shot(fx, "home");

    ASSERT_TRUE(fx.h.tap("btn_rightMove"));
    // Four frames catch the page in mid-turn; ten more let it come to rest.
    fx.h.frames(4);
    shot(fx, "home_turning");
    fx.h.frames(10);
    shot(fx, "home_valley");

    // The detour matters: coming home from the gacha page gives the home picture its gacha tab.
    fx.go(Tamsel::GAMBLE_PAGE);
    fx.go(Tamsel::MAIN_PAGE);
    fx.h.frames(10);
    shot(fx, "home_gacha");

    ASSERT_TRUE(fx.h.tap("main_page.btn_menu"));
    fx.h.frames(25);
    shot(fx, "side_menu");
    ASSERT_TRUE(fx.h.tap("sideMenu_m._mc.btn_close"));
    fx.h.frames(15);

    fx.go(Tamsel::GAMBLE_PAGE);
    fx.h.frames(5);
    shot(fx, "gacha");
    // The reply must be registered before btn_start is tapped, since that tap sends the request.
    // It grants eight of snack 1 and two of snack 6, ten in all.
    fx.h.net()
        .on("/app/t9d/gacha.html")
        .reply(200,
               "<data><RS>true</RS><SNACK><SNACKID>1</SNACKID><SNACKNUM>8</SNACKNUM></SNACK>"
               "<SNACK><SNACKID>6</SNACKID><SNACKNUM>2</SNACKNUM></SNACK></data>");
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_start"));
    // The pictures follow the draw's clock: 1500 ms in, about 4100 ms in, then 1500 ms later for
    // the result.
    fx.h.advance(1500);
    shot(fx, "gacha_drawing");
    fx.h.advance(2600);
    fx.h.frames(8);
    shot(fx, "gacha_reveal");
    fx.h.advance(1500);
    shot(fx, "gacha_result");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_genie"));
    shot(fx, "gacha_genie");

    fx.go(Tamsel::CS_SELGENIE_PAGE);
    fx.h.frames(5);
    shot(fx, "genie_settings");
    ASSERT_TRUE(fx.h.tap("csSelGenie_page.itemLv5_m"));
    shot(fx, "genie_item_question");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));

    // Coins are set afresh, so the genie draw does not depend on what the earlier draw left.
    Tamsel::setCoin(70000);
    // The same address now answers with a genie, and btn_genie must be tapped before btn_start to
    // choose that kind of draw.
    fx.h.net().on("/app/t9d/gacha.html").reply(200, "<data><RS>true</RS><GENIEID>3</GENIEID></data>");
    fx.go(Tamsel::GAMBLE_PAGE);
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_genie"));
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_start"));
    fx.h.advance(5200);
    shot(fx, "gacha_genie_result");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));

    // Added before home is opened, because the reward popup comes up on arriving there.
    hubtest::addLoginReward("2", 6, 3);
    fx.go(Tamsel::MAIN_PAGE);
    fx.h.advance(1200);
    shot(fx, "login_reward");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_ok"));

    fx.go(Tamsel::CS_CONTACTUS_PAGE);
    fx.h.frames(5);
    shot(fx, "contact");
}
