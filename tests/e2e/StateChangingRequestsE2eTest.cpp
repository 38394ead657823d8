// Over real HTTP against the local service: a draw or a sign-up whose reply is cut after the
// service stored it is not sent again by the request channel (one charge, one account), and
// the same request sent again at the user's word gets the service's first reply.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <pugixml.hpp>

#include "ServiceProcess.h"
#include "com/tavrin/SendPost.h"
#include "platform/AppConfig.h"
#include "platform/Credentials.h"
#include "platform/CurlTransport.h"
#include "platform/Digest.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "shell/Tamsel.h"

using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using e2e::ServiceProcess;

namespace {

struct Channel {
    explicit Channel(const ServiceProcess& svc) : h(options()) {
        saved = platform::appConfig();
        platform::appConfig().serverBase = svc.base();
        platform::appConfig().downloadBase.clear();
    }
    ~Channel() { platform::appConfig() = saved; }
    static platform::Harness::Options options() {
        platform::Harness::Options o;
        platform::HttpSettings http;
        http.connectTimeoutMs = 5000;
        http.stallTimeoutMs = 5000;
        o.transport = std::make_unique<platform::CurlTransport>(http);
        return o;
    }
    // Sends the request and waits for its event; the reply's text, empty after "save_error".
    std::string send(const std::shared_ptr<SendPost>& post) {
        std::string heard, body;
        post->addEventListener(SendPostEvent::SAVE_END, platform::ListenerKey::of(this, 1), [&](platform::Event&) {
            heard = "save_end";
            body = post->getXML().child("RS").text();
        });
        post->addEventListener(SendPostEvent::SAVE_ERROR, platform::ListenerKey::of(this, 2),
                               [&](platform::Event&) { heard = "save_error"; });
        post->sendPost();
        h.idle(20000);
        h.advance(50);
        post->removeEventListener(SendPostEvent::SAVE_END, platform::ListenerKey::of(this, 1));
        post->removeEventListener(SendPostEvent::SAVE_ERROR, platform::ListenerKey::of(this, 2));
        events.push_back(heard);
        return body;
    }
    platform::Harness h;
    platform::AppConfig saved;
    std::vector<std::string> events;
};

std::string control(ServiceProcess& svc, const std::string& what) {
    httplib::Client c("127.0.0.1", svc.port());
    auto res = c.Get(("/__control/" + what).c_str());
    return res ? res->body : std::string();
}

// The member's coins and the count of their genies, as a fresh login tells them.
std::pair<long, int> account(ServiceProcess& svc, const std::string& uid, const std::string& password,
                             std::string* uIdx = nullptr) {
    const std::string pass = platform::sha256Hex(password);
    httplib::Client c("127.0.0.1", svc.port());
    auto res = c.Post("/app/t9d/login.html",
                      httplib::Params{{"uid", uid},
                                      {"uPass", platform::sha256Hex(uid + pass)},
                                      {"version", "0.0.14"},
                                      {"chks", platform::sha256Hex(uid)}});
    if (!res) return {-1, -1};
    pugi::xml_document d;
    d.load_string(res->body.c_str());
    auto root = d.document_element();
    if (uIdx) *uIdx = root.child("UIDX").text().get();
    int genies = 0;
    for ([[maybe_unused]] auto g : root.child("GENIE").children("GENIECHAR")) ++genies;
    return {root.child("POINT").child("COIN").text().as_llong(-1), genies};
}

int linesWith(const std::string& log, const std::string& what) {
    int n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(StateChangingRequestsE2e, ACutDrawIsChargedOnceAndItsRepeatGetsTheFirstReply) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    std::string uIdx;
    const auto before = account(svc, "demo", "demo1234", &uIdx);
    ASSERT_GT(before.first, 70000);
    Channel ch(svc);
    ASSERT_TRUE(svc.control("/__control/cut?bytes=10&path=/app/t9d/gacha.html"));
    auto draw =
        std::make_shared<SendPost>(SendPost::Fields{{"uIdx", uIdx}, {"uid", "demo"}, {"kind", "2"}}, Tamsel::GACHA_URL);
    EXPECT_EQ(ch.send(draw), "");
    EXPECT_EQ(ch.events.back(), "save_error");
    EXPECT_EQ(draw->outcome(), SendPost::Outcome::MayHaveReached) << draw->errorText();
    const std::string log = control(svc, "requests");
    EXPECT_EQ(linesWith(log, "/app/t9d/gacha.html"), 1) << log;
    const auto charged = account(svc, "demo", "demo1234");
    EXPECT_EQ(charged.first, before.first - 70000) << "charged once";
    EXPECT_EQ(charged.second, before.second + 1) << "one genie added";

    // The child asks to send it again: the service knows the request and answers as before.
    auto again = draw->repeat();
    ASSERT_TRUE(again);
    draw->end();
    EXPECT_EQ(ch.send(again), "true");
    EXPECT_EQ(account(svc, "demo", "demo1234"), charged);
    EXPECT_EQ(linesWith(control(svc, "requests"), "repeat"), 1);

    // A new draw is a new request.
    auto next =
        std::make_shared<SendPost>(SendPost::Fields{{"uIdx", uIdx}, {"uid", "demo"}, {"kind", "0"}}, Tamsel::GACHA_URL);
    EXPECT_EQ(ch.send(next), "true");
    EXPECT_EQ(account(svc, "demo", "demo1234").first, charged.first - 5000);
}

TEST(StateChangingRequestsE2e, ACutSignUpMakesOneAccountAndItsRepeatSaysRegistered) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Channel ch(svc);
    ASSERT_TRUE(svc.control("/__control/cut?bytes=5&path=/app/t9d/member_reg.html"));
    const SendPost::Fields form = {{"id", "cutkid1"},      {"pass", "abc123"}, {"name", "김민지"},
                                   {"nickname", "끊긴별"}, {"gender", "0"},    {"phone", "010-1234-5678"},
                                   {"charID", "1"},        {"basicFace", "1"}};
    auto reg = std::make_shared<SendPost>(form, Tamsel::MEMBER_REG_URL);
    ch.send(reg);
    EXPECT_EQ(ch.events.back(), "save_error");
    EXPECT_EQ(reg->outcome(), SendPost::Outcome::MayHaveReached);
    EXPECT_EQ(linesWith(control(svc, "requests"), "member_reg"), 1);
    auto again = reg->repeat();
    ASSERT_TRUE(again);
    EXPECT_EQ(ch.send(again), "1") << "registered, not a duplicate";
    // A sign-up typed again from the start is a new request, and the id is taken.
    EXPECT_NE(ch.send(std::make_shared<SendPost>(form, Tamsel::MEMBER_REG_URL)), "1");
}
