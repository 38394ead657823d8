// The run's life around the battle: leaving it at any moment (nothing of it runs on, the
// main music comes back), pausing with the app, failed starts and ends, and the exchange's
// checks of the replies.
#include "ValleyFixture.h"

#include "account/Friend.h"
#include "kingOfvalley/Map.h"
#include "kingOfvalley/Monster.h"
#include "platform/Runtime.h"

namespace valleytest {
namespace {

// Each test scripts the fake transport's replies for the start and end paths, enters the run page
// through the fixture and plays rounds by tapping keys. It then interrupts or finishes the run and
// checks what is left in the document, the member's coins and items, and the sent requests.
// Transport rules must be in place before the run page is entered, and a round must be open before
// a word is typed. Tests that leave before the end request goes out share one check that no timer,
// sound, overlay or late request remains.
const std::vector<std::string> kWords{"bird", "cake", "desk", "fish", "frog", "milk", "moon", "rain", "ship", "star"};

class ValleyLife : public ValleyFixture {
protected:
    // Both replies are registered before enterRun(), because entering the page leads to the start
    // request. The defaults fit the fixture's member: uIdx 42 and ten words, played at level 1,
    // unit 5.
    void startRun(const std::string& reply = startReply(42, kWords)) {
        h.net().on(START).reply(200, reply);
        h.net().on(END).reply(200, endReply());
        enterRun();
    }
    // Leaves for the home page as the back key's question answered yes would.
    void leave() {
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(2);
    }
    // Nothing of the run is left: no timer, no sound but the main music, no overlay.
    void expectNothingLeft() {
        // A due time of -1 means that no timer is pending at all, so one forgotten by the run
        // shows up here even if it would fire much later.
        EXPECT_EQ(h.runtime().nextTimerDue(), -1) << "a timer runs on";
        EXPECT_FALSE(h.exists("loading_mc"));
        EXPECT_FALSE(h.exists("valley_mc"));
        EXPECT_TRUE(doc->isBgmPlaying);
        // Only the main music (and a tap's blip) may still sound.
        for (auto id : h.sounds().playingChannels()) {
            // plays() also lists sounds started earlier, so the entries are matched by channel to
            // find what a still playing channel carries.
            for (const auto& p : h.sounds().plays()) {
                if (p.channel != id) continue;
                EXPECT_TRUE(p.sound == "$snd_main_bgm" || p.sound == "$v_snd_tap") << p.sound << " plays on";
            }
        }
        // Time passes before the count, so an end request sent late by an abandoned run is caught
        // too. Use this helper only where no end request was made; a finished run would fail it.
        h.advance(5000);
        EXPECT_EQ(h.net().requestsTo(END).size(), 0u);
    }
};

TEST_F(ValleyLife, LeavingInAnAttackEndsEverything) {
    startRun();
    ASSERT_TRUE(roundOpen(0));
    EXPECT_FALSE(doc->isBgmPlaying);  // the words came: the valley music plays instead
    EXPECT_TRUE(root()->musicPlaying());
    // The word typed backwards uses letters that are on the keys but gives a wrong answer, since
    // no word in kWords reads the same both ways. That starts the monster's attack.
    const std::string w = game()->currentWord();
    ASSERT_TRUE(typeWord(std::string(w.rbegin(), w.rend())));
    h.advance(600);
    EXPECT_TRUE(game()->monsters()[0]->isAttack());
    // The back key asks; the run goes on under the question until the answer.
    ASSERT_TRUE(h.back());
    // The attack lands while the question is open: the genie's 43 energy less the first monster's
    // 10 leaves 33. Had the popup paused the run, the energy would still be 43.
    h.advance(1000);
    EXPECT_EQ(game()->genie()->getCurEnergy(), 33u);
    ASSERT_TRUE(h.tap("popup_mc.btn_yes"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    expectNothingLeft();
}

// Covers two moments in which the run is waiting on something other than the child's typing: a
// stopped clock, and the move from one map to the next.
TEST_F(ValleyLife, LeavingDuringATimeStopOrAMapChangeEndsEverything) {
    picks = {11};
    startRun(startReply(42, kWords, "<itemID>11</itemID>"));
    ASSERT_TRUE(roundOpen(0));
    ASSERT_TRUE(h.tap("valley_mc.valleyMain_m.item_m.timeItem_m"));
    leave();
    expectNothingLeft();

    Tamsel::cur_page = Tamsel::VALLEY_PAGE;
    startRun();
    // Three words are needed because stages 1 to 3 share map 1 and stage 4 is the first on map 2,
    // so the change comes after the third right answer.
    for (std::uint32_t seq = 0; seq < 3; ++seq) {
        ASSERT_TRUE(roundOpen(seq));
        ASSERT_TRUE(typeWord(game()->currentWord()));
    }
    ASSERT_TRUE(until([&] { return game()->map()->isChangeMap(); }));
    leave();
    expectNothingLeft();
}

// A transport failure has its own message, different from the one for a reply that arrives but is
// refused. The page stays up with totalSeq 0, so it must still be possible to leave it normally.
TEST_F(ValleyLife, AFailedStartTakesTheOverlayAwayAndLeavesNothing) {
    h.net().on(START).fail("connection refused");
    enterRun();
    ASSERT_TRUE(until([&] { return !h.exists("loading_mc"); }, 5000));
    ASSERT_FALSE(com::tavrin::Toast::toast_ar().empty());
    EXPECT_EQ(com::tavrin::Toast::toast_ar().back()->text(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_EQ(game()->state().totalSeq, 0u);
    leave();
    expectNothingLeft();
}

// A reply is taken whole or not at all. One unplayable word spoils a list that also holds a good
// one, and a missing list is refused although an empty one is accepted. Coins and snacks must stay
// at 50000 and 10, so the checks have to come before any spending.
TEST_F(ValleyLife, BadStartRepliesSpendNothing) {
    const std::string good = startReply(42, kWords);
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"another member", startReply(43, kWords)},
        {"no head",
         "<DATA><RS>true</RS>" + wordsXml(kWords) + "<useItemList/><SuccessRewardList/><FailRewardList/></DATA>"},
        {"no words", startReply(42, {})},
        {"a word with a space", startReply(42, {"ice cream", "cake"})},
        {"a word of 19 letters", startReply(42, {std::string(19, 'a')})},
        {"21 words", startReply(42, std::vector<std::string>(21, "cake"))},
        {"no item list",
         "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>5000</useCoin></head>" + wordsXml(kWords) +
             "<SuccessRewardList/><FailRewardList/></DATA>"},
        {"no fail list",
         "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>5000</useCoin></head>" + wordsXml(kWords) +
             "<useItemList/><SuccessRewardList/></DATA>"},
        {"a charge that is no number",
         "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>5e3</useCoin></head>" + wordsXml(kWords) +
             "<useItemList/><SuccessRewardList/><FailRewardList/></DATA>"},
    };
    // The rules are cleared for each case so that its own reply is the one served. As nothing may
    // be spent, the member needs no reset between cases.
    for (const Case& c : cases) {
        h.net().clearRules();
        startRun(c.reply);
        h.frames(5);
        EXPECT_EQ(game()->state().totalSeq, 0u) << c.what;
        EXPECT_EQ(Tamsel::getCoin(), 50000) << c.what;
        EXPECT_EQ(Tamsel::item_info->getItem(1)->itemNum(), 10) << c.what;
        EXPECT_FALSE(h.exists("loading_mc")) << c.what;
        ASSERT_FALSE(com::tavrin::Toast::toast_ar().empty()) << c.what;
        EXPECT_EQ(com::tavrin::Toast::toast_ar().back()->text(), "통신 결과에 오류가 있습니다. 다시  시도해 주세요.");
        leave();
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
    }
    // A charge below 0 moves nothing; the snack and the owned pick still go.
    Tamsel::item_info->plusItem(12, 1);
    picks = {12};
    h.net().clearRules();
    startRun("<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>-5000</useCoin></head>" + wordsXml(kWords) +
             "<useItemList><itemID>12</itemID></useItemList><SuccessRewardList/><FailRewardList/></DATA>");
    ASSERT_TRUE(roundOpen(0));
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    // The start takes three snacks, 10 - 3 = 7, and the one owned item 12 goes down to 0, even
    // though the charge was ignored.
    EXPECT_EQ(Tamsel::item_info->getItem(1)->itemNum(), 7);
    EXPECT_EQ(Tamsel::item_info->getItem(12)->itemNum(), 0);
    EXPECT_EQ(h.net().requestsTo(START).back().field("useItem"), "12");
}

TEST_F(ValleyLife, APracticeRunAskesThePracticePathAndSpendsNoSnack) {
    h.net().on(PRACTICE).reply(200, startReply(42, {"apple", "bag"}));
    enterRun(0, 1, 0);
    ASSERT_TRUE(roundOpen(0));
    EXPECT_EQ(h.net().requestsTo(PRACTICE).size(), 1u);
    EXPECT_EQ(h.net().requestsTo(PRACTICE)[0].field("useItem"), "");
    EXPECT_EQ(Tamsel::item_info->getItem(1)->itemNum(), 10);
    EXPECT_EQ(runLog.size(), 0u);  // no ready page at level 0
}

// A one-word run reaches the end request after a single right answer. The failure must leave the
// coins alone and the run's result kept, so that the retry box can send it again.
TEST_F(ValleyLife, TheEndFailingOffersAResendThatCreditsOnce) {
    h.net().on(START).reply(200, startReply(42, {"cake"}));
    h.net().on(END).fail("connection reset by peer");
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    ASSERT_TRUE(typeWord("cake"));
    ASSERT_TRUE(until([&] { return root()->enddata && root()->enddata->retryBox(); }));
    EXPECT_FALSE(h.exists("loading_mc"));
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    // The failed request is copied before the resend, so that the two can be compared field by
    // field.
    const auto first = h.net().requestsTo(END).back();
    h.net().clearRules();
    h.net().on(END).reply(200, endReply());
    ASSERT_TRUE(h.tap("btn_ok"));
    ASSERT_TRUE(until([&] { return Valley::curPage == Valley::END_PAGE; }, 5000));
    const auto again = h.net().requestsTo(END).back();
    // The resend repeats the request id and key of the first try instead of making new ones, so
    // both requests stand for the same finished run.
    EXPECT_EQ(again.field("reqID"), first.field("reqID"));
    EXPECT_EQ(again.field("key"), first.field("key"));
    // endReply() with its defaults brings 1200 coins. Crediting the win twice would give 52400
    // here.
    EXPECT_EQ(Tamsel::getCoin(), 50000 + 1200);
    EXPECT_FALSE(h.exists("loading_mc"));
}

// The first two replies lack bestScore and endDate; the other two carry an endDate that is
// refused, 0 and 261399. Each must end in the retry box with no coins and no record for level 1,
// unit 5, although the reply says RS true and has a getCoin.
TEST_F(ValleyLife, EndRepliesWithoutTheirNumbersAreFailures) {
    const char* faulty[] = {
        "<DATA><RS>true</RS><studyMin>3</studyMin><endDate>261226</endDate><getCoin>10</getCoin></DATA>",
        "<DATA><RS>true</RS><bestScore>0</bestScore><studyMin>3</studyMin><getCoin>10</getCoin></DATA>",
        "<DATA><RS>true</RS><bestScore>0</bestScore><studyMin>3</studyMin><endDate>0</endDate><getCoin>10</getCoin></DATA>",
        "<DATA><RS>true</RS><bestScore>0</bestScore><studyMin>3</studyMin><endDate>261399</endDate><getCoin>10</getCoin></DATA>",
    };
    for (const char* reply : faulty) {
        h.net().clearRules();
        h.net().on(START).reply(200, startReply(42, {"cake"}));
        h.net().on(END).reply(200, reply);
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        enterRun();
        ASSERT_TRUE(roundOpen(0));
        ASSERT_TRUE(typeWord("cake"));
        ASSERT_TRUE(until([&] { return root()->enddata && root()->enddata->retryBox(); })) << reply;
        EXPECT_EQ(Tamsel::getCoin(), 50000) << reply;
        EXPECT_EQ(doc->jindo->getValleyRecord(1, 5), nullptr) << reply;
        leave();
    }
    // A negative win moves no coins; negative cookie points count down, held at 0.
    h.net().clearRules();
    h.net().on(START).reply(200, startReply(42, {"cake"}));
    // Unlike the faulty replies above, this one is accepted and the run moves on to the result
    // page; only the amounts are held back.
    h.net().on(END).reply(200, endReply(-500, -40));
    Tamsel::cur_page = Tamsel::VALLEY_PAGE;
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    ASSERT_TRUE(typeWord("cake"));
    ASSERT_TRUE(until([&] { return Valley::curPage == Valley::END_PAGE; }));
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    EXPECT_EQ(doc->cookie->getCookie(), 0);
    EXPECT_EQ(root()->enddata->rubySeq, 0u);
}

// Deactivating the app stops the countdown and the valley music, but not an attack already under
// way. Code that relies on Valley::isStop must not expect the one-shot steps to wait.
TEST_F(ValleyLife, AwayTheCountdownHoldsWhileTheAttackStepsRunOn) {
    startRun();
    ASSERT_TRUE(roundOpen(0));
    const std::uint32_t left = game()->state().remainTime;
    h.deactivate();
    EXPECT_TRUE(Valley::isStop);
    EXPECT_FALSE(root()->musicPlaying());
    h.advance(3000);
    // Three seconds away must not cost any time, so the value read just before deactivate() still
    // stands.
    EXPECT_EQ(game()->state().remainTime, left);
    const std::string w = game()->currentWord();
    ASSERT_TRUE(typeWord(std::string(w.rbegin(), w.rend())));
    h.advance(1500);
    EXPECT_EQ(game()->genie()->getCurEnergy(), 33u);  // the one-shot steps ran
    h.activate();
    EXPECT_FALSE(Valley::isStop);
    EXPECT_TRUE(root()->musicPlaying());
    // Coming back resumes the valley music, and the main music must not start alongside it.
    EXPECT_FALSE(doc->isBgmPlaying);
}

// The run is left after the end request went out but before its reply, which is delayed by 3000
// ms. If the reply were still applied, the coins would be 51200 and a record would exist.
TEST_F(ValleyLife, ALateReplyAfterTheEndChangesNothing) {
    h.net().on(START).reply(200, startReply(42, {"cake"}));
    h.net().on(END).reply(200, endReply()).delay(3000);
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    ASSERT_TRUE(typeWord("cake"));
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    leave();
    // The wait outlasts the delay, so the reply's time has passed before the checks.
    // expectNothingLeft() does not fit here, as it demands that no end request was made.
    h.advance(5000);
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    EXPECT_EQ(doc->jindo->getValleyRecord(1, 5), nullptr);
    EXPECT_TRUE(doc->isBgmPlaying);
}

// The list holds one friend, so index 0 is the only valid one and 3 lies past the end. The index
// must be checked before the list is read; the run then starts without a companion and sends an
// empty friendUidx.
TEST_F(ValleyLife, ACompanionIndexOutsideItsListMeansNone) {
    Tamsel::friendRecom_ar = {std::make_shared<Friend>(7, 0, "소라", 2, 2, 5, 20.7, 25.7, 20.7, 1, 3, 1, 0)};
    Tamsel::startFriendIdx = 3;
    startRun();
    ASSERT_TRUE(roundOpen(0));
    EXPECT_EQ(h.net().requestsTo(START)[0].field("friendUidx"), "");
    EXPECT_EQ(game()->companion(), nullptr);
}

}  // namespace
}  // namespace valleytest
