#pragma once
// The real app, headless, against a running local service: the curl transport, files on disk
// and a credential file, so that a second start finds what the first one stored.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/AppPages.h"
#include "account/LoginPage.h"
#include "platform/AppConfig.h"
#include "platform/Credentials.h"
#include "platform/CurlTransport.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace e2e {

struct Device {
    // Where one simulated device keeps its files and its stored secret.
    std::string storage;
    std::string credential;
    Device() {
        static int n = 0;
        auto base = std::filesystem::temp_directory_path() /
            ("tamsel-e2e-device-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        storage = (base / "storage").string();
        credential = (base / "secret" / "credential").string();
    }
};

class E2eApp {
public:
    E2eApp(const Device& device, const std::string& server, const std::string& caFile = "")
        : h(options(device, caFile)) {
        auto& cfg = platform::appConfig();
        cfg.serverBase = server;
        cfg.downloadBase.clear();
        cfg.caFile = caFile;
        LoginPage::isSaveLogin = false;
        PageRegistry::instance().clear();
        registerAppPages();
        doc = platform::make<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
        h.frames(1);
    }
    ~E2eApp() { PageRegistry::instance().clear(); }

    // Lets app time and real time pass until the page id is current (bounded).
    bool waitForPage(std::uint32_t page, int maxRealMs = 20000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
        while (Tamsel::cur_page != page) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.idle(2000);
            if (Tamsel::cur_page != page) h.advance(100);
        }
        return true;
    }
    // A member signs in through the login page (reached from the start-up page).
    bool signIn(const std::string& id, const std::string& password, bool remember) {
        if (!waitForPage(Tamsel::LOGIN_PAGE)) return false;
        h.advance(500);
        if (remember && !h.tap("save_chk")) return false;
        if (!h.type("id_txt", id) || !h.type("pass_txt", password)) return false;
        return h.tap("login_btn");
    }
    // The same, then the reply: true once the home page (or the login notice) is up.
    bool signInHome(const std::string& id, const std::string& password) {
        if (!signIn(id, password, false)) return false;
        h.idle();
        h.advance(200);
        return Tamsel::cur_page == Tamsel::MAIN_PAGE || Tamsel::cur_page == Tamsel::NOTICEEVENT_PAGE;
    }

    platform::Harness h;
    std::shared_ptr<Tamsel> doc;

private:
    static platform::Harness::Options options(const Device& device, const std::string& caFile) {
        platform::Harness::Options o;
        o.strictAssets = true;
        platform::HttpSettings http;
        http.caFile = caFile;
        http.connectTimeoutMs = 5000;
        http.stallTimeoutMs = 5000;
        o.transport = std::make_unique<platform::CurlTransport>(http);
        o.files = std::make_unique<platform::DiskFileSystem>(device.storage);
        o.credentials = std::make_unique<platform::FileCredentialStore>(device.credential);
        return o;
    }
};

// The first start shows the introduction; tapping through it opens the login page.
inline void passIntroduction(E2eApp& app) {
    ASSERT_TRUE(app.waitForPage(Tamsel::SERVICE_INTRO_PAGE));
    for (int i = 0; i < 4 && Tamsel::cur_page == Tamsel::SERVICE_INTRO_PAGE; ++i) {
        app.h.tap("serviceIntro");
        app.h.advance(100);
    }
}

}  // namespace e2e
