// Over real HTTP and HTTPS: a member signs in, the next start signs in by itself, and a
// service that answers 500 gets the resends and then the transport-error box.
#include <gtest/gtest.h>

#include <httplib.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "platform/TextField.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::passIntroduction;
using e2e::ServiceProcess;

namespace {
bool onHomeOrNotice() { return Tamsel::cur_page == Tamsel::MAIN_PAGE || Tamsel::cur_page == Tamsel::NOTICEEVENT_PAGE; }

// Counts how often the path occurs as text in the service's request log, so a longer path
// containing it counts too. Returns -1 when the service gives no answer, which keeps that apart
// from zero requests.
int requestsTo(ServiceProcess& svc, const std::string& path) {
    httplib::Client c("127.0.0.1", svc.port());
    auto res = c.Get("/__control/requests");
    if (!res) return -1;
    int n = 0;
    for (size_t at = res->body.find(path); at != std::string::npos; at = res->body.find(path, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(LoginE2e, AMemberSignsInAndTheNextStartSignsInByItself) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signIn("demo", "demo1234", true)) << app.h.lastError();
        app.h.idle();
        app.h.advance(200);
        EXPECT_TRUE(onHomeOrNotice()) << "page " << Tamsel::cur_page << "\n" << app.h.dump();
        EXPECT_GT(Tamsel::uIdx, 0u);
        // The typed demo1234 has 8 characters, so a length of 64 shows that pass no longer holds
        // the typed text.
        EXPECT_EQ(Tamsel::pass.size(), 64u);
    }
    // The settings line keeps the id, never the digest; the digest is in the credential file.
    auto setDat = platform::DiskFileSystem(device.storage).readText("set.dat");
    ASSERT_TRUE(setDat);
    EXPECT_NE(setDat->find("demo"), std::string::npos);
    // Relies on pass being filled, as checked above: an empty string would be found at position 0
    // and fail this line.
    EXPECT_EQ(setDat->find(Tamsel::pass), std::string::npos);
    {
        // Neither passIntroduction nor signIn is called on this second start; the stored sign-in
        // alone has to reach the home or notice page.
        E2eApp again(device, svc.base());
        again.h.idle();
        again.h.advance(1500);
        again.h.idle();
        EXPECT_TRUE(onHomeOrNotice()) << "page " << Tamsel::cur_page;
        EXPECT_EQ(Tamsel::uid, "demo");
    }
}

TEST(LoginE2e, AnHttp500IsResentThenShownAsATransportError) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.base());
    passIntroduction(app);
    ASSERT_TRUE(app.waitForPage(Tamsel::LOGIN_PAGE));
    // Set once the login page is up and before the sign-in. Four errors cover all four attempts;
    // with three, the last resend would get a normal answer.
    ASSERT_TRUE(svc.control("/__control/error?count=4&path=/app/t9d/login.html"));
    // signIn is expected to return true although the login fails, so its result does not prove a
    // login; the page check below settles it.
    ASSERT_TRUE(app.signIn("demo", "demo1234", false));
    app.h.idle();
    app.h.advance(200);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(requestsTo(svc, "/app/t9d/login.html"), 4);  // the first transfer and three resends
    bool shown = false;
    for (const char* path : {"txt", "alertPopup_mc.txt"})
        if (auto t = app.h.text(path); t && *t == "통신 오류입니다. 다시 시도해 주세요.") shown = true;
    EXPECT_TRUE(shown) << app.h.dump();
}

TEST(LoginE2e, SignsInOverHttpsTrustingTheServicesCertificate) {
    const std::string certs = e2e::testCertificates();
    ASSERT_FALSE(certs.empty());
    ServiceProcess svc({true, certs});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    // The authority file comes from the same folder as the service's certificate; without this
    // argument the next test expects the login to fail.
    E2eApp app(device, svc.tlsBase(), certs + "/ca.pem");
    passIntroduction(app);
    ASSERT_TRUE(app.signIn("fresh", "fresh1234", false));
    app.h.idle();
    app.h.advance(200);
    EXPECT_TRUE(onHomeOrNotice()) << "page " << Tamsel::cur_page << "\n" << app.h.dump();
}

TEST(LoginE2e, WithoutTheCertificateTheLoginIsATransportError) {
    const std::string certs = e2e::testCertificates();
    ServiceProcess svc({true, certs});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.tlsBase());
    passIntroduction(app);
    ASSERT_TRUE(app.signIn("fresh", "fresh1234", false));
    app.h.idle();
    app.h.advance(200);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    // A successful login gives a uIdx above 0, as the first test checks, so 0 means no member was
    // signed in.
    EXPECT_EQ(Tamsel::uIdx, 0u);
}
