// Signing up: the first run from the intro to the home page, the consent page, the first-genie
// choice and the registration form with its rules, checks and requests.
#include "PagesFixture.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/MemberReg.h"
#include "account/SelGenie.h"
#include "platform/RecordingSoundBackend.h"
#include "shell/PopupManage.h"

using namespace pagestest;

namespace {

// Walks the sign-up pages by taps and typed text against the scripted service, and reads the
// result from the alert boxes, the page reached and the requests sent. The helpers build on each
// other: toForm brings the app to an empty form, fillGood puts in valid values, checkBoth has the
// id and nickname confirmed, and registerSays tries to register. That order matters, since a check
// records the value in the box at that time and registration later compares against it. The
// service must be scripted before the first check, and an id already in accounts makes checkBoth
// fail.
struct SignUpTest : PagesTest {
    // The app at the registration form, through consent and the genie choice.
    void toForm(const char* genieButton = nullptr, const char* faceButton = nullptr) {
        // The first call launches the app with a settings line, which skips the service
        // introduction. Later calls in the same test keep the running document and its service and
        // only go back to the login page.
        if (!doc) {
            writeFile("set.dat", "1|20261201||1|1||");
            launch();
            h.advance(3000);
        } else {
            doc->changePage(Tamsel::LOGIN_PAGE);
        }
        ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
        ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
        ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_AGREE_PAGE);
        ASSERT_TRUE(h.tap("memberAgree.a_chk"));
        ASSERT_TRUE(h.tap("memberAgree.b_chk"));
        ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
        ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);
        // A null button means no tap, so the page's own choice, genie 4 with face 3, goes on to
        // the form.
        if (genieButton) {
            ASSERT_TRUE(h.tap(std::string("selGenie.") + genieButton));
        }
        if (faceButton) {
            ASSERT_TRUE(h.tap(std::string("selGenie.") + faceButton));
        }
        ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
        ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_REG_PAGE);
    }
    // The cast gives null when the current page is not the registration form, so use the result
    // only while that page is open.
    std::shared_ptr<MemberReg> form() const { return std::dynamic_pointer_cast<MemberReg>(doc->currentPage()); }
    // Writes the text straight into the field, past the limits that typing meets. That is how a
    // nickname of nine syllables can reach the rules, although the box takes only eight from the
    // keyboard. A failed assertion here leaves only this helper; the test itself runs on.
    void set(const std::string& field, const std::string& text) {
        auto f = h.find<platform::TextField>("memberReg." + field);
        ASSERT_TRUE(f) << field;
        f->setText(text);
    }
    // A form that passes every rule once the id and nickname are checked.
    void fillGood() {
        set("id_txt", "kid01");
        set("pass1_txt", "abc123");
        set("pass2_txt", "abc123");
        set("name_txt", "김민지");
        set("nick_txt", "민지");
        set("phone2_txt", "1234");
        set("phone3_txt", "5678");
    }
    // Each box is closed before the next tap. The expected texts hold only while the id is not in
    // accounts and the nickname is not in takenNicks.
    void checkBoth() {
        ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
        settle();
        ASSERT_EQ(boxText(), "사용할 수 있는 아이디입니다.");
        ASSERT_TRUE(closeBox());
        ASSERT_TRUE(h.tap("memberReg.chknick_btn"));
        settle();
        ASSERT_EQ(boxText(), "사용할 수 있는 별명입니다.");
        ASSERT_TRUE(closeBox());
    }
    // What a tap on register says ("" when it sent the registration).
    std::string registerSays() {
        // A sent registration is recognised by the grown request count, not by a box, because the
        // reply may still be on its way. The caller then has to settle and answer the reply's box
        // itself. A refusal's box is closed here, so the next attempt starts with a clear screen.
        const std::size_t before = posts(Tamsel::MEMBER_REG_URL);
        if (!h.tap("memberReg.memberReg_btn")) return "<tap failed: " + h.lastError() + ">";
        if (posts(Tamsel::MEMBER_REG_URL) != before) return "";
        const std::string said = boxText();
        closeBox();
        return said;
    }
};

}  // namespace

TEST_F(SignUpTest, FirstRunFromTheIntroToTheHomePage) {
    serveLogins();
    serveAccountForms();
    // A notice in the login reply puts the notice page between login and home, which the end of
    // this test relies on.
    reply.notices =
        "<NOTICE_LIST><NOTICE_POPUP><TITLE>t</TITLE><IMAGE>n1.bmp</IMAGE><LINK>x</LINK></NOTICE_POPUP></NOTICE_LIST>";
    h.net().on("/app/t9d/down/n1.bmp").reply(200, bmpBytes(40, 30));
    // No settings file is written first, and that is what makes this a first run.
    launch();
    h.advance(3000);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SERVICE_INTRO_PAGE);
    // Three screens; the last has no site button on the first run and leads to the login page.
    EXPECT_EQ(frameOf("serviceIntro"), 1);
    ASSERT_TRUE(h.tap("serviceIntro"));
    EXPECT_EQ(frameOf("serviceIntro"), 2);
    ASSERT_TRUE(h.tap("serviceIntro"));
    EXPECT_EQ(frameOf("serviceIntro"), 3);
    EXPECT_FALSE(h.visibleOnScreen("serviceIntro.btn_goCorvu"));
    ASSERT_TRUE(h.tap("serviceIntro"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);

    // Consent: one box is not enough.
    ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_AGREE_PAGE);
    ASSERT_TRUE(h.tap("memberAgree.a_chk"));
    ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
    EXPECT_EQ(boxText(), "회원약관동의와 개인정보수집 및 이용동의에 동의해 주셔야 가입이 가능합니다.");
    ASSERT_TRUE(closeBox());
    ASSERT_TRUE(h.tap("memberAgree.b_chk"));
    ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::SELGENIE_PAGE);

    // Genie choice: character 1 with face 5; the sign-up road sends nothing from here.
    ASSERT_TRUE(h.tap("selGenie.btn_genie_2"));
    ASSERT_TRUE(h.tap("selGenie.btn_face_5"));
    ASSERT_TRUE(h.tap("selGenie.btn_memberReg"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MEMBER_REG_PAGE);
    EXPECT_EQ(posts(Tamsel::SELGENIE_SAVE_URL), 0u);

    // The form, typed as a child types it; the nickname through the IME.
    ASSERT_TRUE(h.type("memberReg.id_txt", "kid01"));
    ASSERT_TRUE(h.type("memberReg.pass1_txt", "abc123"));
    ASSERT_TRUE(h.type("memberReg.pass2_txt", "abc123"));
    typeIme("memberReg.name_txt", U"김민지");
    typeIme("memberReg.nick_txt", U"테스트지니");
    ASSERT_TRUE(h.tap("memberReg.btn_seldown"));
    ASSERT_TRUE(h.visibleOnScreen("memberReg.bl_seldown"));
    // The second entry is 011; choosing it also closes the list.
    ASSERT_TRUE(h.tap("memberReg.bl_seldown.btn_down_2"));
    EXPECT_EQ(textOf("memberReg.phone1_txt"), "011");
    EXPECT_FALSE(h.visibleOnScreen("memberReg.bl_seldown"));
    // The hyphen and the x are dropped, which leaves 12345, and the fifth digit is cut off, so
    // 1234 remains.
    ASSERT_TRUE(h.type("memberReg.phone2_txt", "12-34x5"));
    ASSERT_TRUE(h.type("memberReg.phone3_txt", "5678"));
    EXPECT_EQ(textOf("memberReg.phone2_txt"), "1234") << "digits only, four at most";
    ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
    settle();
    EXPECT_EQ(lastPost(Tamsel::UID_EXIST_URL).field("chkID"), "kid01");
    EXPECT_EQ(boxText(), "사용할 수 있는 아이디입니다.");
    ASSERT_TRUE(closeBox());
    ASSERT_TRUE(h.tap("memberReg.chknick_btn"));
    settle();
    EXPECT_EQ(lastPost(Tamsel::NICKNAME_EXIST_URL).field("chkNick"), "테스트지니");
    ASSERT_TRUE(closeBox());
    ASSERT_TRUE(h.tap("memberReg.memberReg_btn"));
    settle();
    const auto reg = lastPost(Tamsel::MEMBER_REG_URL);
    // The whole list of names is compared, so a field added, renamed or moved in the request fails
    // here.
    std::vector<std::string> names;
    for (const auto& [k, v] : reg.form) names.push_back(k);
    // The request id last: the service knows a copy of the sign-up by it.
    EXPECT_EQ(names,
              (std::vector<std::string>{"id", "pass", "name", "nickname", "gender", "phone", "charID", "basicFace",
                                        "reqID"}));
    // The scripted service stores this field as the account's password, and the login further down
    // succeeds only if its digests match it.
    EXPECT_EQ(reg.field("pass"), "abc123");
    EXPECT_EQ(reg.field("name"), "김민지");
    // No gender is tapped in this test, so this is the value the form starts with.
    EXPECT_EQ(reg.field("gender"), "0");
    // The chosen prefix and the two typed parts are joined with hyphens.
    EXPECT_EQ(reg.field("phone"), "011-1234-5678");
    // The choice from the genie page travels in this request. The button number is not the
    // character number: btn_genie_2 stands for character 1.
    EXPECT_EQ(reg.field("charID"), "1");
    EXPECT_EQ(reg.field("basicFace"), "5");
    EXPECT_EQ(boxText(), "회원 가입 되었습니다. 로그인해주세요.");
    ASSERT_TRUE(okBox());

    // The login page, empty; log in with remember-login.
    ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(textOf("loginPage.id_txt"), "");
    ASSERT_TRUE(h.tap("loginPage.save_chk"));
    ASSERT_TRUE(h.type("loginPage.id_txt", "kid01"));
    ASSERT_TRUE(h.type("loginPage.pass_txt", "abc123"));
    ASSERT_TRUE(h.tap("loginPage.login_btn"));
    settle();
    // The reply has a notice: the notice page, its picture fetched into ./popup/.
    ASSERT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE);
    // The page opens first and its picture is fetched afterwards, so the file needs a second wait.
    settle();
    EXPECT_TRUE(h.files().exists("popup/n1.bmp"));
    // The home page must not be built while the notice is still showing.
    EXPECT_EQ(homeBuilds, 0);
    ASSERT_TRUE(h.tap("popupLayer_mc.popupBtn_0")) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(homeBuilds, 1);
    EXPECT_TRUE(doc->popupManage->popup_ar().empty());
    // The date equals the first eight digits of the reply's server time, 20261226090000, and the
    // id now fills the third field. The password digest is not in this line but in the protected
    // store.
    EXPECT_EQ(readFile("set.dat"), "1|20261226|kid01|1|1||");
    // The stored value is the digest of the password alone. The login form sends another one, made
    // from the id followed by this digest.
    EXPECT_EQ(storedDigest(), hex("abc123"));
}

TEST_F(SignUpTest, ConsentNeedsBothBoxesAndEachVisitStartsEmpty) {
    writeFile("set.dat", "1|20261201||1|1||");
    launch();
    h.advance(3000);
    ASSERT_TRUE(h.tap("loginPage.regMem_btn"));
    // The rows are the first box alone, the second alone, and the first tapped on and off again,
    // which leaves both empty. A null entry is skipped.
    const char* taps[][2] = {{"a_chk", nullptr}, {"b_chk", nullptr}, {"a_chk", "a_chk"}};
    for (const auto& seq : taps) {
        for (const char* t : seq) {
            if (t) {
                ASSERT_TRUE(h.tap(std::string("memberAgree.") + t));
            }
        }
        ASSERT_TRUE(h.tap("memberAgree.memberReg_btn"));
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MEMBER_AGREE_PAGE);
        ASSERT_TRUE(closeBox());
        // Changing to the page that is already open counts as a new visit, so both boxes must be
        // back at frame 1.
        doc->changePage(Tamsel::MEMBER_AGREE_PAGE);
        EXPECT_EQ(frameOf("memberAgree.a_chk"), 1);
        EXPECT_EQ(frameOf("memberAgree.b_chk"), 1);
    }
    // The terms scroll within their window: dragged up by at most their height less 330.
    auto text = h.find<platform::MovieClip>("memberAgree.atxt_m");
    ASSERT_TRUE(text);
    const double rest = text->y();
    auto mask = text->mask();
    // The mask is off while the height is read, so the range comes from the whole text and not
    // from its window. It goes back on before the swipes.
    text->setMask(nullptr);
    const double range = text->height() - 330;
    text->setMask(mask);
    // Without a real distance to scroll, the position checks below would pass even if nothing
    // moved.
    ASSERT_GT(range, 100);
    h.swipe(540, 600, 540, -1400, 300);
    h.advance(2000);
    // The expected shift is the range cut to a whole number: a text 1130.6 high would give 800.6
    // and stop 800 above its resting place.
    EXPECT_NEAR(text->y(), rest - std::trunc(range), 1.0);
    h.swipe(540, 400, 540, 1800, 300);
    h.advance(2000);
    EXPECT_NEAR(text->y(), rest, 1.0);
}

TEST_F(SignUpTest, GenieChoiceShowsTheStartersAndResetsTheFaceOnEveryGenieTap) {
    toForm();  // default: genie 4, face 3, without a tap
    EXPECT_EQ(form()->selGenieID, 4u);
    EXPECT_EQ(form()->selFaceSeq, 3u);
    doc->changePage(Tamsel::SELGENIE_PAGE);
    // The page was opened straight from the form, so the previous page is set by hand to the one
    // the sign-up road comes from.
    Tamsel::before_page = Tamsel::MEMBER_AGREE_PAGE;
    struct Case {
        const char* button;
        const char* name;
        int dex, mana, phy;
        const char* snack;
    };
    // The three numbers are the frames expected of the star clips, in the order dex, mana, phy.
    const Case cases[] = {{"btn_genie_1", "윌리", 5, 2, 3, "점박이 바나나"},
                          {"btn_genie_2", "앨리", 4, 3, 3, "딸기 머핀"},
                          {"btn_genie_3", "베키", 3, 4, 3, "행운의 클로버"}};
    for (const auto& c : cases) {
        // Face 5 is chosen first in every round, since a reset to 3 could not be seen if 3 were
        // still chosen. Frame 2 marks the chosen face button and frame 1 the others.
        ASSERT_TRUE(h.tap("selGenie.btn_face_5"));
        EXPECT_EQ(frameOf("selGenie.btn_face_5"), 2);
        ASSERT_TRUE(h.tap(std::string("selGenie.") + c.button));
        EXPECT_EQ(textOf("selGenie.genieName_txt"), c.name);
        EXPECT_EQ(frameOf("selGenie.dex_star"), c.dex);
        EXPECT_EQ(frameOf("selGenie.mana_star"), c.mana);
        EXPECT_EQ(frameOf("selGenie.phy_star"), c.phy);
        EXPECT_EQ(textOf("selGenie.snackName_txt"), c.snack);
        EXPECT_EQ(frameOf("selGenie.btn_face_3"), 2) << "a genie tap puts the face back to 3";
        EXPECT_EQ(frameOf("selGenie.btn_face_5"), 1);
        // The icon box follows the end of the snack's name.
        auto name = h.find<platform::TextField>("selGenie.snackName_txt");
        // The names differ in width, so the place is computed: a name at 100 that is 180 wide puts
        // the box at 300.
        EXPECT_NEAR(h.find("selGenie.itemBg_m")->x(), name->x() + name->width() + 20, 0.01);
    }
    // The genie buttons show their characters with face 3.
    EXPECT_EQ(frameOf("selGenie.btn_genie_1"), 4);
    // Buttons 1, 2 and 3 show characters 4, 1 and 2, so a button number must not be used as a
    // character number.
    EXPECT_EQ(frameOf("selGenie.btn_genie_2"), 1);
    EXPECT_EQ(frameOf("selGenie.btn_genie_3"), 2);
    EXPECT_EQ(frameOf("selGenie.btn_genie_2._mc"), 3);
    // Only the chosen starter shows, at the chosen face.
    ASSERT_TRUE(h.tap("selGenie.btn_face_2"));
    // The loop ended on btn_genie_3, which is character 2, so genie_2 is the visible one, and its
    // frame 2 is the face just tapped. Genie 4, the default, must be hidden again.
    EXPECT_TRUE(h.visibleOnScreen("selGenie.genie_2"));
    EXPECT_FALSE(h.visibleOnScreen("selGenie.genie_4"));
    EXPECT_EQ(frameOf("selGenie.genie_2"), 2);
}

TEST_F(SignUpTest, RegistrationRules) {
    serveAccountForms();
    toForm();
    struct Case {
        std::string field, text;  // one change to a good, checked form
        std::string says;
    };
    const std::string pw16 = "abcdefgh12345678";
    // Some texts break several rules, and the expected message shows which rule is tested first.
    // "abc12" is too short and also differs from the second password, but the length is reported;
    // "abc!12" has six characters, so it passes the length and stops at the character rule before
    // the comparison. The long id has 17 characters, one over the limit.
    const Case cases[] = {
        {"id_txt", "", "아이디를 입력해주세요."},
        {"id_txt", "kid", "아이디는 4자이상 16자 이하로 작성해주세요."},
        {"id_txt", "kid0123456789abcd", "아이디는 4자이상 16자 이하로 작성해주세요."},
        {"id_txt", "Kid01", "아이디는 영문 소문자와 숫자로 작성해주세요."},
        {"id_txt", "kid민지", "아이디는 영문 소문자와 숫자로 작성해주세요."},
        {"nick_txt", "", "별명을 입력해주세요."},
        {"nick_txt", "민", "별명은 2자이상8자 이하로 작성해주세요."},
        {"nick_txt", "가나다라마바사아자", "별명은 2자이상8자 이하로 작성해주세요."},
        {"pass1_txt", "", "비밀번호를 입력해주세요."},
        {"pass2_txt", "", "비밀번호를 입력해주세요."},
        {"name_txt", "", "이름을 입력해주세요."},
        {"pass1_txt", "abc12", "비밀번호는 6자이상 16자 이하로 작성해주세요."},
        {"pass1_txt", "abc!defghijklmnopqrs", "비밀번호는 6자이상 16자 이하로 작성해주세요."},
        {"name_txt", "김", "이름은 2자이상8자 이하로 작성해주세요."},
        {"pass1_txt", "abc!12", "비밀번호는 영문,숫자로 작성해주세요."},
        {"pass1_txt", "abc124", "비밀번호와 비밀번호 확인이 다릅니다."},
        {"id_txt", "kid02", "아이디가 수정되었습니다. 다시 중복확인을 해주세요."},
        {"nick_txt", "지니", "별명이 수정되었습니다. 다시 중복확인을 해주세요."},
        {"phone2_txt", "", "휴대폰번호를 입력해 주세요."},
        {"phone3_txt", "", "휴대폰번호를 입력해 주세요."},
        {"phone2_txt", "12", "휴대폰번호 자리수를 확인해 주세요."},
        {"phone3_txt", "567", "휴대폰번호 자리수를 확인해 주세요."},
        // Passes: a middle part of 3, a 16-character password, names of any characters.
        {"phone2_txt", "123", ""},
        {"name_txt", "Kim 민지!", ""},
        {"nick_txt", "가나다라마바사아", "별명이 수정되었습니다. 다시 중복확인을 해주세요."},
    };
    fillGood();
    // Unchecked: the check tests come first of their kind.
    EXPECT_EQ(registerSays(), "아이디 중복확인을 해주세요.");
    // With only the id checked, the refusal moves on to the nickname, so the two checks are
    // tracked separately.
    ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
    settle();
    ASSERT_TRUE(closeBox());
    EXPECT_EQ(registerSays(), "별명 중복확인을 해주세요.");
    checkBoth();
    for (const auto& c : cases) {
        // Refilling undoes the previous case's change. The checks need no repeat after a refusal,
        // because the id and nickname are again the ones that were checked.
        fillGood();
        set(c.field, c.text);
        EXPECT_EQ(registerSays(), c.says) << c.field << "=" << c.text;
        settle();
        if (c.says.empty()) {
            // It went out: the reply's box.
            ASSERT_TRUE(okBox() || closeBox());
            ASSERT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
            // The registration that went out added kid01 to the accounts. Left there, it would be
            // reported as taken and the next checkBoth would fail.
            accounts.clear();
            toForm();
            fillGood();
            checkBoth();
        }
    }
    // The last case was refused, so the form is still open and its checks still count. The
    // password of 16 characters is then put in both boxes and sits exactly on the upper limit.
    fillGood();
    set("pass1_txt", pw16);
    set("pass2_txt", pw16);
    EXPECT_EQ(registerSays(), "");
}

TEST_F(SignUpTest, IdEditedAndEditedBackPassesButAnIdTakenLaterStillStopsAtTheEdit) {
    serveAccountForms();
    toForm();
    fillGood();
    checkBoth();
    set("id_txt", "kid09");
    set("id_txt", "kid01");
    // Registration compares the id with the checked one and does not care that it was edited:
    // kid01, kid09 and kid01 again needs no new check.
    EXPECT_EQ(registerSays(), "");
    settle();
    ASSERT_TRUE(okBox());
    // Another visit: found free, edited, then reported taken.
    accounts.clear();
    toForm();
    fillGood();
    checkBoth();
    // The new id becomes taken only now, after kid01 was found free on this visit.
    accounts["kid02"] = Account{"x"};
    set("id_txt", "kid02");
    ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
    settle();
    EXPECT_EQ(boxText(), "중복된 아이디입니다. 다른 아이디를 작성해주세요.");
    ASSERT_TRUE(closeBox());
    // A taken answer does not clear the mark left by the earlier successful check. What stops the
    // registration is the comparison of kid02 in the box with the checked kid01.
    EXPECT_TRUE(form()->isChkID);
    EXPECT_EQ(registerSays(), "아이디가 수정되었습니다. 다시 중복확인을 해주세요.");
}

TEST_F(SignUpTest, ACheckRecordsTheValueTheServerChecked) {
    serveAccountForms();
    // The answer is held back for 500, which leaves time to edit the box and tap again before it
    // arrives.
    h.net().on(Tamsel::UID_EXIST_URL).reply(200, "<data><RS>0</RS></data>").delay(500);
    toForm();
    fillGood();
    ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
    // The child edits the box while the check is out.
    set("id_txt", "kid99");
    ASSERT_TRUE(h.tap("memberReg.chkid_btn")) << "a second check while one is out does nothing";
    h.advance(600);
    settle();
    EXPECT_EQ(posts(Tamsel::UID_EXIST_URL), 1u);
    EXPECT_EQ(boxText(), "사용할 수 있는 아이디입니다.");
    ASSERT_TRUE(closeBox());
    // The recorded id is the one that was sent, not the kid99 standing in the box when the answer
    // came.
    EXPECT_EQ(form()->saveID, "kid01");
    // The nickname is checked as well, so that only the id can stop the registration below.
    ASSERT_TRUE(h.tap("memberReg.chknick_btn"));
    settle();
    ASSERT_TRUE(closeBox());
    set("id_txt", "kid99");
    EXPECT_EQ(registerSays(), "아이디가 수정되었습니다. 다시 중복확인을 해주세요.");
}

TEST_F(SignUpTest, OneRegistrationAtATimeAndItsFailures) {
    serveAccountForms();
    toForm();
    fillGood();
    checkBoth();
    // The reply carries a message of its own, yet the box below shows the form's fixed text.
    h.net().on(Tamsel::MEMBER_REG_URL).reply(200, "<data><RS>0</RS><MSG>서버 메시지</MSG></data>").delay(400);
    ASSERT_TRUE(h.tap("memberReg.memberReg_btn"));
    // While the registration is out, further taps still land, but the second one on register sends
    // nothing.
    ASSERT_TRUE(h.tap("memberReg.memberReg_btn"));
    ASSERT_TRUE(h.tap("memberReg.chkid_btn"));
    h.advance(500);
    settle();
    EXPECT_EQ(posts(Tamsel::MEMBER_REG_URL), 1u);
    EXPECT_EQ(boxText(), "회원가입 오류입니다. 다시 시도해주세요.");
    ASSERT_TRUE(closeBox());
    EXPECT_EQ(textOf("memberReg.id_txt"), "kid01") << "the form keeps what was typed";
    // Several failures are lined up, so a repeated try does not meet a working answer.
    h.net().on(Tamsel::MEMBER_REG_URL).fail("x").fail("x").fail("x").fail("x");
    // This attempt needs no new checks: the refused one left the form, its confirmed id and
    // nickname, and the button usable.
    ASSERT_TRUE(h.tap("memberReg.memberReg_btn"));
    settle();
    EXPECT_EQ(boxText(), "통신오류입니다. 다시 시도해주세요.");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MEMBER_REG_PAGE);
}

TEST_F(SignUpTest, TheNicknameBoxTakesEightSyllablesFromTheIme) {
    // No service is scripted, because this test sends no request.
    toForm();
    typeIme("memberReg.nick_txt", U"가나다라마바사아자");
    EXPECT_EQ(textOf("memberReg.nick_txt"), "가나다라마바사아");
    // An empty result means the nickname is accepted. The rule counts syllables itself and does
    // not rely on the box having cut the text.
    EXPECT_EQ(MemberReg::nickRule("가나다라마바사아"), "");
    EXPECT_EQ(MemberReg::nickRule("가나다라마바사아자"), "별명은 2자이상8자 이하로 작성해주세요.");
    // A syllable being composed is shown, not yet typed.
    ASSERT_TRUE(h.type("memberReg.name_txt", ""));
    h.compose("ㄱ");
    EXPECT_EQ(textOf("memberReg.name_txt"), "");
    // The clip is hidden although the field's text is still empty.
    EXPECT_FALSE(h.visibleOnScreen("memberReg.nametxt_m"));
}

TEST_F(SignUpTest, ThePrefixFieldOpensTheListAndAnUnchosenPrefixIsTheArtsOwn) {
    serveAccountForms();
    toForm();
    EXPECT_FALSE(h.visibleOnScreen("memberReg.bl_seldown"));
    const char* prefixes[] = {"010", "011", "016", "017", "018", "019"};
    // Buttons count from 1 and the array from 0, so btn_down_1 is compared with 010. The texts are
    // read while the list is hidden.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(textOf("tamsel.main_mc.memberReg.bl_seldown.btn_down_" + std::to_string(i) + ".txt"),
                  prefixes[i - 1]);
    // The field works as a switch: one tap opens the list and the next closes it without a choice.
    ASSERT_TRUE(h.tap("memberReg.phone1_txt"));
    EXPECT_TRUE(h.visibleOnScreen("memberReg.bl_seldown"));
    ASSERT_TRUE(h.tap("memberReg.phone1_txt"));
    EXPECT_FALSE(h.visibleOnScreen("memberReg.bl_seldown"));
    // This leaves the prefix field alone, so the 010 sent below is what the field held from the
    // start.
    fillGood();
    checkBoth();
    EXPECT_EQ(registerSays(), "");
    EXPECT_EQ(lastPost(Tamsel::MEMBER_REG_URL).field("phone"), "010-1234-5678");
}
