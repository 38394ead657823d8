// Over real HTTP, as a new child would: the first start, the introduction, consent, the
// genie choice, the registration form, the login with its notice, and the home page; and an
// account without a genie chooses one and is signed in again by itself.
#include <gtest/gtest.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "platform/Digest.h"
#include "platform/Utf8.h"
#include "shell/AlertPopup.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::ServiceProcess;

namespace {
std::string openBoxText() {
    for (auto it = AlertPopup::alertPopup_ar().rbegin(); it != AlertPopup::alertPopup_ar().rend(); ++it)
        if (*it && (*it)->isOpen()) return (*it)->str();
    return "";
}

// Korean typed through the IME: each syllable composed, then committed.
void typeKorean(E2eApp& app, const std::string& path, const std::u32string& syllables) {
    ASSERT_TRUE(app.h.type(path, ""));
    for (char32_t s : syllables) {
        const std::string u = platform::utf8::encode(s);
        app.h.compose(u);
        app.h.stage().textInput(u);
    }
}

void settle(E2eApp& app) {
    app.h.idle();
    app.h.advance(300);
}

// From the notice page, its own close button leads home.
void closeNotice(E2eApp& app) {
    if (Tamsel::cur_page == Tamsel::NOTICEEVENT_PAGE) {
        settle(app);
        ASSERT_TRUE(app.h.tap("popupLayer_mc.popupBtn_0")) << app.h.lastError();
    }
}
}  // namespace

TEST(FirstRunE2e, ANewChildRegistersAndReachesTheHomePage) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.base());
    ASSERT_TRUE(app.waitForPage(Tamsel::SERVICE_INTRO_PAGE));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.h.tap("serviceIntro"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);

    ASSERT_TRUE(app.h.tap("loginPage.regMem_btn"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_AGREE_PAGE);
    ASSERT_TRUE(app.h.tap("memberAgree.a_chk"));
    ASSERT_TRUE(app.h.tap("memberAgree.b_chk"));
    ASSERT_TRUE(app.h.tap("memberAgree.memberReg_btn"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
    ASSERT_TRUE(app.h.tap("selGenie.btn_genie_2"));
    ASSERT_TRUE(app.h.tap("selGenie.btn_face_3"));
    ASSERT_TRUE(app.h.tap("selGenie.btn_memberReg"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_REG_PAGE);

    ASSERT_TRUE(app.h.type("memberReg.id_txt", "haru7"));
    ASSERT_TRUE(app.h.type("memberReg.pass1_txt", "sky2026"));
    ASSERT_TRUE(app.h.type("memberReg.pass2_txt", "sky2026"));
    typeKorean(app, "memberReg.name_txt", U"이하루");
    typeKorean(app, "memberReg.nick_txt", U"하루지니");
    ASSERT_TRUE(app.h.type("memberReg.phone2_txt", "1234"));
    ASSERT_TRUE(app.h.type("memberReg.phone3_txt", "5678"));
    ASSERT_TRUE(app.h.tap("memberReg.chkid_btn"));
    settle(app);
    EXPECT_EQ(openBoxText(), "사용할 수 있는 아이디입니다.");
    ASSERT_TRUE(app.h.tap("btn_close"));
    ASSERT_TRUE(app.h.tap("memberReg.chknick_btn"));
    settle(app);
    ASSERT_TRUE(app.h.tap("btn_close"));
    ASSERT_TRUE(app.h.tap("memberReg.memberReg_btn"));
    settle(app);
    EXPECT_EQ(openBoxText(), "회원 가입 되었습니다. 로그인해주세요.");
    ASSERT_TRUE(app.h.tap("btn_ok"));

    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    ASSERT_TRUE(app.h.tap("loginPage.save_chk"));
    ASSERT_TRUE(app.h.type("loginPage.id_txt", "haru7"));
    ASSERT_TRUE(app.h.type("loginPage.pass_txt", "sky2026"));
    ASSERT_TRUE(app.h.tap("loginPage.login_btn"));
    settle(app);
    closeNotice(app);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << app.h.dump();
    // The chosen genie leads, and the device keeps the login for the next start.
    ASSERT_TRUE(Tamsel::genie_info->getBossGenie());
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->basicFace, 3u);
    EXPECT_EQ(app.h.runtime().credentials().get(), platform::sha256Hex("sky2026"));
}

TEST(FirstRunE2e, AnAccountWithoutAGenieChoosesOneAndIsSignedInAgain) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.base());
    ASSERT_TRUE(app.waitForPage(Tamsel::SERVICE_INTRO_PAGE));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.h.tap("serviceIntro"));
    ASSERT_TRUE(app.signIn("nogenie", "nogenie1234", false));
    settle(app);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
    ASSERT_TRUE(app.h.tap("selGenie.btn_genie_1"));
    ASSERT_TRUE(app.h.tap("selGenie.btn_face_2"));
    ASSERT_TRUE(app.h.tap("selGenie.btn_memberReg"));
    settle(app);
    // Saved: OK, then the login page signs in again with what it holds.
    EXPECT_FALSE(openBoxText().empty());
    ASSERT_TRUE(app.h.tap("btn_ok"));
    EXPECT_NE(app.h.text("loginPage.pass_txt").value_or(""), Tamsel::pass);  // never the digest itself
    settle(app);
    closeNotice(app);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << "page " << Tamsel::cur_page << "\n" << app.h.dump();
    ASSERT_TRUE(Tamsel::genie_info->getBossGenie());
}
