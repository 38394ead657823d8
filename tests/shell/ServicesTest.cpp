// The request channel, the date and number helpers and the shared loading event, on the
// headless harness with the scripted transport.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../platform/ScopedTimeZone.h"
#include "com/tavrin/DateUtil.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/PexorUtil.h"
#include "com/tavrin/SendPost.h"
#include "com/tavrin/StateChangingPaths.h"
#include "platform/AppConfig.h"
#include "platform/DateTime.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;

namespace {

// The MSG text is Korean, so reading it back also shows that multi-byte text comes through the XML
// reading unchanged.
const std::string kReply = "<?xml version=\"1.0\"?><data><RS>true</RS><MSG>저장했어요</MSG></data>";

// Hears both outcomes of a request, and can end the request from inside a handler.
struct Caller : platform::Lifetime {
    // Event types in order of arrival; comparing the whole list also catches a second event or a
    // wrong order.
    std::vector<std::string> got;
    // Both handlers give this up, so it is null once an outcome is heard. A test that looks at the
    // request afterwards must copy the pointer first.
    std::shared_ptr<SendPost> post;
    // Filled by onEnd alone. It is empty after an error, but also after a reply that has no RS.
    std::string rs;
    // RS has to be read before end(), because end() drops the reply and getXML() then holds
    // nothing.
    void onEnd(platform::Event& e) {
        got.push_back(e.type());
        rs = post->getXML().child("RS").text();
        post->end();
        // The handler runs inside the request's own dispatch, so its share goes to the runtime
        // instead of being dropped on the spot.
        platform::Runtime::current().release(std::move(post));
    }
    void onError(platform::Event& e) {
        got.push_back(e.type());
        // Only this share is dropped and end() is not called, so a copy held by the test can still
        // be asked for repeat().
        post.reset();
    }
    // Makes a new request for each call, since a spent one does not go out again, and adds both
    // listeners before sending so that no outcome can be missed.
    void send(SendPost::Fields fields, const std::string& path) {
        post = std::make_shared<SendPost>(std::move(fields), path);
        post->addEventListener(SendPostEvent::SAVE_END, this, &Caller::onEnd);
        post->addEventListener(SendPostEvent::SAVE_ERROR, this, &Caller::onError);
        post->sendPost();
    }
};

// The configuration is shared by the whole process, so it is saved and put back around each test.
// The two bases differ so that an address shows which one was chosen.
struct SendPostTest : ::testing::Test {
    void SetUp() override {
        saved_ = platform::appConfig();
        platform::appConfig().serverBase = "https://api.example.test";
        platform::appConfig().downloadBase = "https://files.example.test";
    }
    void TearDown() override { platform::appConfig() = saved_; }
    platform::Harness h;
    platform::AppConfig saved_;
};

}  // namespace

namespace {
using Outcome = SendPost::Outcome;
// What the server does (status 0: a transport error with that text), how many transfers the
// request makes, what the caller hears and how the request ended.
struct ResendCase {
    const char* name;
    // Used in order, and the last one repeats when more transfers come: "HTTP 502 four times"
    // lists one reply and expects four transfers.
    std::vector<std::pair<int, std::string>> replies;
    // Counts the first send as well, so the highest value, 4, means three resends.
    std::size_t transfers;
    std::vector<std::string> heard;
    std::string rs;
    Outcome outcome;
};

// Runs each case on the same harness: scripts the server, sends one request, lets the time pass,
// then compares what went out, what was heard and how it ended.
void runResendCases(platform::Harness& h, const char* path, const std::vector<ResendCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules and requests outlive a case; without clearing both, an old rule could answer and
        // old transfers would be counted.
        h.net().clearRules();
        h.net().clearRequests();
        // One rule takes the whole script: each fail() or reply() below adds the answer to the
        // next transfer.
        auto& rule = h.net().on(path);
        for (const auto& [status, body] : c.replies) {
            if (status == 0)
                rule.fail(body);
            else
                rule.reply(status, body);
        }
        Caller caller;
        caller.send({{"uIdx", "7"}, {"uid", "kim"}}, path);
        // Copied before time moves, because the handlers empty caller.post and the outcome is read
        // at the end.
        auto post = caller.post;
        h.advance(1000);
        EXPECT_EQ(h.net().requestsTo(path).size(), c.transfers);
        EXPECT_EQ(caller.got, c.heard);
        EXPECT_EQ(caller.rs, c.rs);
        // In the answered cases onEnd has already called end(), so this also shows that the
        // outcome outlives it.
        EXPECT_EQ(post->outcome(), c.outcome);
    }
}
}  // namespace

// Up to three resends follow a failed transfer, an HTTP error status included. A 200 with an empty
// or unreadable body is an answer, so it ends as Faulty after one transfer. "four failures"
// scripts a fifth reply that would succeed, and expecting 4 transfers proves that it is not asked
// for.
TEST_F(SendPostTest, ARequestThatOnlyReadsIsSentAgainAfterAnyFailedTransfer) {
    runResendCases(
        h, Tamsel::FRIEND_URL,
        {
            {"answered at once", {{200, kReply}}, 1, {"save_end"}, "true", Outcome::Replied},
            {"one failure", {{0, "refused"}, {200, kReply}}, 2, {"save_end"}, "true", Outcome::Replied},
            {"two failures",
             {{0, "refused"}, {0, "timeout"}, {200, kReply}},
             3,
             {"save_end"},
             "true",
             Outcome::Replied},
            {"three failures, then the reply",
             {{0, "a"}, {0, "b"}, {0, "c"}, {200, kReply}},
             4,
             {"save_end"},
             "true",
             Outcome::Replied},
            {"four failures",
             {{0, "a"}, {0, "b"}, {0, "c"}, {0, "reset"}, {200, kReply}},
             4,
             {"save_error"},
             "",
             Outcome::MayHaveReached},
            {"four refused connections", {{0, "connection refused"}}, 4, {"save_error"}, "", Outcome::NeverReached},
            {"HTTP 500 is a failed transfer",
             {{500, "<data><RS>true</RS></data>"}, {200, kReply}},
             2,
             {"save_end"},
             "true",
             Outcome::Replied},
            {"HTTP 502 four times", {{502, "bad gateway"}}, 4, {"save_error"}, "", Outcome::Refused},
            {"a reply that is not XML", {{200, "<html><body>로그인하세요"}}, 1, {"save_error"}, "", Outcome::Faulty},
            {"an empty reply", {{200, ""}}, 1, {"save_error"}, "", Outcome::Faulty},
            {"a reply without RS reads as empty",
             {{200, "<data><MSG>x</MSG></data>"}},
             1,
             {"save_end"},
             "",
             Outcome::Replied},
        });
}

// The error decides here: a refused connection, a failed connect or a failed TLS handshake means
// the server saw nothing, so sending again is harmless. After "reset" or "timeout" it may have
// acted already, and a resend could do the change twice. Refused and then reset gives 2 transfers:
// the first error allows a resend, the second forbids it.
TEST_F(SendPostTest, AStateChangingRequestIsSentAgainOnlyWhenItNeverLeft) {
    runResendCases(
        h, Tamsel::GACHA_URL,
        {
            {"answered at once", {{200, kReply}}, 1, {"save_end"}, "true", Outcome::Replied},
            {"three refused connections, then the reply",
             {{0, "connection refused"}, {0, "connect failed: x"}, {0, "tls handshake"}, {200, kReply}},
             4,
             {"save_end"},
             "true",
             Outcome::Replied},
            {"four refused connections", {{0, "connection refused"}}, 4, {"save_error"}, "", Outcome::NeverReached},
            {"a cut reply", {{0, "reset"}, {200, kReply}}, 1, {"save_error"}, "", Outcome::MayHaveReached},
            {"a timed-out reply", {{0, "timeout"}, {200, kReply}}, 1, {"save_error"}, "", Outcome::MayHaveReached},
            {"a refused connection, then a cut reply",
             {{0, "connection refused"}, {0, "reset"}, {200, kReply}},
             2,
             {"save_error"},
             "",
             Outcome::MayHaveReached},
            {"HTTP 500", {{500, "<data><RS>true</RS></data>"}, {200, kReply}}, 1, {"save_error"}, "", Outcome::Refused},
            {"a reply that is not XML", {{200, "<html>"}}, 1, {"save_error"}, "", Outcome::Faulty},
        });
    // A cut reply, as curl reports it after the headers came: the status is there, the body is not.
    h.net().clearRules();
    // The count below takes requests to any path, so those of the table have to go first.
    h.net().clearRequests();
    h.net().on(Tamsel::GACHA_URL).reply(200, kReply).resetAfter(5);
    Caller caller;
    caller.send({{"uIdx", "7"}}, Tamsel::GACHA_URL);
    auto post = caller.post;
    h.advance(1000);
    EXPECT_EQ(h.net().requests().size(), 1u);
    // A status of 200 is not enough for Replied; with the body cut short the caller cannot know
    // what the server did.
    EXPECT_EQ(post->outcome(), Outcome::MayHaveReached);
}

TEST_F(SendPostTest, AStateChangingRequestCarriesOneRequestIdThroughItsResendsAndRepeat) {
    // The refusal causes one resend, the reset ends the request with save_error, and the reply is
    // left for the repeat and, being the last, for the second draw.
    h.net().on(Tamsel::GACHA_URL).fail("connection refused").fail("reset").reply(200, kReply);
    h.net().on(Tamsel::LOGIN_URL).reply(200, kReply);
    Caller caller;
    caller.send({{"uIdx", "7"}, {"kind", "2"}}, Tamsel::GACHA_URL);
    // onError drops the caller's pointer, and repeat() is asked of this same request later.
    auto first = caller.post;
    h.advance(1000);
    ASSERT_EQ(caller.got, std::vector<std::string>{"save_error"});
    const auto sent = h.net().requestsTo(Tamsel::GACHA_URL);
    // An assertion, since both entries are indexed below.
    ASSERT_EQ(sent.size(), 2u);
    const std::string id = sent[0].field(SendPost::REQUEST_ID);
    EXPECT_EQ(id.size(), 16u);
    // With a new id on the resend, the server would take one draw for two.
    EXPECT_EQ(sent[1].field(SendPost::REQUEST_ID), id);
    EXPECT_TRUE(sent[0].changesState);
    EXPECT_EQ(sent[0].form.back().first, "reqID") << "after the caller's own fields";

    // Sent again at the user's word: the same fields, so the service answers it from its first reply.
    auto again = first->repeat();
    // repeat() gives a separate request that still has to be sent, or null when there is nothing
    // to repeat.
    ASSERT_TRUE(again);
    again->sendPost();
    h.advance(100);
    ASSERT_EQ(h.net().requestsTo(Tamsel::GACHA_URL).size(), 3u);
    // Compares the whole form, so the fields, their order and the id must all be the same.
    EXPECT_EQ(h.net().requestsTo(Tamsel::GACHA_URL)[2].form, sent[0].form);
    EXPECT_EQ(again->outcome(), Outcome::Replied);
    EXPECT_EQ(again->repeat(), nullptr) << "an answered request is spent";
    // This one failed and could be repeated until now; end() takes that away.
    first->end();
    EXPECT_EQ(first->repeat(), nullptr);

    // A second draw is another request; a request that only reads has no id.
    Caller second;
    second.send({{"uIdx", "7"}, {"kind", "2"}}, Tamsel::GACHA_URL);
    Caller login;
    login.send({{"uid", "kim"}}, Tamsel::LOGIN_URL);
    h.advance(100);
    // back() is the second draw. Its fields equal those of the first, so the id alone tells the
    // two apart.
    EXPECT_NE(h.net().requestsTo(Tamsel::GACHA_URL).back().field(SendPost::REQUEST_ID), id);
    EXPECT_FALSE(h.net().requestsTo(Tamsel::LOGIN_URL).back().hasField(SendPost::REQUEST_ID));
    EXPECT_FALSE(h.net().requestsTo(Tamsel::LOGIN_URL).back().changesState);
}

// The list decides whether a cut request may be sent again, so a path that changes something and
// is not on it could be carried out twice.
TEST(StateChangingPaths, NameEveryRequestThatChangesWhatTheServerStores) {
    using com::tavrin::changesServerState;
    // File names are no guide: gNb_start.html is listed here, while vocastudy_start.html belongs
    // to the reading paths below.
    for (const char* path :
         {Tamsel::MEMBER_REG_URL, Tamsel::SELGENIE_SAVE_URL, Tamsel::GACHA_URL, Tamsel::CS_SAVEGENIE_URL,
          Tamsel::CS_SAVEGENIE_USEITEM_URL, Tamsel::FRIENDALLOW_URL, Tamsel::FRIENDBAN_URL, Tamsel::FRIENDAPPLY_URL,
          Tamsel::FRIENDNOTEWRITE_URL, Tamsel::FRIENDNOTEREAD_URL, "/app/t9d/vocaStudy/vocastudy_end.html",
          "/app/t9d/valley/valley_end.html", "/app/t9d/gNb/gNb_start.html"})
        EXPECT_TRUE(changesServerState(path)) << path;
    for (const char* path :
         {Tamsel::LOGIN_URL, Tamsel::LOGIN_TRIAL_URL, Tamsel::UID_EXIST_URL, Tamsel::NICKNAME_EXIST_URL,
          Tamsel::FRIEND_URL, Tamsel::FRIENDSEARCH_URL, Tamsel::STUDY_FILE_URL,
          "/app/t9d/vocaStudy/vocastudy_start.html", "/app/t9d/valley/valley_practiceStart.html"})
        EXPECT_FALSE(changesServerState(path)) << path;
    // Entries are bare paths like the Tamsel constants; one written as a full address would fail
    // here.
    for (auto path : com::tavrin::stateChangingPaths()) EXPECT_TRUE(path.starts_with("/app/")) << path;
}

// Caller relies on this: onError resets post, which must not happen while send() is still inside
// post->sendPost().
TEST_F(SendPostTest, NothingIsHeardInsideSendPostEvenForAnImmediateFailure) {
    h.net().on("/app/t9d/login.html").fail("connection refused");
    Caller caller;
    caller.send({{"uid", "kim"}}, Tamsel::LOGIN_URL);
    EXPECT_TRUE(caller.got.empty());
    // The first transfer does leave within the call; only its result waits for a later frame.
    EXPECT_EQ(h.net().requests().size(), 1u);
    h.frames(1);  // the first failure: sent again, still nothing heard
    EXPECT_TRUE(caller.got.empty());
    h.advance(500);
    EXPECT_EQ(caller.got, std::vector<std::string>{"save_error"});
    // One send and three resends, yet the caller has heard a single save_error.
    EXPECT_EQ(h.net().requests().size(), 4u);
}

TEST_F(SendPostTest, EndDuringAResendSilencesTheRequest) {
    // The delay keeps the second transfer open, so that end() meets it half-way.
    h.net().on(Tamsel::FRIEND_URL).fail("reset").reply(200, kReply).delay(300);
    Caller caller;
    caller.send({{"uIdx", "7"}}, Tamsel::FRIEND_URL);
    h.frames(2);  // the failure has come; the resend is under way
    ASSERT_EQ(h.net().requests().size(), 2u);
    EXPECT_EQ(caller.post->failCount(), 1);
    caller.post->end();
    EXPECT_EQ(caller.post->failCount(), 0);
    // Runs well past the delay of 300, so a reply that had not been cancelled would have been
    // heard by now.
    h.advance(2000);
    EXPECT_TRUE(caller.got.empty());
    EXPECT_TRUE(h.net().requests()[1].cancelled);
    EXPECT_FALSE(caller.post->getXML().exists());
    EXPECT_EQ(h.net().inFlight(), 0u);
}

TEST_F(SendPostTest, ReplyIsReadableUntilEnd) {
    h.net().on("/app/t9d/gacha.html").reply(200, kReply);
    auto post = std::make_shared<SendPost>(SendPost::Fields{{"uIdx", "1"}}, Tamsel::GACHA_URL);
    // getXML() may be called before a reply has come; the node it gives simply does not exist.
    EXPECT_FALSE(post->getXML().exists());
    post->sendPost();
    h.advance(100);
    EXPECT_EQ(post->getXML().child("MSG").text(), "저장했어요");
    // A missing child reads as empty text, so callers can chain child() and text() without a
    // check.
    EXPECT_EQ(post->getXML().child("NOPE").text(), "");
    post->end();
    EXPECT_FALSE(post->getXML().exists());
    post->sendPost();  // spent: nothing goes out again
    h.advance(100);
    EXPECT_EQ(h.net().requests().size(), 1u);
}

// Study pages and the download folder go to the download base, login to the server base, and a
// full address is left as it is.
TEST_F(SendPostTest, AddressesAndFormBody) {
    EXPECT_EQ(SendPost::addressOf(Tamsel::LOGIN_URL), "https://api.example.test/app/t9d/login.html");
    EXPECT_EQ(SendPost::addressOf("/app/t9d/vocaStudy/vocastudy_start.html"),
              "https://files.example.test/app/t9d/vocaStudy/vocastudy_start.html");
    EXPECT_EQ(SendPost::addressOf("/app/t9d/gNb/gNb_end.html"), "https://files.example.test/app/t9d/gNb/gNb_end.html");
    EXPECT_EQ(SendPost::addressOf(Tamsel::STUDY_FILE_URL), "https://files.example.test/app/t9d/down/");
    EXPECT_EQ(SendPost::addressOf("http://other.test/x.html"), "http://other.test/x.html");
    // Without a download base of its own, everything goes to the TLS server base.
    platform::appConfig().downloadBase.clear();
    EXPECT_EQ(SendPost::addressOf("/app/t9d/valley/valley_start.html"),
              "https://api.example.test/app/t9d/valley/valley_start.html");

    h.net().on("/app/t9d/friend_writenote.html").reply(200, kReply);
    Caller caller;
    // The space, "&" and "=" would split or change the field if they went out unencoded.
    caller.send({{"uIdx", "3"}, {"content", "안녕 & bye=1"}}, Tamsel::FRIENDNOTEWRITE_URL);
    h.advance(100);
    ASSERT_EQ(h.net().requests().size(), 1u);
    const auto& req = h.net().requests()[0];
    EXPECT_EQ(req.url, "https://api.example.test/app/t9d/friend_writenote.html");
    EXPECT_EQ(req.method, platform::HttpRequest::Method::Post);
    EXPECT_EQ(req.field("content"), "안녕 & bye=1");
    // Each of the two Korean letters becomes three escaped UTF-8 bytes, and a space becomes %20,
    // not "+". The id differs from request to request, so it is taken from the request itself; it
    // is there because this path changes state.
    EXPECT_EQ(req.body, "uIdx=3&content=%EC%95%88%EB%85%95%20%26%20bye%3D1&reqID=" + req.field("reqID"));
}

TEST_F(SendPostTest, FailuresAreTracedWithoutTheFields) {
    h.net().on("/app/t9d/login.html").fail("timeout");
    Caller caller;
    caller.send({{"uid", "kim"}, {"uPass", "f00dfeedsecretdigest"}}, Tamsel::LOGIN_URL);
    h.advance(500);
    ASSERT_EQ(caller.got, std::vector<std::string>{"save_error"});
    // Shows that the failure was traced at all; without it the next check would also pass on an
    // empty trace.
    EXPECT_TRUE(h.traced("/app/t9d/login.html"));
    EXPECT_FALSE(h.traced("f00dfeedsecretdigest"));
}

TEST(ServiceEvents, TextFormsAndCopies) {
    com::tavrin::LoadingEvent e(com::tavrin::LoadingEvent::LOADING_COMPLETE, true);
    // The listeners' view of an event may be a copy, so type and flags have to survive copying.
    const com::tavrin::LoadingEvent copy = e;
    EXPECT_EQ(copy.type(), "loading_complete");
    EXPECT_TRUE(copy.bubbles());
    EXPECT_FALSE(copy.cancelable());
    // eventPhase is 0 because this event was never dispatched.
    EXPECT_EQ(copy.toString(), "[LoadingEvent type=\"loading_complete\" bubbles=true cancelable=false eventPhase=0]");
    EXPECT_EQ(SendPostEvent(SendPostEvent::SAVE_ERROR).toString(),
              "[SavePostEvent type=\"save_error\" bubbles=false cancelable=false eventPhase=0]");
    // Senders and hearers meet on these texts alone.
    using com::tavrin::LoadingEvent;
    // Held as std::string so that the contents are compared, not pointers. Letter case counts:
    // "game_endPage" and "NextPage" do not follow the pattern of the others.
    const std::pair<std::string, std::string> texts[] = {
        {LoadingEvent::LOADING_COMPLETE, "loading_complete"},
        {LoadingEvent::GAME_START, "game_start"},
        {LoadingEvent::GAME_ENDPAGE, "game_endPage"},
        {LoadingEvent::VOCASTUDY_NEXT_PAGE, "vocastudy_next_page"},
        {LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE, "vocafinalstudy_next_page"},
        {LoadingEvent::VALLEY_NEXT_PAGE, "valley_next_page"},
        {LoadingEvent::BEANSTALK_NEXT_PAGE, "beanstalk_next_page"},
        {LoadingEvent::VALLEY_CHANGE_MAP_FADEIN, "valley_change_map_fadein"},
        {LoadingEvent::VALLEY_CHANGE_MAP_END, "valley_change_map_end"},
        {LoadingEvent::FRIENDDATA_END, "friendData_end"},
        {TamselEvent::NEXT_PAGE, "NextPage"},
        {TamselEvent::POPUP_CLOSE, "POPUP_CLOSE"},
        {SendPostEvent::SAVE_END, "save_end"},
        {SendPostEvent::SAVE_ERROR, "save_error"},
    };
    for (const auto& [constant, text] : texts) EXPECT_EQ(constant, text);
}

namespace {
// Seoul time without daylight saving, whatever the machine's zone.
struct DateUtilTest : ::testing::Test {
    // In a POSIX zone text the sign is reversed: KST-9 is nine hours ahead of UTC. No summer-time
    // part follows, so none applies.
    platform::testkit::ScopedTimeZone zone_{"KST-9"};
};
// Converts with the zone in force when it is called, so it belongs inside a DateUtilTest body, not
// in a static initialiser.
std::int64_t seoul(int y, int m, int d, int hh, int mm) {
    return platform::fromLocal(platform::LocalTime{y, m, d, hh, mm, 0, 0, 0});
}
}  // namespace

TEST_F(DateUtilTest, DatesFollowTheServerClockInLocalTime) {
    platform::Harness h;
    com::tavrin::DateUtil date;
    struct Case {
        std::int64_t wall;
        // Device time minus server time in milliseconds; it is subtracted from the wall clock
        // before the date is taken.
        std::int32_t gap;
        std::uint32_t before;
        const char* expect;
    };
    // 00:30 less one hour is 23:30 the day before, hence 20260304; 23:50 plus one hour is 00:50 on
    // the 6th. At midnight on New Year a gap of 1 is enough to fall back into 2026. A day before 1
    // March is the 28th, or the 29th in the leap year 2024.
    const Case cases[] = {
        {seoul(2026, 3, 5, 0, 30), 0, 0, "20260305"},
        {seoul(2026, 3, 5, 0, 30), 3'600'000, 0, "20260304"},  // device an hour ahead of the server
        {seoul(2026, 3, 5, 23, 50), -3'600'000, 0, "20260306"},  // device an hour behind
        {seoul(2026, 3, 1, 12, 0), 0, 1, "20260228"},
        {seoul(2024, 3, 1, 12, 0), 0, 1, "20240229"},
        {seoul(2027, 1, 1, 0, 0), 0, 0, "20270101"},
        {seoul(2027, 1, 1, 0, 0), 1, 0, "20261231"},
        {seoul(2026, 12, 26, 9, 0), 0, 30, "20261126"},
    };
    for (const auto& c : cases) {
        h.runtime().setWallNow(c.wall);
        EXPECT_EQ(date.getBeforeDate(c.before, c.gap), c.expect) << c.expect;
        // Zero days back has to agree with getToday(), so those cases check both.
        if (c.before == 0) {
            EXPECT_EQ(date.getToday(c.gap), c.expect);
        }
    }
}

TEST(PexorUtilTest, CommasRandomRangeShuffleAndTrim) {
    using com::tavrin::PexorUtil;
    struct Case {
        std::int32_t n;
        const char* text;
    };
    // 999 and 1000 sit on either side of the first comma, and -1000 shows that the sign is not
    // counted as a digit. The lowest 32-bit value has no positive counterpart, so code that simply
    // negates would overflow; it is written as a subtraction because 2147483648 does not fit an
    // int.
    const Case cases[] = {{0, "0"},
                          {12, "12"},
                          {999, "999"},
                          {1000, "1,000"},
                          {100000, "100,000"},
                          {1234567, "1,234,567"},
                          {9999999, "9,999,999"},
                          {-1000, "-1,000"},
                          {-2147483647 - 1, "-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(PexorUtil::insertComma(c.n), c.text);

    platform::Harness h;
    std::set<std::int32_t> seen;
    // Both ends belong to the range. With even draws, the chance that one of three values is
    // missing after 300 is far below one in a billion, so the size check below does not fail by
    // luck.
    for (int i = 0; i < 300; ++i) {
        const auto v = PexorUtil::randRange(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);

    // Ten different values with lowest 0 and highest 9 can only be the indices 0 to 9, each once.
    // The order itself is not checked.
    auto order = PexorUtil::shuffleIndex(10);
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(std::set<std::int32_t>(order.begin(), order.end()).size(), 10u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 0);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 9);
    EXPECT_TRUE(PexorUtil::shuffleIndex(0).empty());

    // Only the ends are trimmed: the space between the two Korean words stays, and text made of
    // white space alone becomes empty.
    EXPECT_EQ(PexorUtil::trim("  apple \t\r\n"), "apple");
    EXPECT_EQ(PexorUtil::trim(" 사과 나무 "), "사과 나무");
    EXPECT_EQ(PexorUtil::trim(" \n "), "");
}
