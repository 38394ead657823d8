// The login page: the form and its checks, remember-login, the member login and its
// failures, the guest entry with its retries, the genie road with the login again, and one
// request at a time.
#include "PagesFixture.h"
#include "account/Cookie.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "account/SelGenie.h"

using namespace pagestest;

namespace {
// Tests stage the accounts, the reply and the fake network, then drive the page by taps and by the
// harness clock. toLoginPage() has to run before typeLogin(), because the boxes must exist to be
// typed into.
struct LoginPageTest : PagesTest {
    // The app at the login page (not a first run, nothing stored).
    void toLoginPage() {
        // The third field is the remembered id. Left empty, it makes the start stop at the login
        // page; with kid01 there and a stored digest the app would sign in by itself.
        writeFile("set.dat", "1|20261201||1|1||");
        launch();
        h.advance(3000);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    }
    // Returns void because the ASSERT macros leave a function with a bare return. A failure in
    // here ends the helper, not the test that called it.
    void typeLogin(const std::string& id, const std::string& pw) {
        ASSERT_TRUE(h.type("loginPage.id_txt", id));
        ASSERT_TRUE(h.type("loginPage.pass_txt", pw));
    }
    // A member without a genie signs in through the form and lands on the genie choice.
    void signInToTheGenieChoice() {
        // Needs accounts["kid01"] with pw1234 and hasGenie false, then serveLogins() and
        // toLoginPage(). The missing genie is what turns this login to the genie choice instead of
        // home.
        typeLogin("kid01", "pw1234");
        ASSERT_TRUE(h.tap("loginPage.login_btn"));
        settle();
        ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
    }
    // With both defaults the guest gets no packs and no notices, so the entry leads straight home.
    // Mind the order: files is the first parameter, though the notices come first in the reply.
    std::string guestReply(const std::string& files = "<FILE_VERSION/>",
                           const std::string& notices = "<NOTICE_LIST/>") {
        return "<data><LOGIN>true</LOGIN>" + notices + files + "</data>";
    }
};
}  // namespace

// Follows the hints through focus: a hint goes when its box is tapped and returns when the box is
// left empty.
TEST_F(LoginPageTest, TheFormStartsEmptyWithHintsAndRemembersNothing) {
    toLoginPage();
    EXPECT_EQ(textOf("loginPage.id_txt"), "");
    EXPECT_EQ(textOf("loginPage.pass_txt"), "");
    EXPECT_TRUE(h.visibleOnScreen("loginPage.idtxt_m"));
    EXPECT_TRUE(h.visibleOnScreen("loginPage.pwtxt_m"));
    // Frame 1 is the unticked box, frame 2 the ticked one.
    EXPECT_EQ(frameOf("loginPage.save_chk"), 1);
    // The hint lets the tap through to the field below it, and goes.
    ASSERT_TRUE(h.tap("loginPage.id_txt")) << h.lastError();
    EXPECT_EQ(h.stage().focus(), h.find("loginPage.id_txt"));
    EXPECT_FALSE(h.visibleOnScreen("loginPage.idtxt_m"));
    // Leaving the id box empty shows its hint again.
    ASSERT_TRUE(h.tap("loginPage.pass_txt")) << h.lastError();
    EXPECT_TRUE(h.visibleOnScreen("loginPage.idtxt_m"));
    // The password box is still empty here, so it is the focus and not the content that hides its
    // hint.
    EXPECT_FALSE(h.visibleOnScreen("loginPage.pwtxt_m"));
    // The password shows as marks.
    h.stage().textInput("abc");
    EXPECT_EQ(*h.text("loginPage.pass_txt"), "***");
}

TEST_F(LoginPageTest, AnEmptyBoxShowsThePromptAndSendsNothing) {
    toLoginPage();
    // Both boxes empty, then one of them: a single empty box is enough to stop the login.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"kid01", ""}, {"", "pw1234"}};
    for (const auto& [id, pw] : cases) {
        // setText replaces what the box held, so the third case really clears the kid01 left by
        // the second.
        h.find<platform::TextField>("loginPage.id_txt")->setText(id);
        h.find<platform::TextField>("loginPage.pass_txt")->setText(pw);
        ASSERT_TRUE(h.tap("loginPage.login_btn"));
        EXPECT_EQ(boxText(), "아이디와 비밀번호를 입력해주세요. ");
        ASSERT_TRUE(closeBox());
    }
    // Counted once after the loop, so it covers the three cases together.
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 0u);
    // Blanks count as filled.
    serveLogins();
    // No account matches this id. The test asks whether a request goes out, not whether the login
    // succeeds.
    h.find<platform::TextField>("loginPage.id_txt")->setText("  ");
    h.find<platform::TextField>("loginPage.pass_txt")->setText("x");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 1u);
}

// Covers the whole round: tick, login by hand, id and digest written, then a new start that signs
// in from what was stored.
TEST_F(LoginPageTest, RememberedLoginIsStoredAndTheNextStartSignsInByItself) {
    accounts["kid01"] = Account{"pw1234"};
    serveLogins();
    toLoginPage();
    ASSERT_TRUE(h.tap("loginPage.save_chk"));
    EXPECT_EQ(frameOf("loginPage.save_chk"), 2);
    EXPECT_TRUE(LoginPage::isSaveLogin);
    typeLogin("kid01", "pw1234");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_FALSE(Tamsel::isLogout);
    EXPECT_EQ(Tamsel::pass, hex("pw1234")) << "only the digest is held";
    // Compared with the line written by toLoginPage(), just the third field has changed, from
    // empty to kid01.
    EXPECT_EQ(readFile("set.dat"), "1|20261201|kid01|1|1||");
    EXPECT_EQ(storedDigest(), hex("pw1234"));
    relaunch();
    h.advance(1000);
    settle();
    // One login by hand before the restart and one by the app itself after it, with no tap in
    // between.
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 2u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

// The tick and the stored login are separate things: ticking changes the setting for the run,
// while the id is written when the server accepts the login.
TEST_F(LoginPageTest, RememberLoginStaysOnForTheRunButARefusalStoresNothing) {
    accounts["kid01"] = Account{"pw1234"};
    serveLogins();
    toLoginPage();
    ASSERT_TRUE(h.tap("loginPage.save_chk"));
    typeLogin("kid01", "wrong!");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    EXPECT_EQ(boxText(), "아이디 또는 비밀번호가 맞지 않습니다.");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(readFile("set.dat"), "1|20261201||1|1||");
    ASSERT_TRUE(closeBox());
    // A fresh login page in the same run shows the box still ticked.
    doc->changePage(Tamsel::LOGIN_PAGE);
    // The tap set LoginPage::isSaveLogin, which belongs to the class and not to one page, so
    // replacing the page does not clear it.
    EXPECT_EQ(frameOf("loginPage.save_chk"), 2);
}

// The settings are one line with fields parted by a bar. Stored as it is, kid|01 would give
// 1|20261201|kid|01|1|1|| and push the later fields one place on; a newline would cut the line in
// two. The login itself must still work.
TEST_F(LoginPageTest, AnIdThatWouldBreakTheSettingsLineIsNeverStored) {
    for (const char* id : {"kid|01", "kid\n01"}) {
        accounts[id] = Account{"pw1234"};
    }
    serveLogins();
    toLoginPage();
    // Ticked once for both ids, since the setting outlives the page. Another tap in the loop would
    // turn it off again.
    ASSERT_TRUE(h.tap("loginPage.save_chk"));
    for (const char* id : {"kid|01", "kid\n01"}) {
        // The first pass ends on the home page, so the second needs a login page of its own.
        doc->changePage(Tamsel::LOGIN_PAGE);
        h.find<platform::TextField>("loginPage.id_txt")->setText(id);
        h.find<platform::TextField>("loginPage.pass_txt")->setText("pw1234");
        ASSERT_TRUE(h.tap("loginPage.login_btn"));
        settle();
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_EQ(readFile("set.dat"), "1|20261201||1|1||");
        // The digest is left out together with the id, so no half of a login stays behind.
        EXPECT_EQ(storedDigest(), "");
    }
}

// Two kinds of failure: a newer version or a transport error keeps the form on screen, while a
// failed key check replaces the page after OK.
TEST_F(LoginPageTest, MemberLoginFailuresShowTheirBoxesAndKeepTheForm) {
    accounts["kid01"] = Account{"pw1234"};
    serveLogins();
    toLoginPage();
    struct Case {
        // Version named in the server's reply. The app is at 0.0.14, so 0.0.20 brings the update
        // box and 0.0.14 passes.
        const char* version;
        bool failTransport;
        const char* box;
    };
    const Case cases[] = {{"0.0.20", false, "새로운 버전의 앱이 나왔습니다. 업데이트해 주세요."},
                          {"0.0.14", true, "통신 오류입니다. 다시 시도해 주세요."}};
    for (const auto& c : cases) {
        reply.version = c.version;
        // Four failures, one for the first send and three for the resends; the guest test below
        // counts the same four posts for one failed try.
        if (c.failTransport) h.net().on(Tamsel::LOGIN_URL).fail("x").fail("x").fail("x").fail("x");
        typeLogin("kid01", "pw1234");
        ASSERT_TRUE(h.tap("loginPage.login_btn"));
        settle();
        EXPECT_EQ(boxText(), c.box);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
        EXPECT_TRUE(h.exists("loginPage.login_btn"));
        ASSERT_TRUE(closeBox());
        // Emptied by hand because the form stays after these failures, and the next typeLogin()
        // should start from empty boxes.
        h.find<platform::TextField>("loginPage.id_txt")->setText("");
        h.find<platform::TextField>("loginPage.pass_txt")->setText("");
    }
    // The key failure: OK gives a fresh login page.
    h.net().clearRules();
    reply.version = "0.0.14";
    // The server accepts the login but hands back a key that was not made for kid01, so the
    // failure comes from the app's own check of the reply.
    reply.userKey = hex("nobody");
    serveLogins();
    typeLogin("kid01", "pw1234");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    EXPECT_EQ(boxText(), "로그인 검증 실패 관리자에게 문의해 주세요.");
    EXPECT_TRUE(Tamsel::isLogout);
    ASSERT_TRUE(okBox());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    // Both the current and the previous page are the login page: it was left and opened anew,
    // which is also why the id box is empty.
    EXPECT_EQ(Tamsel::before_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(textOf("loginPage.id_txt"), "");
}

// While a member login is out, a second login tap, the guest entry and the registration button
// must do nothing.
TEST_F(LoginPageTest, OneRequestAtATime) {
    accounts["kid01"] = Account{"pw1234"};
    serveLogins();
    // Holds the reply back for 500 ms, so the four taps below fall while the first request is
    // still open.
    h.net().on(Tamsel::LOGIN_URL).respond([&](const platform::FakeRequest& r) {
        MemberReply ok = reply;
        return ok200(ok.xml(r.field("uid")), 500);
    });
    h.net().on(Tamsel::LOGIN_TRIAL_URL).reply(200, guestReply());
    toLoginPage();
    typeLogin("kid01", "pw1234");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    ASSERT_TRUE(h.tap("loginPage.exLogin_btn"));
    ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(Tamsel::uid, "kid01") << "the guest profile was not set up over the member's login";
    // Passes the 500 ms delay, so the counts below are taken after the member's reply has come in.
    h.advance(600);
    settle();
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 1u);
    EXPECT_EQ(posts(Tamsel::LOGIN_TRIAL_URL), 0u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

TEST_F(LoginPageTest, APageEndedWhileItsRequestIsOutIgnoresTheLateReply) {
    h.net().on(Tamsel::LOGIN_URL).respond([&](const platform::FakeRequest& r) {
        // The 800 ms delay leaves time to change the page before the reply arrives.
        return ok200(reply.xml(r.field("uid")), 800);
    });
    toLoginPage();
    typeLogin("kid01", "pw1234");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    doc->changePage(Tamsel::MAIN_PAGE);
    // This one build comes from changePage(). A late reply that still led home would make it two.
    EXPECT_EQ(homeBuilds, 1);
    h.advance(2000);
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(homeBuilds, 1) << "the late reply led nowhere";
    EXPECT_EQ(openBoxes(), 0u);
    EXPECT_TRUE(Tamsel::genie_info->genie_ar.empty()) << "and was not read";
}

// The guest profile is set by the app, not by the server: the reply carries just the login result,
// notices and packs.
TEST_F(LoginPageTest, GuestEntrySetsTheFixedProfileAndPutsPacksAtTheirLevel) {
    toLoginPage();
    h.net()
        .on(Tamsel::LOGIN_TRIAL_URL)
        .reply(200,
               guestReply("<FILE_VERSION>"
                          "<FILE><LEVEL>2</LEVEL><FILENAME>c.dat</FILENAME><VERSION>1</VERSION></FILE>"
                          "<FILE><LEVEL>0</LEVEL><FILENAME>a.dat</FILENAME><VERSION>4</VERSION></FILE>"
                          "<FILE><LEVEL>4294967295</LEVEL><FILENAME>z.dat</FILENAME><VERSION>1</VERSION></FILE>"
                          "<FILE><LEVEL>1</LEVEL><FILENAME>b.dat</FILENAME><VERSION>2</VERSION></FILE>"
                          "</FILE_VERSION>"));
    ASSERT_TRUE(h.tap("loginPage.exLogin_btn"));
    settle();
    ASSERT_EQ(posts(Tamsel::LOGIN_TRIAL_URL), 1u);
    const auto req = lastPost(Tamsel::LOGIN_TRIAL_URL);
    // The version is the single field sent; a guest has no id or password to give.
    ASSERT_EQ(req.form.size(), 1u);
    EXPECT_EQ(req.field("version"), "0.0.14");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::uIdx, 0u);
    EXPECT_EQ(Tamsel::uid, "ex");
    EXPECT_TRUE(Tamsel::isLogout) << "a guest is no member";
    auto boss = Tamsel::genie_info->getBossGenie();
    ASSERT_TRUE(boss);
    EXPECT_EQ(Tamsel::genie_info->genie_ar.size(), 1u);
    EXPECT_EQ(boss->charID, 1u);
    EXPECT_EQ(boss->basicFace, 1u);
    EXPECT_DOUBLE_EQ(boss->mana, 25.7);
    EXPECT_DOUBLE_EQ(boss->dex, 20.7);
    ASSERT_EQ(Tamsel::item_info->item_ar.size(), 1u);
    EXPECT_EQ(Tamsel::item_info->item_ar[0]->itemID, 1u);
    EXPECT_EQ(Tamsel::item_info->item_ar[0]->itemNum(), 10);
    EXPECT_TRUE(Tamsel::friend_ar.empty());
    EXPECT_EQ(Tamsel::getCoin(), 0);
    EXPECT_EQ(doc->cookie->getCookie(), 0);
    // Level and unit lead each string. The guest has unit 1 of levels 1 to 3 on record, and unit 2
    // of the same level follows with zeros.
    EXPECT_EQ(doc->jindo->getTodayVoca(-1),
              (std::vector<std::string>{"1|1|0|1|3", "1|2|0|0|0", "2|1|0|1|3", "2|2|0|0|0", "3|1|0|1|3", "3|2|0|0|0"}));
    // The packs arrive in the order 2, 0, 4294967295, 1 and land at the index of their level. The
    // huge level, the largest 32-bit unsigned value, must be dropped: it is no usable index, and
    // growing the list to reach it would exhaust memory.
    ASSERT_EQ(Tamsel::fileVersion_ar.size(), 3u);
    EXPECT_EQ(Tamsel::fileVersion_ar[0].filename, "a.dat");
    EXPECT_EQ(Tamsel::fileVersion_ar[1].filename, "b.dat");
    EXPECT_EQ(Tamsel::fileVersion_ar[2].filename, "c.dat");
}

TEST_F(LoginPageTest, AFailedGuestEntryAsksAgainUntilItGetsThrough) {
    toLoginPage();
    auto& rule = h.net().on(Tamsel::LOGIN_TRIAL_URL);
    // Eight failures make two full tries of four posts. The ninth post, the first of the third
    // try, meets the reply queued below.
    for (int i = 0; i < 8; ++i) rule.fail("offline");
    rule.reply(
        200,
        guestReply(
            "<FILE_VERSION/>",
            "<NOTICE_LIST><NOTICE_POPUP><TITLE>t</TITLE><IMAGE></IMAGE><LINK></LINK></NOTICE_POPUP></NOTICE_LIST>"));
    ASSERT_TRUE(h.tap("loginPage.exLogin_btn"));
    settle();
    EXPECT_EQ(boxText(), "로그인 오류입니다. 다시 시도하겠습니다.");
    EXPECT_EQ(posts(Tamsel::LOGIN_TRIAL_URL), 4u);
    // Something changed the profile meanwhile: the retry sets it up anew.
    Tamsel::uid = "someone";
    ASSERT_TRUE(okBox());
    // Checked before settle(), so the profile is set as soon as OK is pressed and does not wait
    // for the reply.
    EXPECT_EQ(Tamsel::uid, "ex");
    settle();
    EXPECT_EQ(boxText(), "로그인 오류입니다. 다시 시도하겠습니다.");
    EXPECT_EQ(posts(Tamsel::LOGIN_TRIAL_URL), 8u);
    ASSERT_TRUE(okBox());
    settle();
    EXPECT_EQ(posts(Tamsel::LOGIN_TRIAL_URL), 9u);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE) << "the reply carried a notice";
}

// The guest profile is set before the server answers, so a refusal leaves its study records in
// memory. The member login that follows has to replace them, not add to them.
TEST_F(LoginPageTest, ARefusedGuestThenAMemberLeavesNoGuestRecords) {
    accounts["kid01"] = Account{"pw1234"};
    // Level 1, unit 1, with 2 stars in the fourth field; getVocaRecord(1, 1) is checked for that 2
    // below.
    reply.study =
        "<STUDY><VOCASTUDY><UNITINFO>1|1|0|2|261220|12|2|0|1</UNITINFO></VOCASTUDY><BEANGAME/><VALLEYGAME/></STUDY>";
    serveLogins();
    h.net()
        .on(Tamsel::LOGIN_TRIAL_URL)
        .reply(200, "<data><LOGIN>false</LOGIN><MSG>지금은 체험할 수 없어요.</MSG></data>");
    toLoginPage();
    ASSERT_TRUE(h.tap("loginPage.exLogin_btn"));
    settle();
    EXPECT_EQ(boxText(), "지금은 체험할 수 없어요.");
    EXPECT_EQ(Tamsel::uid, "ex") << "the guest profile stays after a refusal";
    ASSERT_TRUE(closeBox());
    typeLogin("kid01", "pw1234");
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    auto& jindo = *doc->jindo;
    // The member's unit 1 of level 1 with its own stars, and nothing of the guest's levels 2, 3.
    ASSERT_NE(jindo.getVocaRecord(1, 1), nullptr);
    EXPECT_EQ(jindo.getVocaRecord(1, 1)->getStar, 2u);
    EXPECT_EQ(jindo.getVocaRecord(2, 1), nullptr);
    EXPECT_EQ(jindo.getVocaRecord(3, 1), nullptr);
    // Level 1 goes on at unit 2 because unit 1 is on record. Levels 2 and 3 begin at unit 1;
    // leftover guest records would show their unit 2 as well.
    EXPECT_EQ(jindo.getTodayVoca(-1), (std::vector<std::string>{"1|2|0|0|0", "2|1|0|0|0", "3|1|0|0|0"}));
}

TEST_F(LoginPageTest, FindIdOpensTheServicePageAndTheFormStays) {
    // The address opened below is this base followed by /member/findid.html.
    platform::appConfig().serverBase = "https://tamsel.example";
    toLoginPage();
    ASSERT_TRUE(h.tap("loginPage.findID_btn"));
    ASSERT_EQ(h.browser().opened().size(), 1u);
    EXPECT_EQ(h.browser().opened()[0], "https://tamsel.example/member/findid.html");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
}

// Three logins in one run: by the form, after the back key, and after the genie is saved. The
// later two use the held id and digest.
TEST_F(LoginPageTest, MemberWithoutAGenieChoosesOneAndIsSignedInAgainWithTheSameDigest) {
    accounts["kid01"] = Account{"pw1234", 42, false};
    serveLogins();
    serveAccountForms();
    toLoginPage();
    signInToTheGenieChoice();
    EXPECT_EQ(Tamsel::uid, "kid01");
    EXPECT_EQ(Tamsel::pass, hex("pw1234"));
    // The back key returns to the login page, which signs in again at once: still no genie.
    EXPECT_TRUE(h.back());
    settle();
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 2u);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
    // Save genie 2 with face 4.
    ASSERT_TRUE(h.tap("selGenie.btn_genie_3"));
    ASSERT_TRUE(h.tap("selGenie.btn_face_4"));
    ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
    settle();
    const auto save = lastPost(Tamsel::SELGENIE_SAVE_URL);
    EXPECT_EQ(save.field("uid"), "kid01");
    // The button numbered 3 sends charID 2, while face button 4 sends 4, so the two numberings
    // must not be mixed up.
    EXPECT_EQ(save.field("charID"), "2");
    EXPECT_EQ(save.field("basicFace"), "4");
    EXPECT_EQ(boxText(), "지니를 골랐어요!");
    ASSERT_TRUE(okBox());
    // The login page signs in again without the form and without a tap.
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(textOf("loginPage.id_txt"), "kid01");
    const std::string shownPass = textOf("loginPage.pass_txt");
    EXPECT_EQ(shownPass, std::string(64, '*')) << "the digest never goes into the box";
    // Read before settle(): the third request is already out when the page appears, with no tap on
    // the login button.
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 3u);
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // Every login sent the same digest: the password was hashed once.
    ASSERT_EQ(loginForms.size(), 3u);
    for (const auto& form : loginForms) {
        for (const auto& [k, v] : form) {
            if (k == "uPass") {
                // The value sent is the digest of the id joined to the password's digest. Hashing
                // the held digest once more on a later login would change it, and the server would
                // refuse.
                EXPECT_EQ(v, hex("kid01" + hex("pw1234")));
            }
        }
    }
}

TEST_F(LoginPageTest, AFirstGenieSaveRefusedOrFailedOnTheMemberRoadLeavesTheChoiceToTryAgain) {
    accounts["kid01"] = Account{"pw1234", 42, false};
    serveLogins();
    toLoginPage();
    signInToTheGenieChoice();
    ASSERT_TRUE(h.tap("selGenie.btn_genie_3"));
    ASSERT_TRUE(h.tap("selGenie.btn_face_4"));
    // Keeps this very page object, so that the check in the loop can tell a page that stayed from
    // a new one of the same kind.
    auto page = std::dynamic_pointer_cast<SelGenie>(doc->currentPage());
    ASSERT_TRUE(page);
    struct Case {
        bool refused;  // else the transfer fails after its resends
        const char* box;
    };
    for (const Case c :
         {Case{true, "오늘은 지니를 고를 수 없어요."}, Case{false, "통신 오류입니다. 다시 시도해 주세요."}}) {
        // Drops the rules of the previous case along with the login rule, which is why the logins
        // are served again.
        h.net().clearRules();
        serveLogins();
        if (c.refused)
            h.net()
                .on(Tamsel::SELGENIE_SAVE_URL)
                .reply(200, std::string("<data><RS>false</RS><MSG>") + c.box + "</MSG></data>");
        else
            h.net().on(Tamsel::SELGENIE_SAVE_URL).fail("connection refused");
        // Taken just before the save, so the comparison below shows whether this attempt caused a
        // login.
        const std::size_t logins = posts(Tamsel::LOGIN_URL);
        ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
        settle();
        EXPECT_EQ(boxText(), c.box);
        // A box closed by its own button; the page stays with the choice as it was.
        ASSERT_TRUE(closeBox());
        EXPECT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
        EXPECT_EQ(doc->currentPage(), page);
        EXPECT_EQ(page->selGenieID, 2u);
        EXPECT_EQ(page->selFaceSeq, 4u);
        EXPECT_EQ(posts(Tamsel::LOGIN_URL), logins) << "no login again";
        // The account still has no genie, so neither failure was recorded as a save.
        EXPECT_FALSE(accounts["kid01"].hasGenie);
    }
    // The buttons are on again: the next save goes through.
    serveAccountForms();
    ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
    settle();
    // Genie and face were not tapped again after the failures, so this 2 comes from the choice the
    // page kept.
    EXPECT_EQ(lastPost(Tamsel::SELGENIE_SAVE_URL).field("charID"), "2");
    EXPECT_EQ(boxText(), "지니를 골랐어요!");
}
