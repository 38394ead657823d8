// Over real HTTP: the study-pack check downloads what the login reply lists, with progress,
// and the files on the device are the service's packs byte for byte; a service that goes
// away in the middle of a download leaves the old pack as it was and a clear message.
#include <gtest/gtest.h>

#include <httplib.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "platform/TextField.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::ServiceProcess;

namespace {
void signedIn(E2eApp& app) {
    ASSERT_NO_FATAL_FAILURE(e2e::passIntroduction(app));
    ASSERT_TRUE(app.signIn("fresh", "fresh1234", false));
    app.h.idle();
    app.h.advance(200);
    ASSERT_FALSE(Tamsel::fileVersion_ar.empty());
    // The home page asks for the word-study check.
    app.doc->changePage(Tamsel::MAIN_PAGE);
    app.doc->changePage(Tamsel::VOCASTUDY_FILECHECK);
}

std::string fetch(ServiceProcess& svc, const std::string& name) {
    httplib::Client c("127.0.0.1", svc.port());
    auto res = c.Get(("/app/t9d/down/" + name).c_str());
    return res && res->status == 200 ? res->body : std::string();
}

std::string shown(E2eApp& app, const std::string& path) { return app.h.text(path).value_or("(none)"); }
}  // namespace

TEST(PackDownloadE2e, DownloadsEveryListedPackByteForByte) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.base());
    signedIn(app);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_TRUE(app.h.tap("btn_yes")) << app.h.lastError() << "\n" << app.h.dump();
    app.h.idle(30000);
    app.h.advance(100);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);  // the run follows the check
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);
    platform::DiskFileSystem files(device.storage);
    for (const auto& pack : Tamsel::fileVersion_ar) {
        const auto local = files.read(pack.filename);
        ASSERT_TRUE(local) << pack.filename;
        EXPECT_EQ(*local, fetch(svc, pack.filename)) << pack.filename;
    }
    EXPECT_FALSE(app.h.exists("downLoad_mc"));
}

TEST(PackDownloadE2e, TheServiceGoingAwayMidDownloadKeepsTheOldPack) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    // An older pack already on the device.
    platform::DiskFileSystem files(device.storage);
    const std::string oldPack = "1|1|3^old|abc";
    {
        E2eApp app(device, svc.base());
        ASSERT_TRUE(files.write("a.dat", oldPack));
        signedIn(app);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
        ASSERT_TRUE(svc.control("/__control/slow?count=50&rate=20000&path=/app/t9d/down/"));
        ASSERT_TRUE(app.h.tap("btn_yes"));
        // Let some of the first pack arrive, then the service dies.
        for (int i = 0; i < 20; ++i) {
            app.h.advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_NE(shown(app, "downMemory_txt"), "(none)");
        svc.kill();
        app.h.idle(30000);
        app.h.advance(200);
        // A clear message, the check still waiting for the user, and the old pack intact.
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
        bool message = false;
        for (const auto& c : app.doc->children())
            if (c->symbolName() == "$m_alert_type2") message = true;
        EXPECT_TRUE(message) << app.h.dump();
        EXPECT_EQ(files.read("a.dat"), oldPack);
        ASSERT_TRUE(app.h.tap("btn_ok"));
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);  // like a refusal: back where it was asked
        EXPECT_TRUE(app.doc->isBgmPlaying);
    }
}
