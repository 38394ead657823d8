#include "InitApp.h"

#include "LoginReply.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/Utf8.h"

namespace ui = account_ui;

InitApp::InitApp(Tamsel& tamsel) : tamsel_(tamsel), kit_(tamsel) {
    page_mc_ = kit_.addClip("$m_introPage", "introPage");
    kit_.setBoxParent(page_mc_);
    curNextNum = 0;
    nextNum = 2;
    startTimer(1000, &InitApp::nextDraw);
}

InitApp::~InitApp() = default;

void InitApp::startTimer(double ms, void (InitApp::*step)()) {
    kit_.cancel(interval_m_);
    interval_m_ = kit_.after(ms, [this, step] { (this->*step)(); });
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

void InitApp::nextDraw() {
    curNextNum += 1;
    if (curNextNum < nextNum) return;
    curNextNum = 0;
    // The loading screen in place of the intro.
    ui::removeFromParent(page_mc_);
    page_mc_ = kit_.addClip("$m_loadingPage", "loadingPage");
    kit_.setBoxParent(page_mc_);
    if (auto v = ui::tf(page_mc_, "version_txt")) v->setText("version " + Tamsel::version);
    if (!Tamsel::isFirst && !Tamsel::isLogout) {
        kit_.cancel(interval_m_);
        login();
    } else {
        startTimer(2000, &InitApp::goNext);
    }
}

void InitApp::goNext() {
    if (Tamsel::isFirst) {
        kit_.go(Tamsel::SERVICE_INTRO_PAGE);
    } else if (Tamsel::isLogout) {
        kit_.go(Tamsel::LOGIN_PAGE);
    }
}

void InitApp::login() {
    if (kit_.requestOut()) return;
    // The service could not be reached: a box that only closed left the loading screen waiting
    // for good. Its OK leads to the login page, which shows the stored id, so the child can try
    // again.
    kit_.request(
        LoginReply::loginFields(), Tamsel::LOGIN_URL, [this](const platform::XmlNode& root) { loginSuccess(root); },
        PageKit::Failure::call([this] { kit_.okBox(LoginReply::TRANSPORT_ERROR_TEXT, [this] { toLogin(); }); }));
}

void InitApp::loginSuccess(const platform::XmlNode& root) {
    rootXML_ = root;
    const auto result = LoginReply::read(rootXML_, tamsel_, {LoginReply::Reader::StartUp, false});
    if (ui::answerLoginReply(result, tamsel_, kit_, [this] { toLogin(); })) return;
    if (result.outcome == LoginReply::Outcome::Refused) {
        kit_.okBox(result.msg, [this] { toLogin(); });
        // The stored login is no good: forget it at once, here and in the settings line.
        Tamsel::isLogout = true;
        Tamsel::uid.clear();
        Tamsel::pass.clear();
        auto files = std::make_shared<FileManage>();
        files->saveSetFile("./", "set.dat", "uid|pass", "|");
        platform::releaseLater(files);
        return;
    }
    // SelGenie is not a case of this page's reading.
    LoginReply::goMain(tamsel_);
}

void InitApp::toLogin() { kit_.go(Tamsel::LOGIN_PAGE); }

void InitApp::end() {
    kit_.end();
    platform::releaseLater(fileManage_);
    rootXML_ = {};
    page_mc_.reset();
}
