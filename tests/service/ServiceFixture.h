#pragma once
// A service on a free loopback port with its own data folder, and a client that posts forms
// and reads the XML replies the way the app does.
#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Digest.h"
#include "Service.h"

namespace service::test {

inline std::filesystem::path makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tamsel-service-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

struct Replied {
    bool arrived = false;  // a reply came at all
    int status = 0;
    std::string body;
    pugi::xml_document doc;
    bool xml = false;
    pugi::xml_node root() const { return doc.document_element(); }
    std::string text(const char* name) const { return root().child(name).text().get(); }
};

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = makeTempDir();
        startService();
    }
    void TearDown() override {
        svc_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // (Re)starts the service on the same data folder.
    void startService(Settings settings = {}) {
        svc_.reset();
        ServiceConfig cfg;
        cfg.dataDir = dir_;
        cfg.control = true;
        cfg.seed = 7;
        cfg.settings = settings;
        svc_ = std::make_unique<Service>(cfg);
        svc_->start();
    }

    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", svc_->port());
        c->set_read_timeout(10, 0);
        c->set_connection_timeout(5, 0);
        return c;
    }

    std::unique_ptr<Replied> post(const std::string& path, const httplib::Params& fields) const {
        auto r = std::make_unique<Replied>();
        auto res = client()->Post(path.c_str(), fields);
        if (!res) return r;
        r->arrived = true;
        r->status = res->status;
        r->body = res->body;
        r->xml = static_cast<bool>(r->doc.load_string(r->body.c_str())) && r->root();
        return r;
    }

    std::unique_ptr<Replied> control(const std::string& what, const httplib::Params& fields = {}) {
        auto r = post("/__control/" + what, fields);
        EXPECT_EQ(r->status, 200) << what;
        return r;
    }

    // A member signed in as the app would: its id and server index.
    struct Member {
        std::string uid;
        int64_t uidx = 0;
    };
    Member member(const std::string& uid, const std::string& password) {
        auto r = login(uid, password);
        EXPECT_EQ(r->root().child("LOGIN").text().get(), std::string("true")) << r->body;
        return {uid, std::strtoll(r->root().child("UIDX").text().get(), nullptr, 10)};
    }

    // The member login as the app sends it, from the typed password.
    std::unique_ptr<Replied> login(const std::string& uid, const std::string& password, HexCase hc = HexCase::Lower) {
        const std::string pass = sha256Hex(password, hc);
        return post(
            "/app/t9d/login.html",
            {{"uid", uid}, {"uPass", sha256Hex(uid + pass, hc)}, {"version", "0.0.14"}, {"chks", sha256Hex(uid, hc)}});
    }

    std::filesystem::path dir_;
    std::unique_ptr<Service> svc_;
};

inline int64_t num(pugi::xml_node n, const char* name) { return std::strtoll(n.child(name).text().get(), nullptr, 10); }

// The count of an item in a login reply's ITEM_LIST (0 when not listed).
inline int64_t itemCount(const Replied& login, int64_t id) {
    for (auto i : login.root().child("ITEM_LIST").children("ITEM")) {
        if (num(i, "ITEMID") == id) return num(i, "ITEMNUM");
    }
    return 0;
}

}  // namespace service::test
