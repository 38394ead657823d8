// The beanstalk's start and end exchange against the fake transport: what is sent, what a
// reply must hold before anything is spent or credited, and what is stored once it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/Cookie.h"
#include "account/Genie_info.h"
#include "account/Item.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/StudyData.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "com/tavrin/Toast.h"
#include "platform/MovieClip.h"
#include "platform/Digest.h"
#include "shell/AlertPopup.h"
#include "shell/ShellFixture.h"

namespace {

using beanStalkPac::EndData;
using beanStalkPac::StudyData;
using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;

// Level 0 posts to the practice path, the other runs here to the start path. Both share one form
// of reply.
constexpr const char* START = "/app/t9d/gNb/gNb_start.html";
constexpr const char* PRACTICE = "/app/t9d/gNb/gNb_practiceStart.html";
constexpr const char* END = "/app/t9d/gNb/gNb_end.html";
// For a reply that arrived but cannot be used. The comparison is exact, so the two spaces before
// the last words matter.
constexpr const char* FAULTY = "통신 결과에 오류가 있습니다. 다시  시도해 주세요.";
// For a request that got no answer, and also when there is no leading genie and nothing is sent at
// all.
constexpr const char* TRANSPORT = "통신 오류입니다. 다시 시도해 주세요.";

// A run needs exactly ten words. The apostrophe and the space in the last two must come through
// the XML unchanged.
const std::vector<std::string> kTen{"bird", "cake", "desk", "fish",    "frog",
                                    "milk", "moon", "rain", "o'clock", "ice cream"};

std::string wordsXml(const std::vector<std::string>& words) {
    std::string s = "<wordList>";
    for (const auto& w : words)
        s += "<wordInfo><word>" + w + "</word><mean>뜻" + w + "</mean><snd>w.mp3</snd></wordInfo>";
    return s + "</wordList>";
}

// The charge is passed as text so that a test can send one that is no number or is far too large.
// The reply carries two rewards for success and one for failure, which lets a test see that the
// lists are not mixed up.
std::string startReply(std::int64_t uIdx, const std::vector<std::string>& words = kTen,
                       const std::string& useCoin = "25000", const std::string& items = "") {
    return "<DATA><RS>true</RS><MSG></MSG><head><uIdx>" + std::to_string(uIdx) + "</uIdx><useCoin>" + useCoin +
        "</useCoin></head>" + wordsXml(words) + "<useItemList>" + items +
        "</useItemList><SuccessRewardList><REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD><REWARD><KIND>2</KIND>"
        "<NUM>5</NUM></REWARD></SuccessRewardList><FailRewardList><REWARD><KIND>1</KIND><NUM>500</NUM></REWARD>"
        "</FailRewardList></DATA>";
}

// The defaults credit 1200 coins and 30 cookies. The date is year, month and day in two digits
// each and can be replaced to try an impossible day.
std::string endReply(const std::string& date = "261226") {
    return "<DATA><RS>true</RS><MSG></MSG><bestScore>9000</bestScore><studyMin>4</studyMin><getCookie>30</getCookie>"
           "<endDate>" +
        date + "</endDate><getCoin>1200</getCoin></DATA>";
}

// The run state a root would hold, and the container its toasts and boxes show in.
struct RunState {
    std::int32_t level = 1, unit = 37, totalScore = 12345, plusExp = 90;
    std::uint32_t getStar = 3;
    bool isClear = true;
    std::vector<std::uint32_t> useItem;
    std::uint32_t beforeLevel = 0, beforePerExp = 0, nextLevel = 0, nextPerExp = 0;
    std::vector<std::uint32_t> successKind, successNum, failKind, failNum;
    std::shared_ptr<platform::MovieClip> bean_mc = platform::make<platform::MovieClip>();

    // Hands out pointers to this struct's own fields, so what StudyData and EndData work out lands
    // here, and the struct must outlive them. The list is filled by position: several neighbours
    // have the same type, so two swapped entries would still compile.
    miniGame::ExchangeRun exchange(Tamsel& tamsel) {
        return {&tamsel,     &bean_mc,     &level,      &unit,        &useItem,      &totalScore,
                &plusExp,    &getStar,     &isClear,    &beforeLevel, &beforePerExp, &nextLevel,
                &nextPerExp, &successKind, &successNum, &failKind,    &failNum};
    }
};

// Gives each test the same member, leader, items and coins: index 42, 60 experience, five of item
// 1, two of item 11 and 50000 coins. The expected numbers in the tests are worked out from these.
struct BeanExchange : shelltest::ShellFixture, ::testing::Test {
    BeanExchange() {
        start();
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::isLogout = false;
        // Character 1's favourite snack is item 1.
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 60, 20.7, 20.7, 25.7, 30)});
        // Cleared first so that the amounts below are totals and not additions to what the shell
        // started with.
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, 5);
        Tamsel::item_info->plusItem(11, 2);
        Tamsel::initCoin();
        Tamsel::setCoin(50000);
        Tamsel::startUnit = 37;
        // Puts the run's container on the main clip, so that boxes opened in it can be found and
        // tapped.
        doc->main_mc->addChild(run.bean_mc);
    }
    // Both exchanges are ended first, while the run state they point to still exists. Toasts and
    // popups are held per class, not per test, so they are reset to keep them from the next one.
    ~BeanExchange() override {
        if (studyData) studyData->end();
        if (endData) endData->end();
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // Posts the start and lets the reply come; the events seen are logged.
    void startRun(const std::string& reply) {
        // Drops every earlier rule, including one set for the end, so a test that needs an end
        // reply must set it after this call.
        h.net().clearRules();
        h.net().on(START).reply(200, reply);
        // The same reply waits on both paths, so which one was used is told by the recorded
        // requests and not by a failure.
        h.net().on(PRACTICE).reply(200, reply);
        studyData = std::make_shared<StudyData>(run.exchange(*doc));
        // Listening starts before loadData(), because a start without a leader reports its error
        // without any request going out.
        listen(*studyData, LoadingEvent::GAME_START, "start");
        studyData->loadData();
        h.frames(5);
    }
    // Leaves the rules alone: the caller sets the reply for the end path beforehand.
    void endRun() {
        endData = std::make_shared<EndData>(run.exchange(*doc));
        listen(*endData, LoadingEvent::GAME_ENDPAGE, "end");
        endData->loadData();
        h.frames(5);
    }
    // Logs `what` for the event, and "error" for a failure.
    void listen(platform::EventDispatcher& d, const std::string& type, const std::string& what) {
        using platform::ListenerKey;
        // The owner is the same for both listeners, so the number, 1 or 2, keeps their keys apart.
        // The label is captured by value because the listener outlives this call.
        d.addEventListener(type, ListenerKey::of(static_cast<const void*>(this), 1),
                           [this, what](platform::Event&) { events.push_back(what); });
        d.addEventListener(SendPostEvent::SAVE_ERROR, ListenerKey::of(static_cast<const void*>(this), 2),
                           [this](platform::Event&) { events.push_back("error"); });
    }
    // Toasts pile up in one list shared by the class; an empty text means that none was shown
    // since the last reset.
    std::string lastToast() const {
        const auto& toasts = com::tavrin::Toast::toast_ar();
        return toasts.empty() ? "" : toasts.back()->text();
    }
    std::int32_t owned(std::uint32_t id) const { return Tamsel::item_info->getItem(id)->itemNum(); }

    RunState run;
    std::shared_ptr<StudyData> studyData;
    std::shared_ptr<EndData> endData;
    std::vector<std::string> events;
};

// Covers a paid start as a whole: the form that is sent, then the words, rewards and payments
// taken from the reply.
TEST_F(BeanExchange, AStartSendsItsFieldsAndSpendsWhatTheReplyCharges) {
    run.useItem = {11, 14, 16};
    startRun(startReply(42, kTen, "25000", "<itemID>11</itemID><itemID>14</itemID><itemID>16</itemID>"));
    ASSERT_EQ(h.net().requestsTo(START).size(), 1u);
    const auto sent = h.net().requestsTo(START)[0];
    std::vector<std::string> names;
    for (const auto& field : sent.form) names.push_back(field.first);
    // Compares names with their order, so an added, missing or moved field fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"uIdx", "level", "unit", "useItem", "uid", "reqID"}));  // no companion
    EXPECT_EQ(sent.field("uIdx"), "42");
    EXPECT_EQ(sent.field("unit"), "37");
    EXPECT_EQ(sent.field("useItem"), "11|14|16");
    EXPECT_EQ(sent.field("uid"), "kid01");

    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(studyData->word_ar, kTen);
    EXPECT_EQ(studyData->mean_ar[9], "뜻ice cream");
    EXPECT_EQ(studyData->snd_ar.size(), 10u);
    // 50000 less the charge of 25000 named in the reply.
    EXPECT_EQ(Tamsel::getCoin(), 25000);
    EXPECT_EQ(owned(1), 2);  // three favourite snacks
    EXPECT_EQ(owned(11), 1);  // an owned pick is used; 14 and 16 were paid for
    EXPECT_EQ(run.useItem, (std::vector<std::uint32_t>{11, 14, 16}));
    EXPECT_EQ(run.successNum, (std::vector<std::uint32_t>{3000, 5}));
    EXPECT_EQ(run.failKind, (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(doc->isBgmPlaying);  // the sounds are in: the main music stops
}

// In practice, level 0, the pick of item 11 is dropped: the field is still sent, but empty, and no
// favourite snack is taken.
TEST_F(BeanExchange, APracticeRunPostsToThePracticePathAndSpendsNoSnack) {
    run.level = 0;
    run.useItem = {11};
    startRun(startReply(42, kTen, "0"));
    ASSERT_EQ(h.net().requestsTo(PRACTICE).size(), 1u);
    EXPECT_EQ(h.net().requestsTo(START).size(), 0u);
    EXPECT_EQ(h.net().requestsTo(PRACTICE)[0].field("useItem"), "");
    EXPECT_EQ(owned(1), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

// Each reply here lacks something the game needs. It has to be refused as a whole, before coins or
// snacks are touched and before any word is kept.
TEST_F(BeanExchange, AStartReplyTheGameCannotPlaySpendsNothing) {
    std::vector<std::string> nine(kTen.begin(), kTen.end() - 1), eleven = kTen;
    eleven.push_back("star");
    std::string noMeaning = startReply(42);
    // find() gives the first match, so one word out of ten loses its meaning and the other nine
    // stay good. The sound below is taken away in the same manner, there with its whole tag.
    noMeaning.replace(noMeaning.find("<mean>뜻bird</mean>"), std::string("<mean>뜻bird</mean>").size(), "<mean/>");
    std::string noSound = startReply(42);
    noSound.replace(noSound.find("<snd>w.mp3</snd>"), std::string("<snd>w.mp3</snd>").size(), "");
    const struct {
        const char* what;
        std::string reply;
        // The member playing. The empty reply is tried with index 0 as well, so that a reply
        // naming nobody is not accepted on behalf of a guest.
        std::uint32_t uIdx;
    } cases[] = {
        {"no words", startReply(42, {}), 42},
        {"nine words", startReply(42, nine), 42},
        {"eleven words", startReply(42, eleven), 42},
        {"a word without its meaning", noMeaning, 42},
        {"a word without its sound", noSound, 42},
        {"a charge that is no number", startReply(42, kTen, "25,000"), 42},
        {"no head",
         "<DATA><RS>true</RS>" + wordsXml(kTen) + "<useItemList/><SuccessRewardList/><FailRewardList/></DATA>", 42},
        {"an empty reply to a member", "<DATA/>", 42},
        {"an empty reply to a guest", "<DATA/>", 0},
        {"a member that is no number", startReply(42).replace(startReply(42).find("<uIdx>42"), 8, "<uIdx>4x2"), 42},
    };
    for (const auto& c : cases) {
        Tamsel::uIdx = c.uIdx;
        events.clear();
        // The toast list would otherwise still hold the message of the previous case and hide a
        // case that shows none.
        com::tavrin::Toast::resetClassState();
        startRun(c.reply);
        EXPECT_EQ(events, (std::vector<std::string>{"error"})) << c.what;
        EXPECT_EQ(lastToast(), FAULTY) << c.what;
        EXPECT_EQ(Tamsel::getCoin(), 50000) << c.what;
        EXPECT_EQ(owned(1), 5) << c.what;
        EXPECT_TRUE(studyData->word_ar.empty()) << c.what;
    }
}

// The charge is too long for a 64-bit number. It is limited instead of wrapping round, the start
// goes through, and the coins stop at 0 rather than below it.
TEST_F(BeanExchange, AHugeChargeIsHeldBeforeItIsTaken) {
    startRun(startReply(42, kTen, "99999999999999999999999"));
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(Tamsel::getCoin(), 0);
}

// Index 43 is a proper number, only not this member's, so the reply is dropped without an event or
// a toast. An index that cannot be read, such as 4x2 above, is reported as an error instead.
TEST_F(BeanExchange, AReplyForAnotherMemberIsPassedOverSilently) {
    startRun(startReply(43));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(lastToast(), "");
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    EXPECT_EQ(owned(1), 5);
    EXPECT_TRUE(run.successNum.empty());
}

TEST_F(BeanExchange, RefusalsFailuresAndAMissingLeaderFailWithTheirToasts) {
    h.net().clearRules();
    // When the service refuses, its own message becomes the toast in place of a fixed text.
    startRun("<DATA><RS>false</RS><MSG>코인이 부족합니다.</MSG></DATA>");
    EXPECT_EQ(events, (std::vector<std::string>{"error"}));
    EXPECT_EQ(lastToast(), "코인이 부족합니다.");

    events.clear();
    h.net().clearRules();
    h.net().on(START).fail("connection refused");
    // Built by hand because startRun() would clear the failing rule and put a good reply in its
    // place.
    studyData = std::make_shared<StudyData>(run.exchange(*doc));
    listen(*studyData, LoadingEvent::GAME_START, "start");
    studyData->loadData();
    h.frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"error"}));
    EXPECT_EQ(lastToast(), TRANSPORT);

    // Without a leader nothing is sent, at the start or at the end.
    Tamsel::genie_info->setGenies({});
    // Counts requests to all paths, so nothing may go out from either the start or the end that
    // follow.
    const auto before = h.net().requests().size();
    events.clear();
    startRun(startReply(42));
    endRun();
    EXPECT_EQ(h.net().requests().size(), before);
    EXPECT_EQ(events, (std::vector<std::string>{"error", "error"}));
    EXPECT_EQ(lastToast(), TRANSPORT);
}

// A won run at its end: the key and fields sent, then the credits, the record and the leader's
// experience taken from the reply.
TEST_F(BeanExchange, AnEndSendsItsKeyAndStoresTheReply) {
    // A record for this unit exists beforehand, so the end has to carry it on; its reNum reads 3
    // afterwards.
    doc->jindo->setBeanGame(1, 37, 2, 261001, 3, 0, 1, 2);
    h.net().on(END).reply(200, endReply());
    endRun();
    ASSERT_EQ(h.net().requestsTo(END).size(), 1u);
    const auto sent = h.net().requestsTo(END)[0];
    std::vector<std::string> names;
    for (const auto& field : sent.form) names.push_back(field.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"uIdx", "level", "unit", "uid", "point", "getStar", "key", "exp", "reqID"}));
    EXPECT_EQ(sent.field("point"), "12345");
    EXPECT_EQ(sent.field("getStar"), "3");
    // The key is the hash of unit, score and stars written one after the other without a
    // separator: 37, 12345 and 3 give "37123453".
    EXPECT_EQ(sent.field("key"), platform::sha256Hex("37123453"));
    EXPECT_EQ(sent.field("exp"), "90");

    EXPECT_EQ(events, (std::vector<std::string>{"end"}));
    EXPECT_EQ(endData->bestScore, 9000u);
    EXPECT_EQ(endData->endDate, 261226u);
    EXPECT_EQ(endData->rubySeq, 1u);
    // 50000 + 1200 from the reply; the cookies go from 0 to 30 in the same step.
    EXPECT_EQ(Tamsel::getCoin(), 51200);
    EXPECT_EQ(doc->cookie->getCookie(), 30);
    const GameRecord* record = doc->jindo->getBeanRecord(1, 37);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->reNum, 3u);
    EXPECT_EQ(record->getStar, 3u);
    // The valley keeps its own records, and a beanstalk run must not write there.
    EXPECT_EQ(doc->jindo->getValleyRecord(1, 37), nullptr);
    // 60 + 90 experience takes level 1 (ends at 100) to level 2 at 43 %.
    EXPECT_EQ(run.beforeLevel, 1u);
    EXPECT_EQ(run.beforePerExp, 60u);
    EXPECT_EQ(run.nextLevel, 2u);
    EXPECT_EQ(run.nextPerExp, 44u);
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->level, 2u);
    // Experience is a running total, 60 + 90 = 150, and does not start again at a new level.
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, 150u);
}

TEST_F(BeanExchange, AGameOverMarksOnlyTheCalendarAndRaisesTheLeaderBehindAnotherSeqZeroGenie) {
    // Genies made on the device all carry seq 0: the leader is the second.
    auto other = std::make_shared<Genie>(0, 2, 0, 3, 1, 0, 20, 20, 20, 30);
    auto leader = std::make_shared<Genie>(0, 1, 1, 3, 1, 60, 20.7, 20.7, 25.7, 30);
    Tamsel::genie_info->setGenies({other, leader});
    // A lost run sends 0 stars and leaves no record for the unit, yet the leader still earns its
    // 90 experience and reaches level 2.
    run.isClear = false;
    run.getStar = 0;
    h.net().on(END).reply(200, endReply());
    endRun();
    EXPECT_EQ(h.net().requestsTo(END)[0].field("getStar"), "0");
    EXPECT_EQ(doc->jindo->getBeanRecord(1, 37), nullptr);
    EXPECT_EQ(leader->level, 2u);
    // Looking the leader up by its seq would find this genie first, since both carry 0. It must
    // stay at level 1 without experience.
    EXPECT_EQ(other->level, 1u);
    EXPECT_EQ(other->exp, 0u);
}

// First each kind of failure on its own, then a resend from the box that succeeds.
TEST_F(BeanExchange, AFailedEndChangesNothingAndItsBoxSendsTheSameRequestAgain) {
    const struct {
        const char* what;
        // Each case sets its own rule on the fake transport, since a dropped connection and a bad
        // reply are set up by different calls.
        std::function<void(platform::FakeTransport&)> rule;
    } cases[] = {
        {"a dropped connection", [](platform::FakeTransport& n) { n.on(END).fail("connection reset by peer"); }},
        {"status 500", [](platform::FakeTransport& n) { n.on(END).reply(500, "oops"); }},
        {"not XML", [](platform::FakeTransport& n) { n.on(END).reply(200, "<html"); }},
        {"an empty reply", [](platform::FakeTransport& n) { n.on(END).reply(200, "<DATA/>"); }},
        {"no end date",
         [](platform::FakeTransport& n) {
             // This reply is accepted by the service and offers 5 coins, so crediting before the
             // date is checked would show in the balance.
             n.on(END).reply(
                 200, "<DATA><RS>true</RS><bestScore>0</bestScore><studyMin>3</studyMin><getCoin>5</getCoin></DATA>");
         }},
        {"a date that is no day", [](platform::FakeTransport& n) { n.on(END).reply(200, endReply("261340")); }},
    };
    for (const auto& c : cases) {
        h.net().clearRules();
        c.rule(h.net());
        events.clear();
        endRun();
        // Gives failed requests time to be repeated before the box is expected.
        h.advance(3000);
        EXPECT_EQ(events, (std::vector<std::string>{"error"})) << c.what;
        ASSERT_TRUE(endData->retryBox()) << c.what;
        EXPECT_EQ(Tamsel::getCoin(), 50000) << c.what;
        EXPECT_EQ(doc->cookie->getCookie(), 0) << c.what;
        EXPECT_EQ(doc->jindo->getBeanRecord(1, 37), nullptr) << c.what;
        EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, 60u) << c.what;
        // Ends this exchange before the next round replaces it, so its box and listeners do not
        // reach into the following case.
        endData->end();
    }
    // The box's OK sends the very same request, which now succeeds and credits once.
    h.net().clearRules();
    h.net().on(END).fail("connection reset by peer");
    events.clear();
    endRun();
    h.advance(3000);
    ASSERT_TRUE(endData->retryBox());
    // A copy of the failed request is kept, because the resend adds another one behind it.
    const auto failed = h.net().requestsTo(END).back();
    h.net().clearRules();
    h.net().on(END).reply(200, endReply());
    ASSERT_TRUE(h.tap("btn_ok"));
    h.frames(5);
    const auto again = h.net().requestsTo(END).back();
    // The whole form is compared, reqID included, so the resend goes out under the number of the
    // first request.
    EXPECT_EQ(again.form, failed.form);
    // The same EndData reports both outcomes: the failure first, then the success after OK.
    EXPECT_EQ(events, (std::vector<std::string>{"error", "end"}));
    EXPECT_FALSE(endData->retryBox());
    // One credit of 1200 for two requests.
    EXPECT_EQ(Tamsel::getCoin(), 51200);
}

// A refusal is an answer, not a broken connection: asking again would not help, so the toast is
// shown without the box.
TEST_F(BeanExchange, ARefusedEndShowsItsMessageAndOffersNoResend) {
    h.net().on(END).reply(200, "<DATA><RS>false</RS><MSG>이미 끝난 게임입니다.</MSG></DATA>");
    endRun();
    EXPECT_EQ(events, (std::vector<std::string>{"error"}));
    EXPECT_EQ(lastToast(), "이미 끝난 게임입니다.");
    EXPECT_FALSE(endData->retryBox());
}

TEST_F(BeanExchange, RepliesAfterTheEndChangeNothing) {
    // Both replies are held back for 500 ms, which leaves time to end the two exchanges while
    // their requests are still out.
    h.net().on(START).reply(200, startReply(42)).delay(500);
    h.net().on(END).reply(200, endReply()).delay(500);
    studyData = std::make_shared<StudyData>(run.exchange(*doc));
    studyData->loadData();
    endData = std::make_shared<EndData>(run.exchange(*doc));
    endData->loadData();
    // Two frames let the requests leave but are meant to be over before the replies.
    h.frames(2);
    studyData->end();
    endData->end();
    // Runs well past both delays. Coins, snacks, rewards, record and experience must still have
    // their starting values.
    h.advance(2000);
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    EXPECT_EQ(owned(1), 5);
    EXPECT_TRUE(run.successNum.empty());
    EXPECT_EQ(doc->jindo->getBeanRecord(1, 37), nullptr);
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, 60u);
}

}  // namespace
