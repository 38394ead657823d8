#include "LoginPage.h"

#include "Cookie.h"
#include "Genie.h"
#include "Genie_info.h"
#include "Item.h"
#include "Item_info.h"
#include "Jindo.h"
#include "LoginReply.h"
#include "platform/AppConfig.h"
#include "platform/Browser.h"
#include "platform/Utf8.h"

using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {
constexpr const char* EMPTY_FORM_TEXT = "아이디와 비밀번호를 입력해주세요. ";
constexpr const char* GUEST_ERROR_TEXT = "로그인 오류입니다. 다시 시도하겠습니다.";
}  // namespace

LoginPage::LoginPage(Tamsel& tamsel) : tamsel_(tamsel), kit_(tamsel) {
    page_mc_ = kit_.addClip("$m_loginPage", "loginPage");
    kit_.setBoxParent(page_mc_);
}

LoginPage::~LoginPage() = default;

void LoginPage::start() {
    LoginReply::resetSignedInState(tamsel_);
    Tamsel::initCoin();
    drawPage();
}

void LoginPage::drawPage() {
    id_txt_ = page_mc_->find<platform::TextField>("id_txt");
    pass_txt_ = page_mc_->find<platform::TextField>("pass_txt");
    if (!id_txt_ || !pass_txt_) {
        // The form's boxes are not there yet: look again a little later.
        if (!look_)
            look_ = kit_.after(300, [this] {
                look_.reset();
                drawPage();
            });
        return;
    }
    idtxt_m_ = ui::mc(page_mc_, "idtxt_m");
    pwtxt_m_ = ui::mc(page_mc_, "pwtxt_m");
    login_btn_ = ui::mc(page_mc_, "login_btn");
    exLogin_btn_ = ui::mc(page_mc_, "exLogin_btn");
    regMem_btn_ = ui::mc(page_mc_, "regMem_btn");
    save_chk_ = ui::mc(page_mc_, "save_chk");
    findID_btn_ = ui::mc(page_mc_, "findID_btn");

    if (Tamsel::before_page == Tamsel::SELGENIE_PAGE && !Tamsel::uid.empty() && !Tamsel::pass.empty()) {
        // Back from the genie choice: sign in again with the id and digest already held.
        // The password box shows as many marks as the digest has characters, never the
        // digest itself.
        id_txt_->setText(Tamsel::uid);
        pass_txt_->setText(std::string(platform::utf8::count(Tamsel::pass), '*'));
        if (idtxt_m_) idtxt_m_->setVisible(false);
        if (pwtxt_m_) pwtxt_m_->setVisible(false);
        drawChkSave();
        login();
        return;
    }
    // After an automatic login that could not reach the service, the stored id is shown.
    const bool storedId = Tamsel::before_page == Tamsel::INIT_PAGE && !Tamsel::uid.empty();
    id_txt_->setText(storedId ? Tamsel::uid : "");
    pass_txt_->setText("");
    if (idtxt_m_) idtxt_m_->setVisible(!storedId);
    if (pwtxt_m_) pwtxt_m_->setVisible(true);
    setControls(true);
    drawChkSave();
}

void LoginPage::setControls(bool on) {
    if (on == controlsOn_) return;
    controlsOn_ = on;
    kit_.button(on, login_btn_, this, &LoginPage::chk_login);
    kit_.button(on, exLogin_btn_, this, &LoginPage::goEx);
    kit_.button(on, regMem_btn_, this, &LoginPage::goRegMember);
    kit_.button(on, findID_btn_, this, &LoginPage::find_idpass);
    // The check box's frames are its state, not a pressed look.
    kit_.listen(on, save_chk_, ev::CLICK, this, &LoginPage::chkSave);
    kit_.listen(on, id_txt_, ev::FOCUS_IN, this, &LoginPage::idTxtFocusIn);
    kit_.listen(on, id_txt_, ev::FOCUS_OUT, this, &LoginPage::idTxtFocusOut);
    kit_.listen(on, pass_txt_, ev::FOCUS_IN, this, &LoginPage::passTxtFocusIn);
    kit_.listen(on, pass_txt_, ev::FOCUS_OUT, this, &LoginPage::passTxtFocusOut);
}

void LoginPage::drawChkSave() {
    if (save_chk_) save_chk_->gotoAndStop(isSaveLogin ? 2 : 1);
}

void LoginPage::idTxtFocusIn(Event&) {
    if (idtxt_m_) idtxt_m_->setVisible(false);
}
void LoginPage::idTxtFocusOut(Event&) {
    if (idtxt_m_ && id_txt_->text().empty()) idtxt_m_->setVisible(true);
}
void LoginPage::passTxtFocusIn(Event&) {
    if (pwtxt_m_) pwtxt_m_->setVisible(false);
}
void LoginPage::passTxtFocusOut(Event&) {
    if (pwtxt_m_ && pass_txt_->text().empty()) pwtxt_m_->setVisible(true);
}

// ---- Member login ----

void LoginPage::chk_login(Event&) {
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    const std::string id = id_txt_->text();
    const std::string password = pass_txt_->text();
    if (id.empty() || password.empty()) {
        kit_.box(EMPTY_FORM_TEXT);
        return;
    }
    Tamsel::uid = id;
    // Only the digest is kept, never the password.
    Tamsel::pass = LoginReply::digest(password);
    login();
}

void LoginPage::login() {
    if (kit_.requestOut()) return;
    kit_.request(
        LoginReply::loginFields(), Tamsel::LOGIN_URL, [this](const platform::XmlNode& root) { loginSuccess(root); },
        PageKit::Failure::box(LoginReply::TRANSPORT_ERROR_TEXT));
}

void LoginPage::loginSuccess(const platform::XmlNode& root) {
    rootXML_ = root;
    const auto result = LoginReply::read(rootXML_, tamsel_, {LoginReply::Reader::LoginPage, isSaveLogin});
    // After a key failure, a fresh login page.
    if (ui::answerLoginReply(result, tamsel_, kit_, [this] { kit_.go(Tamsel::LOGIN_PAGE); })) return;
    if (result.outcome == LoginReply::Outcome::Refused) {
        kit_.box(result.msg);
        return;
    }
    // SelGenie: uid and the digest stay held for the login again after the choice.
    kit_.go(Tamsel::SELGENIE_PAGE);
}

// ---- Guest entry ----

void LoginPage::goEx(Event&) {
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    trial_login();
}

void LoginPage::trial_login() {
    // The guest's fixed profile, set up anew on every try.
    Tamsel::uIdx = 0;
    Tamsel::uid = "ex";
    Tamsel::gapTime = 0;
    if (Tamsel::genie_info) {
        std::vector<std::shared_ptr<Genie>> genies;
        genies.push_back(std::make_shared<Genie>(0, 1, 1, 1, 1, 0, 20.7, 25.7, 20.7, 30));
        Tamsel::genie_info->setGenies(std::move(genies));
        Tamsel::genie_info->bossGenie_idx = 0;
    }
    Tamsel::friend_ar.clear();
    if (Tamsel::item_info) {
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->item_ar.push_back(std::make_shared<Item>(1, 10));
    }
    Tamsel::loginItem_ar.clear();
    Tamsel::notice_ar.clear();
    if (tamsel_.cookie) {
        tamsel_.cookie->init();
        tamsel_.cookie->setCookie(0, 0);
    }
    if (tamsel_.jindo) {
        tamsel_.jindo->initJindo();
        // Unit 1 of each level as studied: due for its first review and open in the games.
        for (std::uint32_t level = 1; level <= 3; ++level)
            tamsel_.jindo->setVocaStudy(level, 1, 3, 180101, 0, 0, 1, 1, 1);
    }
    kit_.request(
        {{"version", Tamsel::version}}, Tamsel::LOGIN_TRIAL_URL,
        [this](const platform::XmlNode& root) { trial_loginSuccess(root); },
        PageKit::Failure::call([this] { trial_loginError(); }));
}

void LoginPage::trial_loginSuccess(const platform::XmlNode& root) {
    rootXML_ = root;
    if (rootXML_.child("LOGIN").text() == "false") {
        // The guest profile stays as it was set up.
        kit_.box(rootXML_.child("MSG").text());
        return;
    }
    if (!rootXML_.child("NOTICE_LIST").exists() || !rootXML_.child("FILE_VERSION").exists()) {
        platform::trace("guest reply without NOTICE_LIST or FILE_VERSION; asked again");
        trial_loginError();
        return;
    }
    Tamsel::notice_ar = LoginReply::readNotices(rootXML_.child("NOTICE_LIST"));
    Tamsel::fileVersion_ar = LoginReply::readPacksByLevel(rootXML_.child("FILE_VERSION"));
    LoginReply::readRecommended(rootXML_);
    LoginReply::goMain(tamsel_);
}

void LoginPage::trial_loginError() {
    // The guest entry asks again at the user's OK.
    kit_.okBox(GUEST_ERROR_TEXT, [this] {
        if (!kit_.requestOut()) trial_login();
    });
}

// ---- The other controls ----

void LoginPage::goRegMember(Event&) {
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    kit_.go(Tamsel::MEMBER_AGREE_PAGE);
}

void LoginPage::chkSave(Event&) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    isSaveLogin = !isSaveLogin;
    drawChkSave();
}

void LoginPage::find_idpass(Event&) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    const std::string url = platform::appConfig().serverBase + "/member/findid.html";
    if (!platform::Runtime::current().browser().open(url)) platform::trace("login: the find-ID page did not open");
}

void LoginPage::end() {
    if (kit_.ended()) return;
    setControls(false);
    kit_.end();
    rootXML_ = {};
    page_mc_.reset();
}
