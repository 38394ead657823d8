// HTTPS beside plain HTTP, with a certificate made by scripts/make-cert and checked by the client.
#include <cstdlib>

#include "ServiceFixture.h"

namespace service::test {
namespace {

namespace fs = std::filesystem;

// Runs the service with a freshly made certificate and checks that its TLS port answers like the
// plain one. SetUp replaces the base version: it makes the certificates first, then starts a
// service that is given them, and the inherited TearDown removes everything under dir_. Requests
// go through tlsClient, while control still posts to the plain port.
class TlsTest : public ServiceFixture {
protected:
    void SetUp() override {
        dir_ = makeTempDir();
        certs_ = dir_ / "certs";
        const fs::path script = fs::path(TAMSEL_SERVICE_DIR) / ".." / ".." / "scripts" / "make-cert";
        const std::string cmd = "'" + script.string() + "' '" + certs_.string() + "' >/dev/null";
        // The certificates must exist before the service gets their paths. A failed script ends
        // SetUp here with no service, and the test body is then skipped.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ServiceConfig cfg;
        cfg.dataDir = dir_ / "data";
        cfg.control = true;
        cfg.certFile = (certs_ / "server.pem").string();
        cfg.keyFile = (certs_ / "server.key").string();
        svc_ = std::make_unique<Service>(cfg);
        svc_->start();
    }
    std::unique_ptr<httplib::SSLClient> tlsClient(const char* host = "127.0.0.1") const {
        auto c = std::make_unique<httplib::SSLClient>(host, svc_->tlsPort());
        c->set_ca_cert_path((certs_ / "ca.pem").string().c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(10, 0);
        return c;
    }
    fs::path certs_;
};

TEST_F(TlsTest, AnswersOverVerifiedTlsWithTheSameStoreAndFaults) {
    ASSERT_TRUE(svc_->tls());
    ASSERT_NE(svc_->tlsPort(), svc_->port());
    const std::string pass = sha256Hex("demo1234");
    const httplib::Params form = {
        {"uid", "demo"}, {"uPass", sha256Hex("demo" + pass)}, {"version", "0.0.14"}, {"chks", sha256Hex("demo")}};
    // Verification also compares the host with the certificate, so it has to be valid for the
    // address and for the name.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto res = tlsClient(host)->Post("/app/t9d/login.html", form);
        ASSERT_TRUE(res) << host << " " << httplib::to_string(res.error());
        EXPECT_NE(res->body.find("<LOGIN>true</LOGIN>"), std::string::npos) << host;
    }

    // A client that does not trust the test CA refuses the server.
    httplib::SSLClient untrusting("127.0.0.1", svc_->tlsPort());
    untrusting.set_ca_cert_path("/nonexistent-ca.pem");
    untrusting.enable_server_certificate_verification(true);
    EXPECT_FALSE(untrusting.Post("/app/t9d/login_trial.html", httplib::Params{{"version", "1"}}));

    // Faults armed on the plain port act on TLS requests too.
    control("drop");
    EXPECT_FALSE(tlsClient()->Post("/app/t9d/login_trial.html", httplib::Params{{"version", "1"}}));
    control("cut", {{"bytes", "10"}});
    EXPECT_FALSE(tlsClient()->Get("/app/t9d/down/b.dat"));
    // The same download again must be complete, which shows that one cut spoils one request and is
    // then used up.
    auto whole = tlsClient()->Get("/app/t9d/down/b.dat");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body.size(), fs::file_size(dir_ / "data" / "packs" / "b.dat"));
}

}  // namespace
}  // namespace service::test
