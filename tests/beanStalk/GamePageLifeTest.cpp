// A beanstalk game's life around play: losing (idle, a bomb), leaving by the back key at every
// stage (nothing of the game fires or sounds afterwards, the main music comes back), the app's
// pause (in play, in a time stop, in a strike, past the restart), the end failing, refused and
// resent, and replies that come late or belong to someone else.
#include "BeanFixture.h"

#include "account/Jindo.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/BeanItem.h"
#include "beanStalkPac/BeanStalkGenie.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/Energy.h"
#include "beanStalkPac/Hurdle.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace beantest {
namespace {

// Drives the whole game page with every battle draw near its top, and holds the two helpers that
// leave a run and prove that it left nothing behind.
class BeanLife : public BeanFixture {
protected:
    // The single value repeats, so a draw from a range gives its high end: a strike takes 40
    // percent, from 30..40, and the waits between clouds are the longest.
    platform::ScriptedRandom high{0.999};
    BeanLife() { kingOfvalley::BattleRandom::useSource(&high); }

    // The leader's stamina: full energy floor(phy) + 23.
    void leaderStamina(double phy) {
        // A phy of 0.5 gives floor(0.5) + 23 = 23, a bar small enough for two lost clouds to
        // empty. Call it before the game starts, since the full energy comes from the leader.
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, phy, 20.7, 25.7, 30)});
    }
    void leaveByBackKey() {
        // A failed ASSERT returns from this helper only, so the calling test carries on with its
        // later checks.
        ASSERT_TRUE(h.back());
        h.frames(1);
        ASSERT_TRUE(h.tap("popup_mc.btn_yes")) << h.lastError();
        h.frames(2);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    }
    // Nothing of the run is left: no timer, no overlay, no sound but the main music, and a
    // minute later still no request, sound or clip of it.
    void expectNothingLeft() {
        EXPECT_FALSE(h.exists("bean_mc"));
        EXPECT_FALSE(h.exists("loading_mc"));
        EXPECT_TRUE(doc->isBgmPlaying);
        // The counts are taken before the minute runs, so only requests and sounds made after
        // leaving are held against the run.
        const auto requests = h.net().requests().size();
        const auto plays = h.sounds().plays().size();
        h.advance(60000);
        EXPECT_EQ(h.net().requests().size(), requests) << "a request after leaving";
        for (std::size_t i = plays; i < h.sounds().plays().size(); ++i) {
            ADD_FAILURE() << h.sounds().plays()[i].sound << " sounds after leaving";
        }
        // A playing channel carries only an id, so its sound name is looked up in the log of all
        // plays.
        for (auto id : h.sounds().playingChannels()) {
            for (const auto& p : h.sounds().plays()) {
                if (p.channel == id) {
                    EXPECT_EQ(p.sound, "$snd_main_bgm") << p.sound << " plays on";
                }
            }
        }
        // -1 means that no timer is waiting. Checked after the minute, it catches repeating timers
        // as well as ones due later.
        EXPECT_EQ(h.runtime().nextTimerDue(), -1) << "a timer runs on";
    }
};

TEST_F(BeanLife, AnIdleChildLosesWithNoStarsAndTheEndIsSentOnce) {
    // Each cloud that leaves costs 12 of the 23, so the bar goes 23, 11, 0.
    leaderStamina(0.5);  // E = 23: two clouds that leave empty the bar
    startGame();
    EXPECT_EQ(game()->fullEnergy(), 23u);
    ASSERT_TRUE(until([&] { return phase() != Phase::Play; }, 120000));
    EXPECT_EQ(game()->energyBar()->getEnergy(), 0);
    EXPECT_EQ(game()->curNum(), 4);  // a cloud every 12 s; the second leaves after 36 s
    EXPECT_TRUE(game()->cloud_ar.empty());
    EXPECT_TRUE(game()->hurdles().empty());
    EXPECT_EQ(game()->genie()->faceFrame(), 4);  // "worst" for character 1
    ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 10000));
    const auto ends = h.net().requestsTo(END);
    // Reaching the end page needs the reply, so the request has been sent by now, and exactly one
    // is expected.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].field("getStar"), "0");
    EXPECT_FALSE(BeanStalk::isClear);
    EXPECT_EQ(BeanStalk::getStar, 0u);
    EXPECT_EQ(ends[0].field("point"), "0");
    EXPECT_EQ(ends[0].field("exp"), "50");
    EXPECT_EQ(ends[0].field("key"), beanStalkPac::rules::endKey(6, 0, 0));
}

TEST_F(BeanLife, ABombThatEmptiesTheBarSweepsTheFieldThenTheGameIsLost) {
    leaderStamina(0.5);  // a bomb takes 23 + 0.2 x 23
    startGame();
    // Answering the first seven keeps the bar full, so it is the bomb alone that empties it: 23 +
    // 4.6 is more than the 23 there are.
    playAll(7);  // the eighth cloud is the first bomb
    ASSERT_EQ(game()->curNum(), 8);
    ASSERT_TRUE(until([&] { return game()->energyBar()->getEnergy() == 0; }, 60000));
    // The explosion still plays: the other clouds and the monsters are gone at once.
    EXPECT_EQ(phase(), Phase::Play);
    // The exploding cloud must stay in the list until its animation ends, because the end of the
    // game follows from its removal. The cloud timer is already off, so no new cloud joins it.
    ASSERT_EQ(game()->cloud_ar.size(), 1u);
    EXPECT_EQ(game()->cloud_ar[0]->kind, beanStalkPac::rules::Bomb);
    EXPECT_TRUE(game()->hurdles().empty());
    EXPECT_FALSE(game()->cloudTimerArmed());
    ASSERT_TRUE(until([&] { return phase() != Phase::Play; }, 5000));
    EXPECT_EQ(phase(), Phase::EndScene);
    EXPECT_TRUE(h.exists("bean_mc.end_front"));
    ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 10000));
    EXPECT_EQ(h.net().requestsTo(END)[0].field("getStar"), "0");
}

// When the twentieth cloud leaves, two endings come true together: no cloud is left to come, and
// the bar is empty. The loss must win, or the child would get stars for an empty bar.
TEST_F(BeanLife, TheLastCloudLeavingOnAnEmptyBarLosesTheGame) {
    leaderStamina(0.5);  // E = 23: two clouds that leave take 24
    startGame();
    // Keeping this pointer for the whole test lets the loop tell the first cloud apart by
    // identity, even after it has left the field.
    const auto first = liveCloud();
    ASSERT_TRUE(first);
    // Every cloud answered but the first and the twentieth.
    while (phase() == Phase::Play) {
        std::shared_ptr<beanStalkPac::Cloud> next;
        for (const auto& c : game()->cloud_ar) {
            // The newest cloud counts as the last one only once twenty have been made; before that
            // it is answered like the others.
            const bool last = game()->curNum() == 20 && c == game()->cloud_ar.back();
            if (c->isAlive && c != first && !last) {
                next = c;
                break;
            }
        }
        // With nothing to answer, time must still move on by a frame, or the loop would never see
        // another cloud or the end of play.
        if (!next) {
            h.frames(1);
            continue;
        }
        ASSERT_TRUE(typeKeys(next->word)) << next->word;
    }
    EXPECT_EQ(game()->curNum(), 20);
    EXPECT_EQ(game()->energyBar()->getEnergy(), 0);
    EXPECT_TRUE(h.exists("bean_mc.end_front"));
    ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 10000));
    EXPECT_FALSE(BeanStalk::isClear);
    EXPECT_EQ(h.net().requestsTo(END)[0].field("getStar"), "0");
}

// Each stage has something different pending: a reply, an animation, a timer or a held key.
// Leaving has to cancel whichever it is.
TEST_F(BeanLife, TheBackKeyEndsTheRunAtEveryStage) {
    struct Stage {
        const char* what;
        std::function<void()> reach;
    } stages[] = {
        {"loading",
         [&] {
             // The 5 s delay keeps the start reply on its way while the back key is used, so the
             // run is left under its loading overlay.
             h.net().on(START).reply(200, startReply(42, kTypedWords)).delay(5000);
             enterRun();
             ASSERT_TRUE(h.exists("loading_mc"));
         }},
        {"ready-go",
         [&] {
             h.net().on(START).reply(200, startReply(42, kTypedWords));
             enterRun();
             ASSERT_TRUE(until([&] { return phase() == Phase::ReadyGo; }));
             h.advance(300);
         }},
        {"a time stop",
         [&] {
             startGame();
             ASSERT_TRUE(h.tap("bean_mc.item_box.item_m.timeItem_m"));
             ASSERT_TRUE(game()->isStoping);
         }},
        {"a held back",
         [&] {
             startGame();
             h.advance(300);
             auto key = h.find<platform::MovieClip>(keyPath(kBackSlot));
             const auto p = key->localToGlobal({48, 60});
             // The key is pressed and never released. After 700 ms the repeat is past its first
             // five ticks of 100 ms, which delete nothing, so its timer is running when the page
             // goes.
             h.pressAt(p.x, p.y);
             h.advance(700);
         }},
        {"a hop",
         [&] {
             startGame();
             ASSERT_TRUE(typeKeys(liveCloud()->word));
             ASSERT_TRUE(game()->hopping());
         }},
        {"a strike",
         [&] {
             startGame();
             // With seventeen words answered, the next live cloud is the one that strikes, and the
             // wait below ends in the middle of it.
             playAll(17);  // the 18th cloud strikes
             ASSERT_TRUE(until([&] { return liveCloud() && liveCloud()->isBombing; }, 60000));
         }},
        {"the end wait",
         [&] {
             startGame();
             playAll();
             ASSERT_TRUE(until([&] { return phase() == Phase::EndWait; }, 30000));
         }},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        // The last stage's rules are dropped so that its start reply cannot answer this one. The
        // end reply is set so that a request sent by mistake would be answered and its effects
        // would show.
        h.net().clearRules();
        h.net().on(END).reply(200, endReply());
        // Leaving the previous stage ended on the main page, so the page is put back before the
        // run is entered again.
        Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
        s.reach();
        leaveByBackKey();
        expectNothingLeft();
        // Even when left during the end wait, the run sends no result.
        EXPECT_EQ(h.net().requestsTo(END).size(), 0u);
        h.net().clearRequests();
    }
}

TEST_F(BeanLife, APauseHoldsTheCloudsAndTheNextComesFiveSecondsAfterTheResume) {
    startGame();
    auto first = liveCloud();
    ASSERT_TRUE(first);
    EXPECT_TRUE(game()->cloudTimerArmed());
    const double x = first->cloud_mc->x();
    h.deactivate();
    EXPECT_FALSE(root()->musicPlaying());
    // The pause drops the cloud timer instead of freezing it, so what was left of the old wait is
    // lost and a new 5 s wait begins at the resume.
    EXPECT_FALSE(game()->cloudTimerArmed());
    h.advance(30000);
    EXPECT_EQ(first->cloud_mc->x(), x);
    EXPECT_EQ(game()->curNum(), 1);
    h.activate();
    EXPECT_TRUE(root()->musicPlaying());
    // The checks at 4.9 s and 5.1 s after the resume close in on the 5 s from both sides.
    h.advance(4900);
    EXPECT_EQ(game()->curNum(), 1);
    h.advance(200);
    EXPECT_EQ(game()->curNum(), 2);
}

TEST_F(BeanLife, APauseInATimeStopKeepsItsTimeAndNothingMovesUntilItEnds) {
    startGame();
    auto first = liveCloud();
    ASSERT_TRUE(h.tap("bean_mc.item_box.item_m.timeItem_m"));
    ASSERT_TRUE(game()->isStoping);
    const double stopMs = game()->items()->stopMsLeft();  // 7 s for magic 20.7
    EXPECT_EQ(stopMs, 7000);
    // 2 s of the 7 are used before the pause. The 100 s away do not count, so 5 s remain: the stop
    // still holds after 4.9 s and is over at 5.1 s.
    h.advance(2000);
    h.deactivate();
    h.advance(100000);
    h.activate();
    // The stop's 5 s still run; the clouds stay held and no cloud timer runs meanwhile.
    EXPECT_TRUE(game()->isStoping);
    EXPECT_FALSE(game()->cloudTimerArmed());
    const double x = first->cloud_mc->x();
    h.advance(4900);
    EXPECT_TRUE(game()->isStoping);
    EXPECT_EQ(first->cloud_mc->x(), x);
    EXPECT_EQ(game()->curNum(), 1);
    h.advance(200);
    EXPECT_FALSE(game()->isStoping);
    EXPECT_TRUE(game()->cloudTimerArmed());
    h.advance(1000);
    EXPECT_NE(first->cloud_mc->x(), x);
    // The stop ended about 0.1 s before the check above, so by now some 5.1 s have passed and the
    // 5 s wait for the second cloud is over.
    h.advance(4000);
    EXPECT_EQ(game()->curNum(), 2);
}

TEST_F(BeanLife, APauseMidStrikeHitsOnceAndAPauseOfTenMinutesEndsTheRun) {
    startGame();
    playAll(17);
    ASSERT_TRUE(until([&] { return liveCloud() && liveCloud()->isBombing; }, 60000));
    // The energy is read during the strike but before its hit, so the difference below is the hit
    // alone. A second hit after the resume would take 17 more.
    const auto before = game()->energyBar()->getEnergy();
    h.deactivate();
    h.advance(5000);
    h.activate();
    ASSERT_TRUE(until([&] { return !liveCloud() || !liveCloud()->isBombing; }, 5000));
    EXPECT_EQ(game()->energyBar()->getEnergy(), before - 17);  // 43 x 40 / 100, once

    // Ten minutes away: the app starts over, and the run is gone with nothing left.
    h.deactivate();
    // The earlier pauses of 5, 30 and 100 s resume the run; at 600 s the app restarts instead.
    h.advance(600000);
    h.activate();
    h.frames(3);
    EXPECT_NE(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
    EXPECT_FALSE(h.exists("bean_mc"));
    EXPECT_FALSE(h.exists("loading_mc"));
}

// Each broken reply must leave the coins and the page as they were and offer a resend, which then
// succeeds and pays once.
TEST_F(BeanLife, AFailedEndChangesNothingAndItsBoxSendsTheSameRequestOnce) {
    struct Case {
        const char* what;
        std::function<void(platform::FakeTransport::Rule&)> arm;
    } cases[] = {
        {"dropped", [](auto& r) { r.fail("connection reset by peer"); }},
        {"500", [](auto& r) { r.reply(500, "oops"); }},
        {"not XML", [](auto& r) { r.reply(200, "<html>"); }},
        {"empty", [](auto& r) { r.reply(200, "<DATA/>"); }},
        {"no endDate",
         [](auto& r) {
             // This reply is well formed and says true, yet without endDate it must count as
             // failed, and its coins must not be credited.
             r.reply(200,
                     "<DATA><RS>true</RS><bestScore>1</bestScore><studyMin>3</studyMin><getCookie>0</getCookie>"
                     "<getCoin>5</getCoin></DATA>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaderStamina(0.5);
        h.net().clearRules();
        h.net().clearRequests();
        h.net().on(START).reply(200, startReply(42, kTypedWords));
        c.arm(h.net().on(END));
        Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
        enterRun();
        // An idle game on the small bar is the shortest way to an end request, so the wait covers
        // the play as well as the failed reply.
        ASSERT_TRUE(until([&] { return root()->enddata && root()->enddata->retryBox(); }, 120000));
        EXPECT_FALSE(h.exists("loading_mc"));
        EXPECT_EQ(Tamsel::getCoin(), 50000);
        EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
        // The request is copied, so it can still be compared after the resend has been added to
        // the log.
        const auto first = h.net().requestsTo(END).back();
        // The failing rule has to go before the box is tapped, or the resend could meet the same
        // failure.
        h.net().clearRules();
        h.net().on(END).reply(200, endReply());
        ASSERT_TRUE(h.tap("btn_ok"));
        ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 10000));
        const auto again = h.net().requestsTo(END).back();
        for (const char* f : {"uIdx", "level", "unit", "uid", "point", "getStar", "key", "exp"})
            EXPECT_EQ(again.field(f), first.field(f)) << f;
        EXPECT_EQ(Tamsel::getCoin(), 50000 + 1200);
        // This case left 51200 coins and the end page open. The next one expects 50000 and a fresh
        // run, so both are put back.
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(2);
        Tamsel::initCoin();
        Tamsel::setCoin(50000);
    }
}

TEST_F(BeanLife, ARefusedEndShowsItsMessageAndOffersNoResend) {
    leaderStamina(0.5);
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    // A clear "false" with a message is the server's answer, not a lost reply, so sending the same
    // request again would be pointless.
    h.net().on(END).reply(200, "<DATA><RS>false</RS><MSG>이미 끝난 게임입니다.</MSG></DATA>");
    enterRun();
    ASSERT_TRUE(until([&] { return !com::tavrin::Toast::toast_ar().empty(); }, 120000));
    EXPECT_EQ(com::tavrin::Toast::toast_ar().back()->text(), "이미 끝난 게임입니다.");
    h.frames(2);
    EXPECT_FALSE(root()->enddata->retryBox());
    EXPECT_FALSE(h.exists("loading_mc"));
    EXPECT_EQ(h.net().requestsTo(END).size(), 1u);
    // Half a minute more shows that no resend happens by itself either.
    h.advance(30000);
    EXPECT_EQ(h.net().requestsTo(END).size(), 1u);
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
}

TEST_F(BeanLife, LateRepliesAndAnotherMembersStartChangeNothing) {
    // Another member's start: passed over without a word; the page waits under its overlay.
    h.net().on(START).reply(200, startReply(7, kTypedWords, "", 5000));
    enterRun();
    h.advance(3000);
    EXPECT_EQ(phase(), Phase::Loading);
    EXPECT_EQ(Tamsel::getCoin(), 50000);
    EXPECT_TRUE(com::tavrin::Toast::toast_ar().empty());
    leaveByBackKey();
    expectNothingLeft();

    // A start reply that comes after the run was left spends nothing.
    h.net().clearRules();
    // The reply is due 3 s after the request, inside the minute that expectNothingLeft runs, so
    // the coin check after it would see a late spend.
    h.net().on(START).reply(200, startReply(42, kTypedWords, "", 5000)).delay(3000);
    Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
    enterRun();
    leaveByBackKey();
    expectNothingLeft();
    EXPECT_EQ(Tamsel::getCoin(), 50000);

    // An end reply after the run was left credits nothing.
    leaderStamina(0.5);
    h.net().clearRules();
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    h.net().on(END).reply(200, endReply()).delay(3000);
    Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
    enterRun();
    // Waiting for the request itself places the exit between sending and the delayed reply.
    ASSERT_TRUE(until([&] { return h.net().requestsTo(END).size() == 1; }, 120000));
    leaveByBackKey();
    expectNothingLeft();
    EXPECT_EQ(Tamsel::getCoin(), 50000);
}

TEST_F(BeanLife, WithoutALeaderNoRequestGoesAndTheToastSaysSo) {
    // With no genie there is no leader to start with. The start reply is set all the same, so it
    // is the missing request that stops the run, not a missing answer.
    Tamsel::genie_info->setGenies({});
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    enterRun();
    h.advance(1000);
    EXPECT_EQ(h.net().requestsTo(START).size(), 0u);
    ASSERT_FALSE(com::tavrin::Toast::toast_ar().empty());
    EXPECT_EQ(com::tavrin::Toast::toast_ar().back()->text(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_FALSE(h.exists("loading_mc"));
    // The failed start leaves the page open without its overlay, and the back key must still lead
    // out of it.
    leaveByBackKey();
    expectNothingLeft();
}

}  // namespace
}  // namespace beantest
