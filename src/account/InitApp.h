#pragma once
// The start-up page: clears what an earlier sign-in left, reads the settings line, shows the
// intro for a second and then the loading screen with the version, and either signs the
// member in by itself with the stored login or, two seconds later, opens the service
// introduction (first run) or the login page.
#include <cstdint>
#include <memory>

#include "account/AccountUi.h"
#include "platform/Timer.h"
#include "platform/Xml.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class FileManage;

class InitApp : public Page {
public:
    explicit InitApp(Tamsel& tamsel);
    ~InitApp() override;

    // The resets, the settings line, the coins, then the first step of the intro gate.
    void start();
    void end() override;

    // Steps of nextDraw() that end the intro, and those taken so far.
    std::int32_t nextNum = 2;
    std::int32_t curNextNum = 0;
    // Whether the stored-login request is out (for tests and the debug output).
    bool requestOut() const { return kit_.requestOut(); }

private:
    void nextDraw();
    void goNext();
    void login();
    void loginSuccess(const platform::XmlNode& root);
    void toLogin();
    void startTimer(double ms, void (InitApp::*step)());

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    std::shared_ptr<platform::Timer> interval_m_;
    std::shared_ptr<FileManage> fileManage_;
    platform::XmlNode rootXML_;
};
