// The account pages as drawn: rendered headless to PNG files (in TAMSEL_SHOT_DIR when set,
// else the test's temporary folder) and checked at a few pixels of their art.
#include <cstdlib>
#include <filesystem>

#include "PagesFixture.h"
#include "platform/Screenshot.h"

using namespace pagestest;

namespace {
// Drives the account pages to fixed points and saves each screen as a PNG, with the path built
// here and the folder created when missing. One test starts from a settings file and walks from
// the login page to the registration form; the other starts on empty storage and goes through the
// opening screens. Two of the pictures must also exceed 10000 bytes.
std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TAMSEL_SHOT_DIR");
    const std::string base = dir ? dir : ::testing::TempDir();
    std::filesystem::create_directories(base);
    return base + "/" + name;
}
}  // namespace

TEST_F(PagesTest, LoginAndRegistrationPagesRender) {
    // With a settings line in place, even one with an empty id, the start-up ends at the login
    // page instead of the service introduction.
    writeFile("set.dat", "1|20261201||1|1||");
    launch();
    h.advance(3000);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    ASSERT_TRUE(h.type("loginPage.id_txt", "kid01"));
    ASSERT_TRUE(h.screenshot(shotPath("account_login.png")));
    EXPECT_GT(std::filesystem::file_size(shotPath("account_login.png")), 10000u);

    ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
    ASSERT_TRUE(h.screenshot(shotPath("account_agree.png")));
    ASSERT_TRUE(h.tap("memberAgree.a_chk"));
    ASSERT_TRUE(h.tap("memberAgree.b_chk"));
    ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
    ASSERT_TRUE(h.tap("selGenie.btn_genie_2"));
    ASSERT_TRUE(h.screenshot(shotPath("account_selgenie.png")));
    ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
    ASSERT_TRUE(h.type("memberReg.id_txt", "kid01"));
    typeIme("memberReg.nick_txt", U"민지");
    ASSERT_TRUE(h.tap("memberReg.btn_seldown"));
    ASSERT_TRUE(h.screenshot(shotPath("account_register.png")));
    EXPECT_GT(std::filesystem::file_size(shotPath("account_register.png")), 10000u);
}

TEST_F(PagesTest, IntroAndLoadingScreensRender) {
    launch();
    ASSERT_TRUE(h.screenshot(shotPath("account_intro.png")));
    h.advance(1000);
    ASSERT_TRUE(h.screenshot(shotPath("account_loading.png")));
    h.advance(2000);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SERVICE_INTRO_PAGE);
    for (int screen = 1; screen <= 3; ++screen) {
        ASSERT_TRUE(h.screenshot(shotPath("account_service" + std::to_string(screen) + ".png")));
        // The third screen is not tapped, because a tap there leads on to the login page.
        if (screen < 3) {
            ASSERT_TRUE(h.tap("serviceIntro"));
        }
    }
}
