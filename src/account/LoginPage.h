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
#include "shell/PageKit.h"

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

    bool requestOut() const { return kit_.requestOut(); }

private:
    // Member login.
    void chk_login(platform::Event& e);
    void login();
    void loginSuccess(const platform::XmlNode& root);
    // Guest entry.
    void goEx(platform::Event& e);
    void trial_login();
    void trial_loginSuccess(const platform::XmlNode& root);
    void trial_loginError();
    // The other controls.
    void goRegMember(platform::Event& e);
    void chkSave(platform::Event& e);
    void find_idpass(platform::Event& e);
    void drawChkSave();
    void idTxtFocusIn(platform::Event& e);
    void idTxtFocusOut(platform::Event& e);
    void passTxtFocusIn(platform::Event& e);
    void passTxtFocusOut(platform::Event& e);

    void setControls(bool on);

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    std::shared_ptr<platform::TextField> id_txt_, pass_txt_;
    std::shared_ptr<platform::MovieClip> idtxt_m_, pwtxt_m_;
    std::shared_ptr<platform::MovieClip> login_btn_, exLogin_btn_, regMem_btn_, save_chk_, findID_btn_;
    platform::XmlNode rootXML_;
    std::shared_ptr<platform::Timer> look_;
    bool controlsOn_ = false;
};
