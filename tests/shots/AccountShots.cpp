// The account pages as drawn: start-up, introduction, login, consent, genie choice and
// registration, rendered headless as a child walks through them.
#include "PagesFixture.h"
#include "Shots.h"

using namespace pagestest;

namespace {
// Puts shots::path behind one local name; both tests build their PNG paths through it.
std::string shotPath(const std::string& name) { return shots::path(name); }
}  // namespace

TEST_F(PagesTest, LoginAndRegistrationPages) {
    // Written before launch() because start-up depends on it: with this file the run reaches the
    // login page, while the test below writes none and lands on the service introduction.
    writeFile("set.dat", "1|20261201||1|1||");
    launch();
    h.advance(3000);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    ASSERT_TRUE(h.type("loginPage.id_txt", "kid01"));
    ASSERT_TRUE(h.screenshot(shotPath("account_login.png")));

    // Each tap from here opens the page that the next clip names belong to, so the taps cannot be
    // reordered. ASSERT ends the walk at the first one that fails.
    ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
    ASSERT_TRUE(h.screenshot(shotPath("account_agree.png")));
    ASSERT_TRUE(h.tap("memberAgree.a_chk"));
    ASSERT_TRUE(h.tap("memberAgree.b_chk"));
    ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
    ASSERT_TRUE(h.tap("selGenie.btn_genie_2"));
    ASSERT_TRUE(h.screenshot(shotPath("account_selgenie.png")));
    ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
    ASSERT_TRUE(h.type("memberReg.id_txt", "kid01"));
    // The Hangul nickname goes in through typeIme as UTF-32 text, while the plain ASCII id above
    // uses h.type.
    typeIme("memberReg.nick_txt", U"민지");
    ASSERT_TRUE(h.tap("memberReg.btn_seldown"));
    ASSERT_TRUE(h.screenshot(shotPath("account_register.png")));
}

TEST_F(PagesTest, IntroAndLoadingScreens) {
    launch();
    ASSERT_TRUE(h.screenshot(shotPath("account_intro.png")));
    h.advance(1000);
    ASSERT_TRUE(h.screenshot(shotPath("account_loading.png")));
    h.advance(2000);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SERVICE_INTRO_PAGE);
    for (int screen = 1; screen <= 3; ++screen) {
        ASSERT_TRUE(h.screenshot(shotPath("account_service" + std::to_string(screen) + ".png")));
        // Three screens need only two taps; the last one is left standing.
        if (screen < 3) {
            ASSERT_TRUE(h.tap("serviceIntro"));
        }
    }
}
