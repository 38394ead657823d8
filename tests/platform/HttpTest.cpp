// HTTP: the form encoding, the scripted transport, the loader's events, and the curl
// transport against a real server on the loopback interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <functional>
#include <cstdlib>
#include <thread>

#include "TempFolder.h"
#include "platform/AssetLibrary.h"
#include "platform/Browser.h"
#include "platform/Credentials.h"
#include "platform/CurlTransport.h"
#include "platform/FakeTransport.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Http.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SoundBackend.h"

using namespace platform;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

using Form = std::vector<std::pair<std::string, std::string>>;

// What a transport delivered, in order: "open", "p:<loaded>/<total>" and "done".
struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::optional<HttpResult> result;

    // Each callback captures this recorder by address, so a recorder has to stay where it is until
    // its transfer is done or cancelled.
    HttpCallbacks callbacks() {
        HttpCallbacks cb;
        cb.opened = [this] { calls.push_back("open"); };
        // Progress is kept twice: as number pairs, which a test can compare by size, and as text
        // in `calls`, which shows its place between "open" and "done".
        cb.progress = [this](std::uint64_t loaded, std::uint64_t total) {
            progress.emplace_back(loaded, total);
            calls.push_back("p:" + std::to_string(loaded) + "/" + std::to_string(total));
        };
        cb.done = [this](const HttpResult& r) {
            result = r;
            calls.push_back("done");
        };
        return cb;
    }
};

// With no form given the request carries an empty one, for which encodeForm yields an empty body.
HttpRequest post(std::string url, Form form = {}) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = std::move(url);
    r.form = std::move(form);
    return r;
}

HttpRequest get(std::string url) {
    HttpRequest r;
    r.method = HttpRequest::Method::Get;
    r.url = std::move(url);
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Form encoding and URL parts

TEST(FormEncoding, EveryNameAndValueIsPercentEncodedInOrder) {
    // `body` is the exact text expected on the wire, and it also labels the row that fails.
    struct Case {
        Form form;
        std::string body;
    };
    // A space becomes %20 and not a plus, so a typed plus has to become %2B to stay distinct from
    // it. Hangul is encoded byte by byte: 한 is the three UTF-8 bytes ED 95 9C. The "raw" row
    // passes its length of 2 explicitly, because a plain literal would end at the zero byte and
    // the expected %00 would be missing.
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"uid", "kid01"}}, "uid=kid01"},
        {{{"nick", "한글"}}, "nick=%ED%95%9C%EA%B8%80"},
        {{{"q", "a b"}}, "q=a%20b"},
        // Typed text cannot add or split fields.
        {{{"nick", "x&charID=6"}}, "nick=x%26charID%3D6"},
        {{{"p", "1+1=2%"}}, "p=1%2B1%3D2%25"},
        {{{"e", ""}, {"f", ""}}, "e=&f="},
        {{{"z", "1"}, {"a", "2"}, {"z", "3"}}, "z=1&a=2&z=3"},
        {{{"k", "Az09-_.~"}}, "k=Az09-_.~"},
        {{{"k", "/?#:@!*'()\n"}}, "k=%2F%3F%23%3A%40%21%2A%27%28%29%0A"},
        {{{"a b", "c"}}, "a%20b=c"},
        {{{"raw", std::string("\xFF\x00", 2)}}, "raw=%FF%00"},
    };
    for (const auto& c : cases) EXPECT_EQ(encodeForm(c.form), c.body) << c.body;
}

TEST(UrlParts, PathIsWhatFollowsTheHostWithoutQuery) {
    // A URL with nothing after its host still has the path "/", also when a query follows the host
    // directly. The last row has no host at all and is taken as a path already.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://h.example/app/t9d/login.html", "/app/t9d/login.html"},
        {"http://h.example:8080/app/t9d/down/a.dat?v=3", "/app/t9d/down/a.dat"},
        {"http://h.example/x#frag", "/x"},
        {"http://h.example", "/"},
        {"http://h.example?x=1", "/"},
        {"/app/t9d/login.html", "/app/t9d/login.html"},
    };
    for (const auto& [url, path] : cases) EXPECT_EQ(urlPath(url), path) << url;
    // The scheme comes back in lower case, so callers can compare it with plain lower-case text. A
    // URL without one gives an empty string.
    EXPECT_EQ(urlScheme("HTTPS://h/x"), "https");
    EXPECT_EQ(urlScheme("/x"), "");
}

// ---------------------------------------------------------------------------------------------
// The scripted transport

TEST(FakeTransport, ImmediateReplyArrivesAtTheNextPollNeverInsideStart) {
    FakeTransport fake;
    fake.on("/ok").reply(200, "<R/>");
    fake.on("/bad").fail("connection refused");
    Recorder a, b, c;
    // Three outcomes are put under way together: a reply, a transport failure and a path that no
    // rule matches. start() only queues them, which is why the recorders stay empty and inFlight()
    // counts 3.
    fake.start(post("http://h/ok"), a.callbacks());
    fake.start(post("http://h/bad"), b.callbacks());
    fake.start(post("http://h/unknown"), c.callbacks());
    EXPECT_TRUE(a.calls.empty());
    EXPECT_TRUE(b.calls.empty());
    EXPECT_TRUE(c.calls.empty());
    EXPECT_EQ(fake.inFlight(), 3u);

    fake.poll(0);
    // All three need a result here, the unmatched request too. The ASSERT stops the test before
    // the lines below read an optional that is empty.
    ASSERT_TRUE(a.result && b.result && c.result);
    EXPECT_TRUE(a.result->ok);
    EXPECT_EQ(a.result->status, 200);
    EXPECT_EQ(a.result->body, "<R/>");
    EXPECT_FALSE(b.result->ok);
    // Status 0 marks a request that got no HTTP answer at all. The reason is then in `error`.
    EXPECT_EQ(b.result->status, 0);
    EXPECT_EQ(b.result->error, "connection refused");
    EXPECT_EQ(fake.inFlight(), 0u);
}

TEST(FakeTransport, RequestStartedFromACallbackWaitsForTheNextPoll) {
    FakeTransport fake;
    fake.on("/r").fail("reset");
    int transfers = 0;
    // `send` and `cb` refer to each other, so `send` is declared empty first and filled in after
    // the callback that calls it.
    std::function<void()> send;
    HttpCallbacks cb;
    cb.done = [&](const HttpResult&) {
        if (transfers < 4) send();  // an immediate resend, as the request channel does
    };
    send = [&] {
        ++transfers;
        fake.start(post("http://h/r"), cb);
    };
    send();
    // The first send makes `transfers` 1. This poll delivers its failure, and the callback sends
    // number 2, which must not be answered within the same poll. If it were, the chain would run
    // on to 4 right here.
    fake.poll(0);
    EXPECT_EQ(transfers, 2);
    fake.poll(33);
    EXPECT_EQ(transfers, 3);
    // Polls 33 and 66 bring the count to 3 and 4. The poll at 99 fails the fourth transfer, and
    // since 4 < 4 is false nothing is sent again, so no request is left in flight.
    fake.poll(66);
    fake.poll(99);
    EXPECT_EQ(transfers, 4);
    EXPECT_EQ(fake.inFlight(), 0u);
}

TEST(FakeTransport, QueueRepeatsItsLastReplyAndLaterRulesComeFirst) {
    FakeTransport fake;
    fake.on("/login").fail("timeout").fail("reset").reply(200, "first");
    // Sends one request and reports its outcome as one string. The poll is one millisecond past
    // the transport's own clock, so time moves forward on every call, and the recorder can be
    // local because the reply is delivered before the lambda returns.
    auto send = [&] {
        Recorder r;
        fake.start(post("http://h/login"), r.callbacks());
        fake.poll(fake.now() + 1);
        return r.result->ok ? r.result->body : "error:" + r.result->error;
    };
    // The rule holds three outcomes, used up from left to right: timeout, reset, then "first". The
    // fourth request finds none left and gets the last one again.
    EXPECT_EQ(send(), "error:timeout");
    EXPECT_EQ(send(), "error:reset");
    EXPECT_EQ(send(), "first");
    EXPECT_EQ(send(), "first");

    // A test overrides its fixture's rule for one request; then the old rule answers again.
    fake.on("/login").reply(200, "override").once();
    EXPECT_EQ(send(), "override");
    EXPECT_EQ(send(), "first");

    // This rule matches on a form field instead of a path. The "/login" rule would match the same
    // request, but the one added later is asked first, so bob gets the 403.
    fake.on([](const FakeRequest& r) { return r.field("uid") == "bob"; }).reply(403, "no bob");
    Recorder bob;
    fake.start(post("http://h/login", {{"uid", "bob"}}), bob.callbacks());
    fake.poll(fake.now() + 1);
    EXPECT_FALSE(bob.result->ok);
    EXPECT_EQ(bob.result->status, 403);
    EXPECT_EQ(bob.result->body, "no bob");
    // A refusal by status is not a transport failure: `ok` is false and the status and body are
    // kept, but `error` stays empty.
    EXPECT_TRUE(bob.result->error.empty());
}

TEST(FakeTransport, RecordsRequestsAndLogsUnmatchedOnesWithoutTheirFields) {
    FakeTransport fake;
    // Sets the clock before anything starts, so `startedMs` below can be checked against a known
    // 1000.
    fake.setNow(1000);
    // The reply is computed from the request itself, so the name in the body proves that the rule
    // was handed the decoded form field.
    fake.on("/a").respond([](const FakeRequest& r) {
        FakeReply reply;
        reply.body = "hello " + r.field("name");
        return reply;
    });
    Recorder a, b;
    fake.start(post("https://h/a", {{"name", "민수"}, {"n", "1"}}), a.callbacks());
    fake.start(post("https://h/secret", {{"uPass", "deadbeef"}}), b.callbacks());
    fake.poll(1010);

    ASSERT_EQ(fake.requests().size(), 2u);
    const FakeRequest& r = fake.requests()[0];
    EXPECT_EQ(r.method, HttpRequest::Method::Post);
    EXPECT_EQ(r.url, "https://h/a");
    EXPECT_EQ(r.path, "/a");
    EXPECT_EQ(r.form, (Form{{"name", "민수"}, {"n", "1"}}));
    EXPECT_EQ(r.body, "name=%EB%AF%BC%EC%88%98&n=1");
    EXPECT_EQ(r.startedMs, 1000);
    EXPECT_EQ(a.result->body, "hello 민수");

    EXPECT_FALSE(b.result->ok);
    EXPECT_EQ(b.result->status, 404);
    // The matched request leaves no log line, so the one line belongs to the unmatched request. It
    // has to name the URL and must not contain the value of the field.
    ASSERT_EQ(fake.log().size(), 1u);
    EXPECT_THAT(fake.log()[0], HasSubstr("https://h/secret"));
    EXPECT_THAT(fake.log()[0], Not(HasSubstr("deadbeef")));

    EXPECT_EQ(fake.requestsTo("/a").size(), 1u);
    fake.clearRequests();
    EXPECT_TRUE(fake.requests().empty());
}

TEST(FakeTransport, DelayHoldsTheReplyUntilItsTime) {
    FakeTransport fake;
    fake.setNow(100);
    fake.on("/slow").reply(200, "x").delay(500);
    Recorder r;
    fake.start(get("http://h/slow"), r.callbacks());
    // The request starts at 100 with a delay of 500, so it is due at 600. At 599 not even "open"
    // has come: the delay holds back everything, not just the body. The body "x" is one byte long,
    // hence "p:1/1".
    fake.poll(599);
    EXPECT_TRUE(r.calls.empty());
    fake.poll(600);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"open", "p:1/1", "done"}));
}

TEST(FakeTransport, ChunkedDownloadReportsProgressOverTime) {
    FakeTransport fake;
    // 10,000 bytes in chunks of 4,000 make three chunks, at 0, 100 and 200 ms, the last of 2,000
    // bytes. The poll at 250 finds the second and third both due and reports them as one step from
    // 4,000 to 10,000. The total shown is the announced 12,000, and ending short of it does not
    // make the reply fail.
    fake.on("/down/a.dat").chunked(10000, 4000, 100).announce(12000);
    Recorder r;
    fake.start(get("http://h/down/a.dat"), r.callbacks());
    fake.poll(0);  // first chunk
    fake.poll(50);  // nothing new
    fake.poll(250);  // two more chunks, reported together; the last is short
    EXPECT_EQ(r.calls, (std::vector<std::string>{"open", "p:4000/12000", "p:10000/12000", "done"}));
    ASSERT_TRUE(r.result);
    EXPECT_TRUE(r.result->ok);
    EXPECT_EQ(r.result->body, FakeTransport::patternBody(10000));
}

TEST(FakeTransport, ResetAfterBytesGivesProgressThenAnError) {
    FakeTransport fake;
    // The second chunk would bring the count to 6,000, but the cut comes at 5,000, so the last
    // progress is 5,000 of 10,000.
    fake.on("/cut").chunked(10000, 3000, 10).resetAfter(5000);
    Recorder r;
    fake.start(get("http://h/cut"), r.callbacks());
    for (int t = 0; t <= 100; t += 10) fake.poll(t);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"open", "p:3000/10000", "p:5000/10000", "done"}));
    EXPECT_FALSE(r.result->ok);
    // The answer had begun before the cut, so its status and the bytes received so far are kept
    // beside the error. That differs from a refused connection, which has status 0.
    EXPECT_EQ(r.result->status, 200);
    EXPECT_EQ(r.result->error, "connection reset");
    EXPECT_EQ(r.result->body.size(), 5000u);
}

TEST(FakeTransport, CancelStopsDeliveryAlsoFromInsideCallbacks) {
    FakeTransport fake;
    fake.on("/a").chunked(300, 100, 10);
    fake.on("/b").reply(200, "b").delay(5);

    // Cancelled before its time: never heard of again.
    Recorder early;
    const auto earlyId = fake.start(get("http://h/a"), early.callbacks());
    fake.cancel(earlyId);
    fake.cancel(earlyId);  // twice is harmless

    // Cancelled in its own progress callback, and cancelling another request that is due.
    Recorder other;
    const auto otherId = fake.start(get("http://h/b"), other.callbacks());
    // The progress handler reads `selfId` by reference, and it gets its value only when start()
    // returns. This works because callbacks do not run inside start().
    std::uint64_t selfId = 0;
    int progressCalls = 0;
    bool done = false;
    HttpCallbacks cb;
    cb.progress = [&](std::uint64_t, std::uint64_t) {
        ++progressCalls;
        fake.cancel(selfId);
        fake.cancel(otherId);
    };
    cb.done = [&](const HttpResult&) { done = true; };
    selfId = fake.start(get("http://h/a"), cb);

    // The polls run well past the times of all the chunks and of the 5 ms delay, so anything that
    // outlived its cancel would show up in the checks below.
    for (int t = 0; t <= 100; t += 10) fake.poll(t);
    EXPECT_TRUE(early.calls.empty());
    EXPECT_TRUE(other.calls.empty());
    EXPECT_EQ(progressCalls, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(fake.inFlight(), 0u);
    // A cancelled request stays in the record, in the order of starting: index 0 is `early` and
    // index 1 is `other`.
    EXPECT_TRUE(fake.requests()[0].cancelled);
    EXPECT_TRUE(fake.requests()[1].cancelled);
}

TEST(FakeTransport, ModifierWithoutAReplyIsAScriptError) {
    FakeTransport fake;
    // delay() changes the reply queued before it. This rule has none yet, so the call throws
    // instead of being silently dropped.
    EXPECT_THROW(fake.on("/x").delay(10), std::logic_error);
}

// ---------------------------------------------------------------------------------------------
// The loader, through a runtime

namespace {

struct LoaderFixture {
    // Without an argument the runtime gets a scripted transport, reachable through `fake`. With a
    // transport passed in, `fake` stays null, and such a test must not use it.
    explicit LoaderFixture(std::unique_ptr<HttpTransport> http = nullptr)
        : rt(makeServices(std::move(http)), 0, 1'700'000'000'000) {}
    // Runs while `rt` is being constructed, so it may touch only members declared before `rt`.
    RuntimeServices makeServices(std::unique_ptr<HttpTransport> http) {
        RuntimeServices s;
        s.assets = std::make_unique<AssetLibrary>(std::string(TAMSEL_TEST_DATA) + "/empty-assets");
        if (!http) {
            auto f = std::make_unique<FakeTransport>();
            // The plain pointer is taken before ownership moves on to the runtime's services. It
            // can be used for as long as `rt` lives.
            fake = f.get();
            http = std::move(f);
        }
        s.http = std::move(http);
        return s;
    }
    void frames(int n) {
        // The time is worked out from the running frame count, not by adding a rounded step.
        // Frames 1, 2 and 3 fall at 33, 66 and 100 ms, where steps of 33 would give 99. The count
        // carries over between calls, so the clock never goes back.
        for (int i = 0; i < n; ++i) rt.tick(++frame * 1000 / 30);
    }

    // Must stay above `rt`. Members are initialised in order of declaration, and building `rt`
    // calls makeServices(), which sets this pointer. Declared below, it would be reset to null
    // afterwards.
    FakeTransport* fake = nullptr;
    Runtime rt;
    std::int64_t frame = 0;
};

// Listens to every loader event and writes them down in order.
struct LoaderLog {
    std::vector<std::string> events;
    explicit LoaderLog(UrlLoader& l, std::function<void(const std::string&)> also = {}) {
        // Registers one listener for one event type. The listener holds the addresses of this log
        // and of the loader, so both have to be there while events can arrive.
        auto add = [&, also](const char* type) {
            // The five listeners share one owner, so the hash of the type gives each its own
            // number in the key.
            l.addEventListener(type, ListenerKey::of(this, std::hash<std::string>{}(type)), [this, &l, also](Event& e) {
                std::string s = e.type();
                // The kind of event decides what is added to its name: byte counts such as
                // "progress:1000/2000", or the text of an error. The status is read from the
                // loader, so it must already be set there when the event goes out.
                if (auto* p = dynamic_cast<ProgressEvent*>(&e)) {
                    s += ":" + std::to_string(p->bytesLoaded()) + "/" + std::to_string(p->bytesTotal());
                } else if (auto* err = dynamic_cast<ErrorEvent*>(&e)) {
                    s += ":" + err->text();
                } else if (e.type() == events::HTTP_STATUS) {
                    s += ":" + std::to_string(l.status());
                }
                // The event is written down before `also` runs, because `also` may close the
                // loader, and the event that led to this has to be in the log.
                events.push_back(s);
                if (also) also(e.type());
            });
        };
        add("open");
        add(events::PROGRESS);
        add(events::HTTP_STATUS);
        add(events::COMPLETE);
        add(events::IO_ERROR);
    }
};

}  // namespace

TEST(UrlLoader, EventsComeInOrderOnLaterTicks) {
    LoaderFixture fx;
    fx.fake->on("/down/b.dat").chunked(2000, 1000, 50);
    fx.fake->on("/broken").reply(500, "oops");
    fx.fake->on("/gone").fail("connection refused");

    auto ok = UrlLoader::create();
    auto bad = UrlLoader::create();
    auto gone = UrlLoader::create();
    LoaderLog okLog(*ok), badLog(*bad), goneLog(*gone);
    ok->load(get("http://h/down/b.dat"));
    bad->load(post("http://h/broken", {{"a", "1"}}));
    gone->load(post("http://h/gone"));
    EXPECT_TRUE(okLog.events.empty() && badLog.events.empty() && goneLog.events.empty());
    EXPECT_TRUE(ok->loading());

    // Three frames reach 33, 66 and 100 ms. The chunks of the download are due at 0 and 50 ms, so
    // they fall in different frames and give two separate progress events.
    fx.frames(3);
    EXPECT_EQ(
        okLog.events,
        (std::vector<std::string>{"open", "progress:1000/2000", "progress:2000/2000", "httpStatus:200", "complete"}));
    EXPECT_EQ(ok->data(), FakeTransport::patternBody(2000));
    EXPECT_EQ(ok->status(), 200);
    EXPECT_FALSE(ok->loading());

    // An error status still goes through open, progress and httpStatus, and ends in ioError where
    // a good reply has complete. The body "oops" stays readable through data().
    EXPECT_EQ(badLog.events,
              (std::vector<std::string>{"open", "progress:4/4", "httpStatus:500", "ioError:HTTP status 500"}));
    EXPECT_EQ(bad->data(), "oops");
    // A refused connection gives no open and no progress, but the status event still comes, with
    // 0, ahead of the error.
    EXPECT_EQ(goneLog.events, (std::vector<std::string>{"httpStatus:0", "ioError:connection refused"}));
    EXPECT_EQ(gone->errorText(), "connection refused");
}

TEST(UrlLoader, NothingArrivesAfterCloseOrDrop) {
    LoaderFixture fx;
    fx.fake->on("/x").chunked(3000, 1000, 50);

    // Closed, or dropped, while the request is under way: the transport is told.
    auto closed = UrlLoader::create();
    LoaderLog closedLog(*closed);
    closed->load(get("http://h/x"));
    auto dropped = UrlLoader::create();
    dropped->load(get("http://h/x"));
    // One loader is closed and the other loses its last owner. Both ways have to cancel the
    // request in the transport at once, before any frame has run.
    closed->close();
    dropped.reset();
    EXPECT_EQ(fx.fake->inFlight(), 0u);
    EXPECT_TRUE(fx.fake->requests()[0].cancelled);
    EXPECT_TRUE(fx.fake->requests()[1].cancelled);

    // Closed in its first progress handler.
    auto inProgress = UrlLoader::create();
    // `also` closes the loader while its progress event is still being dispatched. The log must
    // then end after the first chunk, at 1,000 of 3,000 bytes.
    LoaderLog progressLog(*inProgress, [&](const std::string& type) {
        if (type == events::PROGRESS) inProgress->close();
    });
    inProgress->load(get("http://h/x"));

    // Dropped by its owner in the status handler: the loader lives until the dispatch is over.
    auto owned = UrlLoader::create();
    std::vector<std::string> ownedEvents;
    // `owned` is captured by reference, so the reset below drops the test's own pointer from
    // inside the handler. httpStatus comes before complete, so the second listener would add an
    // entry if the dropped loader went on.
    owned->addEventListener(events::HTTP_STATUS, ListenerKey::of(nullptr, 1), [&](Event& e) {
        ownedEvents.push_back(e.type());
        owned.reset();
    });
    owned->addEventListener(events::COMPLETE, ListenerKey::of(nullptr, 2),
                            [&](Event& e) { ownedEvents.push_back(e.type()); });
    owned->load(get("http://h/x"));

    // Ten frames reach 333 ms, past the last chunk at 100 ms. Events that were still on their way
    // would have arrived by then.
    fx.frames(10);
    EXPECT_TRUE(closedLog.events.empty());
    EXPECT_EQ(progressLog.events, (std::vector<std::string>{"open", "progress:1000/3000"}));
    EXPECT_EQ(ownedEvents, (std::vector<std::string>{events::HTTP_STATUS}));
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(fx.fake->inFlight(), 0u);
}

TEST(UrlLoader, LoadAgainReplacesTheRequestUnderWay) {
    LoaderFixture fx;
    fx.fake->on("/first").reply(200, "first").delay(100);
    fx.fake->on("/second").reply(200, "second");
    auto l = UrlLoader::create();
    LoaderLog log(*l);
    l->load(get("http://h/first"));
    l->load(get("http://h/second"));
    // The first reply would be due at 100 ms and the frames run to 333, so the log would show it
    // if the second load had not replaced it. "progress:6/6" is the length of "second".
    fx.frames(10);
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "progress:6/6", "httpStatus:200", "complete"}));
    EXPECT_EQ(l->data(), "second");
    EXPECT_TRUE(fx.fake->requests()[0].cancelled);
}

TEST(UrlLoader, MustBeHeldBySharedPtr) {
    LoaderFixture fx;
    UrlLoader onStack;
    // A loader on the stack has no shared owner to keep it alive during a dispatch. load() throws
    // before it hands anything to the transport, so nothing is in flight afterwards.
    EXPECT_THROW(onStack.load(get("http://h/x")), std::logic_error);
    EXPECT_EQ(fx.fake->inFlight(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The curl transport against a server on the loopback interface

namespace {

// A server on 127.0.0.1 on a free port, run in its own thread for the length of a test.
struct LoopbackServer {
    explicit LoopbackServer(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>())
        : svr(std::move(s)) {
        // One second, so that a connection kept open by a client does not hold up stop() for long.
        svr->set_keep_alive_timeout(1);
    }
    ~LoopbackServer() { stop(); }
    // Routes are added between construction and this call. It is a void method of its own because
    // the ASSERT macros return from the function they stand in.
    void start() {
        // Binding happens on the caller's thread, so `port` is known, and url() can be used,
        // before the server thread exists.
        port = svr->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { svr->listen_after_bind(); });
        // The thread needs a moment to begin listening. Waiting for it here means that requests
        // and stop() meet a server that runs; after five seconds the start counts as failed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!svr->is_running() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(svr->is_running());
    }
    void stop() {
        // Makes a second stop, or a stop without a start, do nothing. The curl fixture relies on
        // this: its destructor stops the server, and this type's destructor then calls stop()
        // again.
        if (!thread.joinable()) return;
        svr->stop();
        thread.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    std::unique_ptr<httplib::Server> svr;
    int port = 0;
    std::thread thread;
};

// Holds a server handler until the test lets it go.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock lock(m);
        // The wait is bounded, so a handler thread comes free after ten seconds even if nobody
        // opens the gate. The condition also covers a release that came before the wait, which
        // would otherwise be missed.
        cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    }
    void release() {
        {
            // The lock is given up before the notify, so a woken handler can take it at once. The
            // gate is not closed again, and releasing it twice is harmless.
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

// The transfers are real, so their transport is polled on real time.
std::int64_t realMs() {
    // The origin is fixed at the first call, so times count up from zero. The steady clock does
    // not jump when the system time is set.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin).count();
}

// Polls until `done` holds; false after the bound.
bool pollUntil(HttpTransport& t, const std::function<bool()>& done, int boundMs = 15000) {
    const std::int64_t until = realMs() + boundMs;
    // `done` is asked before the time is checked, so a result brought by the last poll still
    // counts even when the bound has passed meanwhile.
    while (!done()) {
        if (realMs() > until) return false;
        t.poll(realMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A port on which nothing listens.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname() then tells which one it was. The
    // socket is closed without ever listening, so a connection to that port is refused.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class CurlTransportTest : public ::testing::Test {
protected:
    CurlTransportTest() {
        auto& s = *server.svr;
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on the server's threads while the test reads these fields on its
                // own, so both sides take the lock.
                std::lock_guard lock(seenMutex);
                seenBody = req.body;
                seenType = req.get_header_value("Content-Type");
                seenNick = req.get_param_value("nick");
            }
            res.set_content("<R><RS>true</RS></R>", "text/xml");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(FakeTransport::patternBody(1 << 20), "application/octet-stream");
        });
        s.Get("/big-unsized", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // Sends sixteen pieces of 64 KiB, 1 MiB in all,
                                                 // without a length in the header. The client has no
                                                 // total to go by until the end.
                                                 if (offset >= (1u << 20)) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(64 << 10, 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // Ten of the announced 1,000 bytes go out, then the
                                         // handler blocks at the gate and the connection stays
                                         // open but silent. Once the gate opens, returning false
                                         // breaks the transfer off.
                                         if (offset == 0) return sink.write("0123456789", 10);
                                         gate.wait();
                                         return false;
                                     });
        });
        s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= 5) {
                    sink.done();
                    return true;
                }
                // Five bytes with four pauses of 300 ms take about 1.2 s. That is longer in all
                // than the 1,000 ms stall limit used with this route, while each gap is well below
                // it.
                if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return sink.write("x", 1);
            });
        });
        s.Get("/to-file",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        s.Get("/to-big", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/big"); });
        // Bytes that never stop coming: `bytes` every 100 ms (a POST reply of two bytes at a
        // time, a download of 50 or 5,000 bytes a second), until the fixture ends.
        auto drip = [this](std::size_t bytes) {
            // `bytes` is captured by value, because drip() has long returned when a request comes
            // in.
            return [this, bytes](const httplib::Request&, httplib::Response& res) {
                res.set_chunked_content_provider("text/plain", [this, bytes](std::size_t, httplib::DataSink& sink) {
                    // Checked before each piece, so the loop ends about 100 ms after the flag is
                    // set. Without it these replies would keep the server busy for good.
                    if (stopDrips.load()) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    const std::string piece(bytes, 'x');
                    return sink.write(piece.data(), piece.size());
                });
            };
        };
        s.Post("/drip-forever", drip(2));
        s.Post("/after-a-second", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            res.set_content("<R/>", "text/xml");
        });
        s.Get("/download-5", drip(5));
        s.Get("/download-500", drip(500));
        // The reply is cut after ten of its announced thousand bytes.
        s.Post("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/xml", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The second call comes with an offset of 10, so the condition is false and the
                // server drops the connection with 990 bytes still owed.
                return offset == 0 && sink.write("<R><RS>tru", 10);
            });
        });
        server.start();
    }
    ~CurlTransportTest() override {
        // The flag and the gate come before the stop, since stop() joins the server thread, and
        // that has to wait for handlers that are still running. A handler blocked at the gate
        // could hold it for up to ten seconds, and a drip would not end at all.
        stopDrips = true;
        gate.release();
        server.stop();
    }
    // Atomic because the test's thread sets it while the server's threads read it.
    std::atomic<bool> stopDrips{false};

    LoopbackServer server;
    Gate gate;
    std::mutex seenMutex;
    std::string seenBody, seenType, seenNick;
};

}  // namespace

TEST_F(CurlTransportTest, PostBodyArrivesExactlyAsEncoded) {
    CurlTransport curl;
    // The nickname holds the characters that could split or change a form: a space, an ampersand,
    // an equals sign, a plus and a percent sign. The empty value must still arrive as a field with
    // its name.
    const Form form = {{"uid", "kid01"}, {"nick", "별 & 달=+%"}, {"empty", ""}};
    Recorder r;
    curl.start(post(server.url("/echo"), form), r.callbacks());
    EXPECT_TRUE(r.calls.empty());
    ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); }));
    EXPECT_TRUE(r.result->ok) << r.result->error;
    EXPECT_EQ(r.result->status, 200);
    EXPECT_EQ(r.result->body, "<R><RS>true</RS></R>");
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seenBody, encodeForm(form));
    EXPECT_EQ(seenBody, "uid=kid01&nick=%EB%B3%84%20%26%20%EB%8B%AC%3D%2B%25&empty=");
    // The server's own decoder gives back the text as typed, so the encoding is checked from the
    // other side too and not only against encodeForm().
    EXPECT_EQ(seenNick, "별 & 달=+%");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    EXPECT_EQ(curl.inFlight(), 0u);
}

TEST_F(CurlTransportTest, DownloadReportsProgressUpToTheFullSize) {
    CurlTransport curl;
    Recorder r;
    curl.start(get(server.url("/big")), r.callbacks());
    ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); }));
    ASSERT_TRUE(r.result->ok) << r.result->error;
    EXPECT_EQ(r.result->body, FakeTransport::patternBody(1 << 20));
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.calls.front(), "open");
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "open"), 1);
    EXPECT_EQ(r.calls.back(), "done");
    // The counts must grow strictly: a progress call that brings no new bytes is a failure. How
    // many calls come depends on how the data arrives, so the number itself is not checked.
    for (std::size_t i = 1; i < r.progress.size(); ++i) EXPECT_GT(r.progress[i].first, r.progress[i - 1].first);
    EXPECT_EQ(r.progress.back(), (std::pair<std::uint64_t, std::uint64_t>{1u << 20, 1u << 20}));
}

TEST_F(CurlTransportTest, RedirectsAreNeverFollowed) {
    // Every request goes to the one configured server: a redirect, to the same server or to
    // another one, ends the request as a transport error, and the other server hears nothing.
    LoopbackServer other;
    // Counted on the other server's thread and read here, hence atomic.
    std::atomic<int> otherHits{0};
    other.svr->Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content("elsewhere", "text/plain");
    });
    other.start();
    // This address differs from the first server's in both host name and port, while "/to-big"
    // stays on the same server. The loop covers both kinds of redirect.
    const std::string elsewhere = "http://localhost:" + std::to_string(other.port) + "/big";
    server.svr->Get("/to-other",
                    [elsewhere](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });
    CurlTransport curl;
    for (const char* path : {"/to-big", "/to-other"}) {
        Recorder r;
        curl.start(get(server.url(path)), r.callbacks());
        ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); })) << path;
        EXPECT_FALSE(r.result->ok) << path;
        EXPECT_THAT(r.result->error, StartsWith("redirect")) << path;
        EXPECT_EQ(r.result->body.find("elsewhere"), std::string::npos) << path;
    }
    EXPECT_EQ(otherHits.load(), 0);
}

TEST(CurlTransportConnect, AHandshakeThatNeverCompletesEndsAtTheConnectTimeout) {
    // A listener that takes the connection and never answers the secure hello.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // accept() is never called. The system still completes the TCP connection through the backlog,
    // so the client connects, sends its TLS hello and waits for an answer that does not come.
    ASSERT_EQ(::listen(fd, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/login";

    HttpSettings settings;
    // The two limits lie far apart so that the time taken tells which one ended the request: about
    // 400 ms for the connect limit, 8,000 for the stall limit. The check for at least 300 leaves
    // some room for timer error.
    settings.connectTimeoutMs = 400;
    settings.stallTimeoutMs = 8000;
    CurlTransport curl(settings);
    Recorder r;
    const std::int64_t started = realMs();
    curl.start(post(url, {{"uid", "kid01"}}), r.callbacks());
    ASSERT_TRUE(pollUntil(
        curl, [&] { return r.result.has_value(); }, 10000));
    const std::int64_t took = realMs() - started;
    ::close(fd);
    EXPECT_FALSE(r.result->ok);
    EXPECT_THAT(r.result->error, StartsWith("timeout"));
    EXPECT_THAT(r.result->error, Not(HasSubstr("no data for")));  // not the stall rule
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 4000);
    // A connection whose handshake did not finish does not count as opened.
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "open"), 0);
}

TEST_F(CurlTransportTest, ErrorStatusKeepsStatusAndBody) {
    CurlTransport curl;
    Recorder r;
    curl.start(get(server.url("/broken")), r.callbacks());
    ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); }));
    EXPECT_FALSE(r.result->ok);
    EXPECT_EQ(r.result->status, 500);
    EXPECT_EQ(r.result->body, "server broke");
    // The transport leaves the text empty for an HTTP error. The words "HTTP status 500" seen by
    // users of the loader are added by the loader, as the next test shows.
    EXPECT_EQ(r.result->error, "");
}

TEST_F(CurlTransportTest, ErrorStatusReachesTheLoaderAsIoError) {
    LoaderFixture fx(std::make_unique<CurlTransport>());
    auto l = UrlLoader::create();
    LoaderLog log(*l);
    l->load(get(server.url("/broken")));
    // The condition also drives the runtime: it ticks with real time, so the loader can finish and
    // its limits run on the same clock as the transfer.
    ASSERT_TRUE(pollUntil(fx.rt.http(), [&] {
        fx.rt.tick(realMs());
        return !l->loading();
    }));
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.back(), "ioError:HTTP status 500");
    // Looks for the entry anywhere in the log, since the number of progress events before it
    // depends on how the bytes arrive.
    EXPECT_THAT(log.events, ::testing::Contains("httpStatus:500"));
    EXPECT_EQ(l->data(), "server broke");
}

TEST_F(CurlTransportTest, ServerThatStopsSendingTimesOutButASlowOneDoesNot) {
    HttpSettings settings;
    settings.stallTimeoutMs = 1000;
    CurlTransport curl(settings);
    Recorder stalled, slow;
    // Both transfers share one transport, so the stall limit has to be kept for each of them:
    // bytes arriving for the slow one must not keep the silent one alive.
    curl.start(get(server.url("/stall")), stalled.callbacks());
    curl.start(get(server.url("/drip")), slow.callbacks());  // a byte every 300 ms
    const std::int64_t started = realMs();
    ASSERT_TRUE(pollUntil(
        curl, [&] { return stalled.result && slow.result; }, 10000));
    EXPECT_FALSE(stalled.result->ok);
    EXPECT_THAT(stalled.result->error, StartsWith("timeout"));
    EXPECT_LT(realMs() - started, 5000);  // not the several seconds curl's own average takes
    ASSERT_FALSE(stalled.progress.empty());
    // The ten bytes that did come were reported against the announced 1,000 before the silence
    // began.
    EXPECT_EQ(stalled.progress.back(), (std::pair<std::uint64_t, std::uint64_t>{10, 1000}));
    EXPECT_TRUE(slow.result->ok) << slow.result->error;
    EXPECT_EQ(slow.result->body, "xxxxx");
}

TEST_F(CurlTransportTest, AReplyThatDripsEndsAtTheDeadlineAndASlowDownloadAtTheLowSpeed) {
    HttpSettings settings;
    // The POST ends at 1.5 s although its bytes keep coming. The downloads are judged by speed
    // instead: 50 bytes a second is under the limit of 100 and ends after the two-second window,
    // and 5,000 is over it.
    settings.requestDeadlineMs = 1500;
    settings.downloadLowSpeedBytes = 100;
    // Curl's own real-time check, behind the window on the app's clock, judges a window of one
    // second by a few samples and can cut a healthy transfer on a loaded machine: two seconds.
    settings.downloadLowSpeedMs = 2000;
    CurlTransport curl(settings);
    Recorder drip, crawling, slowButReal;
    curl.start(post(server.url("/drip-forever"), {{"uIdx", "1"}}), drip.callbacks());
    curl.start(get(server.url("/download-5")), crawling.callbacks());  // 50 bytes a second
    // Fifty times the limit, so a loaded machine that holds the server back a while does not
    // bring it under.
    curl.start(get(server.url("/download-500")), slowButReal.callbacks());  // 5,000 bytes a second
    const std::int64_t started = realMs();
    // Waits for the two that have to fail. The third download has no end of its own, so waiting
    // for it would use up the whole bound.
    ASSERT_TRUE(pollUntil(
        curl, [&] { return drip.result && crawling.result; }, 8000));
    EXPECT_THAT(drip.result->error, StartsWith("timeout"));
    // The server was already replying when the deadline struck, so the request must be reported as
    // possibly received.
    EXPECT_TRUE(drip.result->mayHaveReached);
    EXPECT_FALSE(drip.progress.empty()) << "bytes did come, and never stopped";
    EXPECT_THAT(crawling.result->error, StartsWith("timeout"));
    EXPECT_LT(realMs() - started, 4000);
    // By now this download has outlived the 1,500 ms deadline, which shows that the deadline does
    // not apply to it.
    EXPECT_FALSE(slowButReal.result) << "a download over the low speed goes on: "
                                     << (slowButReal.result ? slowButReal.result->error : "");
}

TEST_F(CurlTransportTest, OnlyAFailureBeforeSendingIsKnownNotToHaveReachedTheServer) {
    struct Case {
        std::string url;
        bool changesState;
        bool mayHaveReached;
        const char* kind;
    };
    // The first two fail before a byte of the request leaves, so they are known not to have
    // arrived. With "/cut" the server has already answered in part. It appears with `changesState`
    // on and off, to show that the flag does not alter the report.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", true, false, "connect failed"},
        {"ftp://127.0.0.1/x", true, false, "unsupported scheme"},
        {server.url("/cut"), true, true, "reset"},
        {server.url("/cut"), false, true, "reset"},
    };
    CurlTransport curl;
    for (const auto& c : cases) {
        Recorder r;
        HttpRequest req = post(c.url, {{"uIdx", "1"}});
        req.changesState = c.changesState;
        curl.start(req, r.callbacks());
        ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); })) << c.url;
        EXPECT_FALSE(r.result->ok) << c.url;
        EXPECT_THAT(r.result->error, StartsWith(c.kind)) << c.url;
        EXPECT_EQ(r.result->mayHaveReached, c.mayHaveReached) << c.url;
    }
}

TEST_F(CurlTransportTest, IdleOnARealTransportRunsTheAppClockAtRealTime) {
    // It ran about six times too fast, so a 20 s timeout fired after 3.3 s.
    Harness::Options o;
    // The options own the transport, so they are moved into the harness. With a real transport,
    // idle() has to wait in real time and cannot jump the clock ahead as it may with scripted
    // replies.
    o.transport = std::make_unique<CurlTransport>();
    Harness h(std::move(o));
    auto loader = UrlLoader::create();
    loader->load(post(server.url("/after-a-second")));
    const std::int64_t app0 = h.runtime().now();
    const std::int64_t real0 = realMs();
    ASSERT_TRUE(h.idle(10000)) << h.lastError();
    const std::int64_t app = h.runtime().now() - app0, real = realMs() - real0;
    // The route sleeps for 1,200 ms, so less real time would mean that idle() returned early. The
    // app clock may run somewhat ahead: for 1,200 ms real the limit is 2,100, and a clock six
    // times too fast would show 7,200. It must also be over half the real time.
    EXPECT_GE(real, 1200);
    EXPECT_LT(app, real * 3 / 2 + 300) << "app " << app << " ms, real " << real << " ms";
    EXPECT_GT(app, real / 2);
}

TEST_F(CurlTransportTest, CancelledTransferDeliversNothingMore) {
    CurlTransport curl;
    Recorder r;
    const auto id = curl.start(get(server.url("/stall")), r.callbacks());
    // Waits for the first bytes, so the cancel falls in the middle of the transfer and not before
    // it began.
    ASSERT_TRUE(pollUntil(curl, [&] { return !r.progress.empty(); }));
    curl.cancel(id);
    EXPECT_EQ(curl.inFlight(), 0u);
    gate.release();  // the server gives up on the transfer now
    // The opened gate makes the server break the connection, which a transfer still alive would
    // report as an error. Fifty polls over at least 100 ms give that report time to appear.
    for (int i = 0; i < 50; ++i) {
        curl.poll(realMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(r.calls, (std::vector<std::string>{"open", "p:10/1000"}));
}

TEST_F(CurlTransportTest, ReplyOverTheCapIsTooLarge) {
    // "/big" tells its length of 1,048,576 bytes in advance. The other route announces none, so
    // there the cap has to be applied by counting what arrives.
    for (const char* path : {"/big", "/big-unsized"}) {  // announced length, and none
        HttpSettings settings;
        settings.maxReplyBytes = 100000;
        CurlTransport curl(settings);
        Recorder r;
        curl.start(get(server.url(path)), r.callbacks());
        ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); })) << path;
        EXPECT_FALSE(r.result->ok) << path;
        EXPECT_THAT(r.result->error, StartsWith("too large")) << path;
        // What was received before the refusal may be kept, but it must not exceed the cap.
        EXPECT_LE(r.result->body.size(), 100000u) << path;
    }
}

TEST_F(CurlTransportTest, FailuresArriveOnPollNeverInsideStart) {
    struct Case {
        std::string url;
        std::string kind;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", "connect failed"},
        {"ftp://127.0.0.1/x", "unsupported scheme"},
        {"file:///etc/hostname", "unsupported scheme"},
        {server.url("/to-file"), "redirect"},  // a redirect to another scheme
    };
    CurlTransport curl;
    for (const auto& c : cases) {
        Recorder r;
        curl.start(get(c.url), r.callbacks());
        // Holds even for an unsupported scheme, which could be refused on the spot: callers may
        // rely on no callback running before start() has returned.
        EXPECT_TRUE(r.calls.empty()) << c.url;
        ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); })) << c.url;
        EXPECT_FALSE(r.result->ok) << c.url;
        EXPECT_THAT(r.result->error, StartsWith(c.kind)) << c.url;
        EXPECT_TRUE(r.progress.empty()) << c.url;
        // A server that was never reached was never opened.
        EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "open"), c.kind == "redirect" ? 1 : 0) << c.url;
    }
}

// ---------------------------------------------------------------------------------------------
// TLS: a local CA given through the settings is trusted; the checks themselves stay on.

namespace {

// Owns both objects and frees them at the end. The OpenSSL functions accept null, so a half-filled
// one can be destroyed too. A copy would free them twice, so it is passed by reference and
// pointer.
struct KeyAndCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~KeyAndCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// A certificate for `key`, signed by `issuer` (itself when null), with the given SAN.
void makeCert(KeyAndCert& out, const KeyAndCert* issuer, const char* cn, const char* san, bool ca) {
    out.key = EVP_EC_gen("P-256");
    out.cert = X509_new();
    // X.509 counts versions from zero, so 2 means version 3, the first that can carry the
    // extensions added below.
    X509_set_version(out.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), ca ? 1 : 2);
    // Valid from an hour ago until a day from now, both in seconds relative to the present, so the
    // certificate made in the test is in force while it runs.
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 86400);
    X509_set_pubkey(out.cert, out.key);
    X509_NAME* name = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // A certificate without an issuer signs itself. Its issuer name is then copied from its own
    // subject, so the subject has to be filled in before this point.
    X509* issuerCert = issuer ? issuer->cert : out.cert;
    X509_set_issuer_name(out.cert, X509_get_subject_name(issuerCert));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Tells the extension builder which certificates it is working for, the issuer's and the new
    // one.
    X509V3_set_ctx(&ctx, issuerCert, out.cert, nullptr, nullptr, 0);
    auto addExt = [&](int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // The ASSERT leaves only this lambda. makeCert() goes on, with the failure recorded.
        ASSERT_NE(ext, nullptr);
        X509_add_ext(out.cert, ext, -1);
        // X509_add_ext() stores a copy, so this one still has to be freed here.
        X509_EXTENSION_free(ext);
    };
    // The CA must be marked as allowed to sign others, or a client will not accept it as an
    // issuer. The server certificates are marked as not being one.
    addExt(NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    if (ca) addExt(NID_key_usage, "critical,keyCertSign,cRLSign");
    // Clients match the host they called against this entry. An address needs the "IP:" form, as a
    // "DNS:" entry does not match an address.
    if (san) addExt(NID_subject_alt_name, san);
    // Signing comes last because the signature covers everything set above. A later change would
    // make it invalid.
    X509_sign(out.cert, issuer ? issuer->key : out.key, EVP_sha256());
}

void writePem(const std::filesystem::path& p, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(p.c_str(), "w");
    ASSERT_NE(f, nullptr);
    if (cert) PEM_write_X509(f, cert);
    // Written without a cipher, so the server can load the key without asking for a passphrase.
    // Either argument may be null, which leaves that part out.
    if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

}  // namespace

TEST(CurlTransportTls, LocalCaIsTrustedOnlyWhenGivenOnlyForItsNameAndNeverLeftForPlain) {
    platform::testkit::TempFolder temp{"http-test"};
    const std::filesystem::path dir = temp.path();
    KeyAndCert ca, good, wrongName;
    makeCert(ca, nullptr, "test CA", nullptr, true);
    makeCert(good, &ca, "127.0.0.1", "IP:127.0.0.1", false);
    makeCert(wrongName, &ca, "other.example", "DNS:other.example", false);
    writePem(dir / "ca.pem", ca.cert, nullptr);
    writePem(dir / "good.pem", good.cert, nullptr);
    writePem(dir / "good.key", nullptr, good.key);
    writePem(dir / "wrong.pem", wrongName.cert, nullptr);
    writePem(dir / "wrong.key", nullptr, wrongName.key);

    auto serve = [](const std::filesystem::path& cert, const std::filesystem::path& key) {
        auto s = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        EXPECT_TRUE(s->is_valid());
        s->Post("/login", [](const httplib::Request&, httplib::Response& res) { res.set_content("<R/>", "text/xml"); });
        // A secure request is never carried on in the clear.
        const std::string plain = "http://127.0.0.1:" + std::to_string(closedPort()) + "/login";
        s->Post("/to-plain",
                [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain, 307); });
        // Returned by pointer because the server's thread keeps the address of its LoopbackServer,
        // which therefore must not move.
        return std::make_unique<LoopbackServer>(std::move(s));
    };
    auto goodServer = serve(dir / "good.pem", dir / "good.key");
    auto wrongServer = serve(dir / "wrong.pem", dir / "wrong.key");
    goodServer->start();
    wrongServer->start();

    HttpSettings withCa;
    withCa.caFile = (dir / "ca.pem").string();
    struct Case {
        HttpSettings settings;
        std::string url;
        std::string error;  // the start of the error, empty when the request succeeds
        // True also fits the success and the redirect, as the server answered in both. The two TLS
        // failures set it to false, because the form is sent only after the handshake.
        bool mayHaveReached = true;  // a failed handshake: the request never left
    };
    const std::vector<Case> cases = {
        {withCa, goodServer->url("/login", "https"), ""},
        {HttpSettings{}, goodServer->url("/login", "https"), "tls", false},  // unknown CA
        {withCa, wrongServer->url("/login", "https"), "tls", false},  // certificate for another name
        {withCa, goodServer->url("/to-plain", "https"), "redirect"},  // the server's answer, not followed
    };
    for (const auto& c : cases) {
        // The settings go in through the constructor, so each case has a transport of its own, and
        // no connection made with the CA is left over for the case without it.
        CurlTransport curl(c.settings);
        Recorder r;
        curl.start(post(c.url, {{"uid", "kid01"}}), r.callbacks());
        ASSERT_TRUE(pollUntil(curl, [&] { return r.result.has_value(); })) << c.url;
        EXPECT_EQ(r.result->ok, c.error.empty()) << c.url << " " << r.result->error;
        if (c.error.empty()) {
            EXPECT_EQ(r.result->body, "<R/>");
        } else {
            EXPECT_THAT(r.result->error, StartsWith(c.error)) << c.url;
        }
        EXPECT_EQ(r.result->mayHaveReached, c.mayHaveReached) << c.url;
    }
}
