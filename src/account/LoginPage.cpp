#include "LoginPage.h"

#include "Cookie.h"
#include "Genie.h"
#include "Genie_info.h"
#include "Item.h"
#include "Item_info.h"
#include "Jindo.h"
#include "LoginReply.h"
#include "com/tavrin/SendPostEvent.h"
#include "platform/AppConfig.h"
#include "platform/Browser.h"
#include "platform/Utf8.h"

using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {
constexpr const char* EMPTY_FORM_TEXT = "아이디와 비밀번호를 입력해주세요. ";
constexpr const char* GUEST_ERROR_TEXT = "로그인 오류입니다. 다시 시도하겠습니다.";
}  // namespace

LoginPage::LoginPage(Tamsel& tamsel) : tamsel_(tamsel) {
    page_mc_ = ui::makeClip("$m_loginPage");
    page_mc_->setName("loginPage");
    tamsel_.main_mc->addChild(page_mc_);
}

LoginPage::~LoginPage() {
    if (look_) {
        look_->stop();
        look_->removeAllEventListeners();
    }
}

void LoginPage::start() {
    LoginReply::resetSignedInState(tamsel_);
    Tamsel::initCoin();
    drawPage();
}

void LoginPage::stopLook() {
    if (!look_) return;
    look_->stop();
    look_->removeAllEventListeners();
    ui::drop(look_);
}

void LoginPage::onLookAgain(Event&) {
    if (ended_) return;
    stopLook();
    drawPage();
}

void LoginPage::drawPage() {
    id_txt_ = page_mc_->find<platform::TextField>("id_txt");
    pass_txt_ = page_mc_->find<platform::TextField>("pass_txt");
    if (!id_txt_ || !pass_txt_) {
        // The form's boxes are not there yet: look again a little later.
        if (!look_) {
            look_ = std::make_shared<platform::Timer>(300, 1);
            look_->addEventListener(ev::TIMER, this, &LoginPage::onLookAgain);
            look_->start();
        }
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
    id_txt_->setText("");
    pass_txt_->setText("");
    if (idtxt_m_) idtxt_m_->setVisible(true);
    if (pwtxt_m_) pwtxt_m_->setVisible(true);
    setControls(true);
    drawChkSave();
}

void LoginPage::setControls(bool on) {
    if (on == controlsOn_) return;
    controlsOn_ = on;
    if (on) {
        ui::armButton(login_btn_, this, &LoginPage::chk_login);
        ui::armButton(exLogin_btn_, this, &LoginPage::goEx);
        ui::armButton(regMem_btn_, this, &LoginPage::goRegMember);
        ui::armButton(findID_btn_, this, &LoginPage::find_idpass);
        // The check box's frames are its state, not a pressed look.
        if (save_chk_) save_chk_->addEventListener(ev::CLICK, this, &LoginPage::chkSave);
        id_txt_->addEventListener(ev::FOCUS_IN, this, &LoginPage::idTxtFocusIn);
        id_txt_->addEventListener(ev::FOCUS_OUT, this, &LoginPage::idTxtFocusOut);
        pass_txt_->addEventListener(ev::FOCUS_IN, this, &LoginPage::passTxtFocusIn);
        pass_txt_->addEventListener(ev::FOCUS_OUT, this, &LoginPage::passTxtFocusOut);
    } else {
        ui::disarmButton(login_btn_, this, &LoginPage::chk_login);
        ui::disarmButton(exLogin_btn_, this, &LoginPage::goEx);
        ui::disarmButton(regMem_btn_, this, &LoginPage::goRegMember);
        ui::disarmButton(findID_btn_, this, &LoginPage::find_idpass);
        if (save_chk_) save_chk_->removeEventListener(ev::CLICK, this, &LoginPage::chkSave);
        if (id_txt_) {
            id_txt_->removeEventListener(ev::FOCUS_IN, this, &LoginPage::idTxtFocusIn);
            id_txt_->removeEventListener(ev::FOCUS_OUT, this, &LoginPage::idTxtFocusOut);
        }
        if (pass_txt_) {
            pass_txt_->removeEventListener(ev::FOCUS_IN, this, &LoginPage::passTxtFocusIn);
            pass_txt_->removeEventListener(ev::FOCUS_OUT, this, &LoginPage::passTxtFocusOut);
        }
    }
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

void LoginPage::send(SendPost::Fields fields, const char* url, void (LoginPage::*onEnd)(Event&),
                     void (LoginPage::*onError)(Event&)) {
    sendPost_ = std::make_shared<SendPost>(std::move(fields), url);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, onEnd);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, onError);
    sendPost_->sendPost();
}

// ---- Member login ----

void LoginPage::chk_login(Event&) {
    if (ended_ || sendPost_) return;
    Tamsel::playTapSnd();
    const std::string id = id_txt_->text();
    const std::string password = pass_txt_->text();
    if (id.empty() || password.empty()) {
        boxes_.show(page_mc_, EMPTY_FORM_TEXT, 1);
        return;
    }
    Tamsel::uid = id;
    // Only the digest is kept, never the password.
    Tamsel::pass = LoginReply::digest(password);
    login();
}

void LoginPage::login() {
    if (sendPost_) return;
    send(LoginReply::loginFields(), Tamsel::LOGIN_URL, &LoginPage::loginSuccess, &LoginPage::loginError);
}

void LoginPage::loginSuccess(Event&) {
    if (ended_ || !sendPost_) return;
    rootXML_ = ui::takeReply(sendPost_);
    const auto result = LoginReply::read(rootXML_, tamsel_, {LoginReply::Reader::LoginPage, isSaveLogin});
    if (ui::answerLoginReply(result, tamsel_, boxes_, page_mc_, alertPopup_, this, &LoginPage::onKeyFailureOk)) return;
    if (result.outcome == LoginReply::Outcome::Refused) {
        boxes_.show(page_mc_, result.msg, 1);
        return;
    }
    // SelGenie: uid and the digest stay held for the login again after the choice.
    ui::goPage(tamsel_, Tamsel::SELGENIE_PAGE);
}

void LoginPage::loginError(Event&) {
    if (ended_) return;
    ui::drop(sendPost_);
    boxes_.show(page_mc_, LoginReply::TRANSPORT_ERROR_TEXT, 1);
}

void LoginPage::onKeyFailureOk(Event&) {
    if (ended_) return;
    // A fresh login page.
    ui::closeOkAndGo(alertPopup_, this, &LoginPage::onKeyFailureOk, tamsel_, Tamsel::LOGIN_PAGE);
}

// ---- Guest entry ----

void LoginPage::goEx(Event&) {
    if (ended_ || sendPost_) return;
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
    send({{"version", Tamsel::version}}, Tamsel::LOGIN_TRIAL_URL, &LoginPage::trial_loginSuccess,
         &LoginPage::trial_loginError);
}

void LoginPage::trial_loginSuccess(Event& e) {
    if (ended_ || !sendPost_) return;
    rootXML_ = ui::takeReply(sendPost_);
    if (rootXML_.child("LOGIN").text() == "false") {
        // The guest profile stays as it was set up.
        boxes_.show(page_mc_, rootXML_.child("MSG").text(), 1);
        return;
    }
    if (!rootXML_.child("NOTICE_LIST").exists() || !rootXML_.child("FILE_VERSION").exists()) {
        platform::trace("guest reply without NOTICE_LIST or FILE_VERSION; asked again");
        trial_loginError(e);
        return;
    }
    Tamsel::notice_ar = LoginReply::readNotices(rootXML_.child("NOTICE_LIST"));
    Tamsel::fileVersion_ar = LoginReply::readPacksByLevel(rootXML_.child("FILE_VERSION"));
    LoginReply::readRecommended(rootXML_);
    LoginReply::goMain(tamsel_);
}

void LoginPage::trial_loginError(Event&) {
    if (ended_) return;
    ui::drop(sendPost_);
    alertPopup_ = boxes_.showOk(page_mc_, GUEST_ERROR_TEXT, this, &LoginPage::trial_reTryLogin);
}

void LoginPage::trial_reTryLogin(Event&) {
    if (ended_) return;
    ui::closeOk(alertPopup_, this, &LoginPage::trial_reTryLogin);
    if (sendPost_) return;
    trial_login();
}

// ---- The other controls ----

void LoginPage::goRegMember(Event&) {
    if (ended_ || sendPost_) return;
    Tamsel::playTapSnd();
    ui::goPage(tamsel_, Tamsel::MEMBER_AGREE_PAGE);
}

void LoginPage::chkSave(Event&) {
    if (ended_) return;
    Tamsel::playTapSnd();
    isSaveLogin = !isSaveLogin;
    drawChkSave();
}

void LoginPage::find_idpass(Event&) {
    if (ended_) return;
    Tamsel::playTapSnd();
    const std::string url = platform::appConfig().serverBase + "/member/findid.html";
    if (!platform::Runtime::current().browser().open(url)) platform::trace("login: the find-ID page did not open");
}

void LoginPage::end() {
    if (ended_) return;
    ended_ = true;
    stopLook();
    setControls(false);
    ui::cancelRequest(sendPost_);
    rootXML_ = {};
    boxes_.endAll();
    ui::drop(alertPopup_);
    ui::removeFromParent(page_mc_);
    page_mc_.reset();
}
