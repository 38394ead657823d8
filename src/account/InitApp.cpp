#include "InitApp.h"

#include "LoginReply.h"
#include "com/tavrin/SendPostEvent.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/Utf8.h"

using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::Event;
namespace ui = account_ui;

InitApp::InitApp(Tamsel& tamsel) : tamsel_(tamsel) {
    page_mc_ = ui::makeClip("$m_introPage");
    page_mc_->setName("introPage");
    tamsel_.main_mc->addChild(page_mc_);
    curNextNum = 0;
    nextNum = 2;
    startTimer(1000, &InitApp::onIntroTimer);
}

InitApp::~InitApp() {
    // Destroyed only after every handler has unwound: the timer can simply go.
    if (interval_m_) {
        interval_m_->stop();
        interval_m_->removeAllEventListeners();
    }
}

void InitApp::startTimer(double ms, void (InitApp::*handler)(Event&)) {
    stopTimer();
    interval_m_ = std::make_shared<platform::Timer>(ms, 1);
    interval_m_->addEventListener(platform::events::TIMER, this, handler);
    interval_m_->start();
}

void InitApp::stopTimer() {
    if (!interval_m_) return;
    interval_m_->stop();
    interval_m_->removeAllEventListeners();
    // The timer may be the one whose tick is being handled.
    ui::drop(interval_m_);
}

void InitApp::start() {
    // 1. What an earlier sign-in left.
    LoginReply::resetSignedInState(tamsel_);
    // 2. The settings line; a missing file is made, and that read marks the first run.
    fileManage_ = std::make_shared<FileManage>();
    const auto fields = fileManage_->loadSetFile("./", "set.dat");
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    // 3. First run.
    if (field(0) == "0") {
        Tamsel::isFirst = true;
        Tamsel::isTutorial = Tamsel::isTutorial_bean = Tamsel::isTutorial_valley = true;
    } else {
        Tamsel::isFirst = false;
    }
    // 4. The stored id.
    if (!field(2).empty()) {
        Tamsel::uid = field(2);
    } else {
        Tamsel::uid.clear();
        Tamsel::isLogout = true;
    }
    // 5. The stored password digest; a short value is a password kept by an older version,
    // replaced here by its digest.
    if (!field(5).empty()) {
        Tamsel::pass = field(5);
        if (platform::utf8::count(Tamsel::pass) < 60) {
            Tamsel::pass = LoginReply::digest(Tamsel::pass);
            fileManage_->saveSetFile("./", "set.dat", "pass", Tamsel::pass);
        }
    } else {
        Tamsel::pass.clear();
        Tamsel::isLogout = true;
    }
    // 6., 7. The sound switches; an empty one is on, and written so.
    if (!field(3).empty()) {
        Tamsel::isBgmSnd = field(3) == "1";
    } else {
        Tamsel::isBgmSnd = true;
        fileManage_->saveSetFile("./", "set.dat", "isBgm", "1");
    }
    if (!field(4).empty()) {
        Tamsel::isEffectSnd = field(4) == "1";
    } else {
        Tamsel::isEffectSnd = true;
        fileManage_->saveSetFile("./", "set.dat", "isEffectSnd", "1");
    }
    // 8. Coins. 9. The first step of the intro gate (the timer gives the second).
    Tamsel::initCoin();
    nextDraw();
}

void InitApp::onIntroTimer(Event&) {
    if (ended_) return;
    nextDraw();
}

void InitApp::nextDraw() {
    curNextNum += 1;
    if (curNextNum < nextNum) return;
    curNextNum = 0;
    // The loading screen in place of the intro.
    ui::removeFromParent(page_mc_);
    page_mc_ = ui::makeClip("$m_loadingPage");
    page_mc_->setName("loadingPage");
    tamsel_.main_mc->addChild(page_mc_);
    if (auto v = ui::tf(page_mc_, "version_txt")) v->setText("version " + Tamsel::version);
    if (!Tamsel::isFirst && !Tamsel::isLogout) {
        stopTimer();
        login();
    } else {
        startTimer(2000, &InitApp::onWaitTimer);
    }
}

void InitApp::onWaitTimer(Event&) {
    if (ended_) return;
    goNext();
}

void InitApp::goNext() {
    if (Tamsel::isFirst) {
        ui::goPage(tamsel_, Tamsel::SERVICE_INTRO_PAGE);
    } else if (Tamsel::isLogout) {
        ui::goPage(tamsel_, Tamsel::LOGIN_PAGE);
    }
}

void InitApp::login() {
    if (sendPost_) return;
    sendPost_ = std::make_shared<SendPost>(LoginReply::loginFields(), Tamsel::LOGIN_URL);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, &InitApp::loginSuccess);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, &InitApp::loginError);
    sendPost_->sendPost();
}

void InitApp::loginSuccess(Event&) {
    if (ended_ || !sendPost_) return;
    rootXML_ = ui::takeReply(sendPost_);
    const auto result = LoginReply::read(rootXML_, tamsel_, {LoginReply::Reader::StartUp, false});
    if (ui::answerLoginReply(result, tamsel_, boxes_, page_mc_, alertPopup_, this, &InitApp::onToLogin)) return;
    if (result.outcome == LoginReply::Outcome::Refused) {
        alertPopup_ = boxes_.showOk(page_mc_, result.msg, this, &InitApp::onToLogin);
        // The stored login is no good: forget it at once, here and in the settings line.
        Tamsel::isLogout = true;
        Tamsel::uid.clear();
        Tamsel::pass.clear();
        auto files = std::make_shared<FileManage>();
        files->saveSetFile("./", "set.dat", "uid|pass", "|");
        ui::drop(files);
        return;
    }
    // SelGenie is not a case of this page's reading.
    LoginReply::goMain(tamsel_);
}

void InitApp::loginError(Event&) {
    if (ended_) return;
    ui::drop(sendPost_);
    boxes_.show(page_mc_, LoginReply::TRANSPORT_ERROR_TEXT, 1);
}

void InitApp::onToLogin(Event&) {
    if (ended_) return;
    ui::closeOkAndGo(alertPopup_, this, &InitApp::onToLogin, tamsel_, Tamsel::LOGIN_PAGE);
}

void InitApp::end() {
    if (ended_) return;
    ended_ = true;
    stopTimer();
    ui::drop(fileManage_);
    ui::cancelRequest(sendPost_);
    rootXML_ = {};
    boxes_.endAll();
    ui::drop(alertPopup_);
    ui::removeFromParent(page_mc_);
    page_mc_.reset();
}
