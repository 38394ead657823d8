#pragma once
// The login page: the member login form with remember-login, the guest entry, the way to
// registration and to the find-ID web page; and, right after the first-genie choice, the
// login again with the id and digest already held, without the form.
//
// The page holds one request at a time: taps that would start another while one is out do
// nothing, so every reply is read by the handler of the request it answers.
#include <cstdint>
#include <memory>
#include <string>

#include "account/AccountUi.h"
#include "com/tavrin/SendPost.h"
#include "platform/Timer.h"
#include "platform/Xml.h"
#include "shell/Page.h"

class LoginPage : public Page {
public:
    // Remember-login: off at every app start, kept for the whole run.
    static inline bool isSaveLogin = false;

    explicit LoginPage(Tamsel& tamsel);
    ~LoginPage() override;

    // The resets of a sign-in, the coins, then drawPage().
    void start();
    // The form, or the login again after the genie choice.
    void drawPage();
    void end() override;

    bool requestOut() const { return sendPost_ != nullptr; }

private:
    // Member login.
    void chk_login(platform::Event& e);
    void login();
    void loginSuccess(platform::Event& e);
    void loginError(platform::Event& e);
    void onKeyFailureOk(platform::Event& e);
    // Guest entry.
    void goEx(platform::Event& e);
    void trial_login();
    void trial_loginSuccess(platform::Event& e);
    void trial_loginError(platform::Event& e);
    void trial_reTryLogin(platform::Event& e);
    // The other controls.
    void goRegMember(platform::Event& e);
    void chkSave(platform::Event& e);
    void find_idpass(platform::Event& e);
    void drawChkSave();
    void idTxtFocusIn(platform::Event& e);
    void idTxtFocusOut(platform::Event& e);
    void passTxtFocusIn(platform::Event& e);
    void passTxtFocusOut(platform::Event& e);
    void onLookAgain(platform::Event& e);

    void setControls(bool on);
    void send(com::tavrin::SendPost::Fields fields, const char* url, void (LoginPage::*onEnd)(platform::Event&),
              void (LoginPage::*onError)(platform::Event&));
    void stopLook();

    Tamsel& tamsel_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    std::shared_ptr<platform::TextField> id_txt_, pass_txt_;
    std::shared_ptr<platform::MovieClip> idtxt_m_, pwtxt_m_;
    std::shared_ptr<platform::MovieClip> login_btn_, exLogin_btn_, regMem_btn_, save_chk_, findID_btn_;
    std::shared_ptr<com::tavrin::SendPost> sendPost_;
    platform::XmlNode rootXML_;
    std::shared_ptr<AlertPopup> alertPopup_;
    std::shared_ptr<platform::Timer> look_;
    account_ui::Boxes boxes_;
    bool controlsOn_ = false;
    bool ended_ = false;
};
