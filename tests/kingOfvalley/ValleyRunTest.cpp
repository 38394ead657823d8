// A child plays valley runs on the virtual clock: the start request and its reply, the start
// sequence, typing words right and wrong, the attacks, the map changes, the ends and the end
// request, and what the run leaves in the models.
#include "ValleyFixture.h"

#include "kingOfvalley/Map.h"
#include "kingOfvalley/Monster.h"
#include "kingOfvalley/ValleyRules.h"
#include "account/Friend.h"
#include "platform/Digest.h"
#include "platform/TextField.h"

namespace valleytest {
namespace {

// All ten words have four letters and none reads the same backwards. The tests rest on both facts:
// the limit of 21 seconds is worked out for four letters, and reversed() must give a wrong
// spelling with the same letters, as bird gives drib.
const std::vector<std::string> kTenWords{"bird", "cake", "desk", "fish", "frog",
                                         "milk", "moon", "rain", "ship", "star"};

// Adds one shared way into a plain run. Tests that need an item in the start reply, or a gift run,
// set the replies and call enterRun themselves.
class ValleyRun : public ValleyFixture {
protected:
    // Both replies are registered before enterRun, so the run's requests find their answers ready.
    // A fatal assert in here returns from this helper and not from the test that called it. On
    // success the first round is open and a word can be typed at once.
    void startReplay(const std::vector<std::string>& words = kTenWords) {
        h.net().on(START).reply(200, startReply(42, words));
        h.net().on(END).reply(200, endReply());
        enterRun();
        ASSERT_TRUE(game());
        ASSERT_TRUE(roundOpen(0)) << "the first round never opened";
    }
};

TEST_F(ValleyRun, AScriptedChildClearsAReplayOfTenWords) {
    startReplay();
    const auto sent = h.net().requestsTo(START);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent[0].form) names.push_back(k);
    // Comparing the whole vectors pins the order of the form fields as well as their names, so an
    // added, lost or moved field fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"uIdx", "level", "unit", "useItem", "friendUidx", "uid", "reqID"}));
    EXPECT_EQ(sent[0].field("useItem"), "");

    std::vector<std::uint32_t> stages, maps;
    for (std::uint32_t seq = 0; seq < 10; ++seq) {
        ASSERT_TRUE(roundOpen(seq)) << "round " << seq;
        // Stage and map are read after the round opens and before the word is typed, because a
        // right answer moves the stage on by one.
        stages.push_back(game()->state().stageLevel);
        maps.push_back(game()->map()->getCurMapNum());
        // Wait until 12 seconds are left, then type the word.
        ASSERT_TRUE(until([&] { return game()->state().remainTime <= 12; }));
        ASSERT_TRUE(typeWord(game()->currentWord())) << game()->currentWord();
        EXPECT_TRUE(game()->state().isOXing);
    }
    EXPECT_EQ(stages, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The map changes after each third stage: (stage - 1) / 3 + 1 in whole numbers gives 1 for
    // stages 1 to 3, 2 for stage 4 and 4 for stage 10.
    EXPECT_EQ(maps, (std::vector<std::uint32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
    EXPECT_EQ(game()->monsters().front()->monsterName(), "ra");
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    // A first word typed at 12 seconds brings 370 + 1000, and each right word before it in the
    // combo adds another 370. Ten in a row give 10 x 1370 + 370 x (0 + 1 + ... + 9) = 13700 +
    // 16650 = 30350.
    EXPECT_EQ(Valley::score, 30350);
    EXPECT_EQ(Valley::getStar, 3u);
    // Nothing was missed here. The values in these tests fit 90 less 6 for each missed word: 84
    // with one missed, 30 with ten.
    EXPECT_EQ(Valley::plusExp, 90);
    EXPECT_TRUE(Valley::isClear);
    const auto end = h.net().requestsTo(END)[0];
    std::vector<std::string> endNames;
    for (const auto& [k, v] : end.form) endNames.push_back(k);
    EXPECT_EQ(endNames,
              (std::vector<std::string>{"uIdx", "level", "unit", "uid", "point", "getStar", "key", "exp", "reqID"}));
    EXPECT_EQ(end.field("point"), "30350");
    // The hashed text is a 5, the points and the stars joined without a separator: 5, 30350 and 3.
    // A change to the score or the stars therefore changes this line too.
    EXPECT_EQ(end.field("key"), platform::sha256Hex("5303503"));
    EXPECT_EQ(end.field("exp"), "90");
    EXPECT_TRUE(playedSound("$snd_gameclear"));
    ASSERT_TRUE(until([&] { return Valley::curPage == Valley::END_PAGE; }));
    EXPECT_EQ(runLog.back(), "draw result");
    // The lost run further down ends with the same sum from the same canned end reply, so in these
    // tests the coins do not depend on how the run ended.
    EXPECT_EQ(Tamsel::getCoin(), 50000 + 1200);
    EXPECT_EQ(doc->cookie->getCookie(), 30);
    const GameRecord* record = doc->jindo->getValleyRecord(1, 5);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getStar, 3u);
    EXPECT_EQ(record->reNum, 1u);
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->exp, 90u);
}

}  // namespace
}  // namespace valleytest

namespace valleytest {
namespace {

// The word with its letters turned round (a wrong spelling on the same keys).
std::string reversed(const std::string& w) { return std::string(w.rbegin(), w.rend()); }

// Follows one word through two misses, a late right answer at half score and its return after the
// ten normal rounds. The rest of the words are typed right, so every change in score, experience
// and queue comes from that word.
TEST_F(ValleyRun, AWordWrongTwiceThenRightScoresHalfOnceAndAgainInTheMissedPhase) {
    startReplay();
    const std::string first = game()->currentWord();
    // Taken before the typing, so the exact 2500 ms checked further down also shows that typing
    // itself takes no time on the virtual clock.
    const std::int64_t t0 = h.runtime().now();
    ASSERT_TRUE(typeWord(reversed(first)));
    EXPECT_TRUE(game()->state().isOXing);
    EXPECT_EQ(game()->state().wrongWord_ar.size(), 1u);
    // Looks the active monster up afresh at each call, so the checks do not hold on to a pointer
    // while the run moves on.
    auto monster = [&] { return game()->monsters().at(game()->activeMonster()).get(); };
    // The step timer: the attack at 500 ms, the damage 1000 ms later, the retry 1000 ms after.
    h.advance(499);
    EXPECT_FALSE(monster()->isAttack());
    h.advance(1);
    EXPECT_TRUE(monster()->isAttack());
    h.advance(999);
    // One millisecond before the damage the energy is still whole. The pairs of 499 + 1 and 999 +
    // 1 ms pin each step to its exact moment, where a single longer advance would let an early
    // step pass.
    EXPECT_EQ(game()->genie()->getCurEnergy(), 43u);
    h.advance(1);
    EXPECT_EQ(game()->genie()->getCurEnergy(), 33u);  // a bat's 10
    h.advance(999);
    EXPECT_TRUE(game()->state().isOXing);
    h.advance(1);
    EXPECT_EQ(h.runtime().now() - t0, 2500);
    EXPECT_FALSE(game()->state().isOXing);
    EXPECT_EQ(game()->state().remainTime, game()->state().timeLimit);
    auto hint = [&](int slot) {
        return h.find<platform::TextField>("valley_mc.valleyMain_m.textbox_m.inputText_m.hint_" + std::to_string(slot));
    };
    // The first miss uncovers one letter of the hint and the second miss all four, which is
    // checked after the next wrong try.
    EXPECT_EQ(hint(0)->alpha(), 1);
    EXPECT_EQ(hint(1)->alpha(), 0);

    ASSERT_TRUE(typeWord(reversed(first)));
    h.advance(2500);
    EXPECT_EQ(game()->state().wrongNum, 2u);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(hint(slot)->alpha(), 1) << slot;
    EXPECT_EQ(game()->state().wrongWord_ar.size(), 1u);  // queued once
    ASSERT_TRUE(until([&] { return game()->state().remainTime <= 12; }));
    ASSERT_TRUE(typeWord(first));
    EXPECT_EQ(Valley::score, 685);  // (370 + 1000) / 2
    EXPECT_EQ(game()->state().comboNum, 0u);

    for (std::uint32_t seq = 1; seq < 10; ++seq) {
        ASSERT_TRUE(roundOpen(seq)) << seq;
        // The word before this round was missed before it was right, so the stage stays at 1 where
        // a faultless run would be at 2.
        if (seq == 1) {
            EXPECT_EQ(game()->state().stageLevel, 1u);  // kept after the wrong word
        }
        ASSERT_TRUE(until([&] { return game()->state().remainTime <= 12; }));
        ASSERT_TRUE(typeWord(game()->currentWord()));
    }
    // Rounds 0 to 9 were the ten words; round 10 exists because one word is in the wrong-word
    // queue.
    ASSERT_TRUE(roundOpen(10));
    EXPECT_TRUE(game()->state().isWrongStudy);
    EXPECT_EQ(game()->currentWord(), first);
    // The score is compared as a difference, so this check covers the repeated word alone. Nine
    // right words came after the combo was reset, which gives the 370 x 9, and the half score
    // still applies in this phase.
    const std::int32_t before = Valley::score;
    ASSERT_TRUE(until([&] { return game()->state().remainTime <= 12; }));
    ASSERT_TRUE(typeWord(first));
    EXPECT_EQ(Valley::score - before, 2350);  // (370 + 1000 + 370 x 9) / 2
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    EXPECT_EQ(Valley::plusExp, 84);  // one word missed
    EXPECT_EQ(Valley::getStar, 2u);  // 33 of 43
}

TEST_F(ValleyRun, FiveBatHitsEndTheGameWithNoStarsAndTheUnreachedWordsMissed) {
    startReplay();
    const std::string first = game()->currentWord();
    for (int hit = 1; hit <= 5; ++hit) {
        // A new try waits until the last check is over and the keys are on again; the word stays
        // the same, so the reversed first word is wrong each time.
        ASSERT_TRUE(until([&] { return !game()->state().isOXing && game()->state().keysOn; })) << hit;
        ASSERT_TRUE(typeWord(reversed(first))) << hit;
        h.advance(1500);
        // The energy goes 33, 23, 13, 3 and then 0. The fifth hit takes more than is left and the
        // value stops at zero; the expected value needs its own case, since 43u - 50u would wrap
        // round.
        EXPECT_EQ(game()->genie()->getCurEnergy(), hit < 5 ? 43u - 10u * hit : 0u);
        h.advance(1000);
    }
    EXPECT_TRUE(game()->state().gameOver);
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    EXPECT_TRUE(playedSound("$snd_gameover"));
    const auto end = h.net().requestsTo(END)[0];
    EXPECT_EQ(end.field("getStar"), "0");
    EXPECT_EQ(end.field("point"), "0");
    EXPECT_EQ(end.field("exp"), "30");  // W = 1 queued + 9 unreached
    ASSERT_TRUE(until([&] { return Valley::curPage == Valley::END_PAGE; }));
    EXPECT_FALSE(Valley::isClear);
    // A lost run leaves no record for the unit, yet the study calendar gets its entry.
    EXPECT_EQ(doc->jindo->getValleyRecord(1, 5), nullptr);
    EXPECT_EQ(doc->jindo->studyCalendar.size(), 1u);
    EXPECT_EQ(Tamsel::getCoin(), 50000 + 1200);
}

TEST_F(ValleyRun, ACompanionHitToNothingLeavesAndTheOwnGenieTakesTheRest) {
    // Every draw at the top: words in order, each hit on the companion while it stands.
    platform::ScriptedRandom high{0.999};
    // Set before the run starts, so the word order is drawn from it as well as the targets. It is
    // handed over by address and has to stay alive as long as the battle draws from it.
    kingOfvalley::BattleRandom::useSource(&high);
    Tamsel::friendRecom_ar = {std::make_shared<Friend>(7, 0, "소라", 2, 2, 5, 20.7, 25.7, 20.7, 1, 3, 1, 0)};
    // This is the place in friendRecom_ar, while the request carries the friend's own number:
    // place 0 goes out as friendUidx 7. Both must be set before the start request is sent.
    Tamsel::startFriendIdx = 0;
    startReplay();
    EXPECT_EQ(h.net().requestsTo(START)[0].field("friendUidx"), "7");
    ASSERT_TRUE(game()->companion());
    EXPECT_EQ(game()->companion()->getEnergy(), 43u);
    const std::string first = game()->currentWord();
    // Four hits of 10 leave the companion 3 of its 43, and the fifth takes it to nothing. The own
    // genie must come through all five with its full energy.
    for (int hit = 1; hit <= 5; ++hit) {
        ASSERT_TRUE(until([&] { return !game()->state().isOXing && game()->state().keysOn; }));
        ASSERT_TRUE(typeWord(reversed(first)));
        h.advance(2500);
    }
    EXPECT_EQ(game()->genie()->getCurEnergy(), 43u);
    ASSERT_TRUE(until([&] { return game()->companion() == nullptr; }, 2000));
    ASSERT_TRUE(typeWord(reversed(first)));
    h.advance(1500);
    EXPECT_EQ(game()->genie()->getCurEnergy(), 33u);
}

TEST_F(ValleyRun, TheCountdownWarnsAtFiveTicksToOneAndChecksTheRowAtZero) {
    startReplay();
    const std::uint32_t limit = game()->state().timeLimit;
    EXPECT_EQ(limit, 21u);  // unit 5, four letters, stage 1
    // One letter leaves three of the four slots empty, so the row that the timer checks at zero is
    // unfinished and not merely misspelt.
    ASSERT_TRUE(typeWord(game()->currentWord().substr(0, 1)));
    h.sounds();
    // Counts the timer sounds among those played. It must give 0 at 6 seconds and 5 at 1 second,
    // which is one sound each for 5, 4, 3, 2 and 1.
    const auto timersBefore = [&] {
        int n = 0;
        for (const auto& p : played()) n += p == "$v_snd_timer";
        return n;
    };
    ASSERT_TRUE(until([&] { return game()->state().remainTime == 6; }));
    EXPECT_EQ(timersBefore(), 0);
    EXPECT_FALSE(game()->monsters()[0]->isAngry());
    ASSERT_TRUE(until([&] { return game()->state().remainTime == 5; }));
    EXPECT_TRUE(game()->monsters()[0]->isAngry());
    EXPECT_TRUE(playedSound("$v_snd_angry"));
    EXPECT_EQ(h.find<platform::MovieClip>("valley_mc.valleyMain_m.textbox_m.clock_m")->currentLabel(), "warning");
    ASSERT_TRUE(until([&] { return game()->state().remainTime == 1; }));
    EXPECT_EQ(timersBefore(), 5);
    ASSERT_TRUE(until([&] { return game()->state().remainTime == 0; }));
    EXPECT_TRUE(playedSound("$snd_timeover"));
    EXPECT_TRUE(game()->state().isOXing);
    EXPECT_EQ(game()->state().wrongNum, 1u);  // a row with an empty slot is wrong
}

TEST_F(ValleyRun, ATimeStopHoldsTheSecondsAndTheRoundGoesOnFromThem) {
    picks = {11};  // mana 20.7 + 30: one stop of 3000 + 100 x 51 ms
    h.net().on(START).reply(200, startReply(42, kTenWords, "<itemID>11</itemID>"));
    h.net().on(END).reply(200, endReply());
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    EXPECT_EQ(game()->state().item_ar[0], 1u);
    ASSERT_TRUE(until([&] { return game()->state().remainTime == 6; }));
    ASSERT_TRUE(h.tap("valley_mc.valleyMain_m.item_m.timeItem_m"));
    EXPECT_TRUE(game()->state().isUsingItem_time);
    EXPECT_TRUE(playedSound("$snd_ice"));
    // Mana 50.7 counts as 51, so the stop lasts 3000 + 5100 = 8100 ms. It is still on at 8099,
    // ends with the next millisecond, and then a full second passes before the count falls to 5.
    h.advance(8099);
    EXPECT_EQ(game()->state().remainTime, 6u);
    h.advance(1);
    EXPECT_FALSE(game()->state().isUsingItem_time);
    h.advance(1000);
    EXPECT_EQ(game()->state().remainTime, 5u);
}

TEST_F(ValleyRun, AStopEndingAfterTheCheckGivesTheNextRoundItsFullTime) {
    picks = {11};
    h.net().on(START).reply(200, startReply(42, kTenWords, "<itemID>11</itemID>"));
    h.net().on(END).reply(200, endReply());
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    ASSERT_TRUE(h.tap("valley_mc.valleyMain_m.item_m.timeItem_m"));
    ASSERT_TRUE(typeWord(game()->currentWord()));
    ASSERT_TRUE(roundOpen(1));
    // The stop still runs: the new round shows its full time and waits.
    const std::uint32_t limit = game()->state().timeLimit;
    EXPECT_EQ(game()->state().remainTime, limit);
    EXPECT_TRUE(game()->state().isUsingItem_time);
    // The stop lasts 8100 ms from the tap, so 9000 leaves room for its end. The count must still
    // be at the limit then and lose its first second 1000 ms later.
    ASSERT_TRUE(until([&] { return !game()->state().isUsingItem_time; }, 9000));
    EXPECT_EQ(game()->state().remainTime, limit);
    h.advance(1000);
    EXPECT_EQ(game()->state().remainTime, limit - 1);
}

TEST_F(ValleyRun, AMapChangeCutsATimeStopAndTheNextRoundCountsDownAtOnce) {
    picks = {11};
    h.net().on(START).reply(200, startReply(42, kTenWords, "<itemID>11</itemID>"));
    h.net().on(END).reply(200, endReply());
    enterRun();
    for (std::uint32_t seq = 0; seq < 3; ++seq) {
        ASSERT_TRUE(roundOpen(seq));
        // Round 2 is the last one on the first map, so a stop begun here is still running when the
        // map changes.
        if (seq == 2) {
            ASSERT_TRUE(h.tap("valley_mc.valleyMain_m.item_m.timeItem_m"));
        }
        ASSERT_TRUE(typeWord(game()->currentWord()));
    }
    EXPECT_TRUE(game()->state().isUsingItem_time);
    ASSERT_TRUE(until([&] { return game()->map()->isChangeMap(); }));
    EXPECT_FALSE(game()->state().isUsingItem_time);
    ASSERT_TRUE(roundOpen(3));
    EXPECT_EQ(game()->map()->getCurMapNum(), 2u);
    const std::uint32_t limit = game()->state().timeLimit;
    EXPECT_EQ(game()->state().remainTime, limit);
    h.advance(1000);
    EXPECT_EQ(game()->state().remainTime, limit - 1);
}

TEST_F(ValleyRun, TheStartSequenceSaysReadyAndGoAtItsFramesAndWaitsWhileAway) {
    h.net().on(START).reply(200, startReply(42, kTenWords));
    // The third argument makes this a gift run, which puts the talk box at step 1 in front of the
    // ready and go effect at step 2.
    enterRun(1, 5, 3);  // a gift run: the talk box first
    ASSERT_TRUE(until([&] { return game()->state().startGameSeq == 1; }));
    EXPECT_TRUE(playedSound("$snd_reward_alert"));
    ASSERT_TRUE(until([&] { return game()->state().startGameSeq == 2; }));
    auto readyGo = h.find<platform::MovieClip>("valley_mc.valleyMain_m.readygo");
    ASSERT_TRUE(readyGo);
    ASSERT_TRUE(until([&] { return readyGo->currentFrame() >= 8; }));
    EXPECT_FALSE(playedSound("$snd_ready"));
    ASSERT_TRUE(until([&] { return readyGo->currentFrame() >= 9; }));
    EXPECT_TRUE(playedSound("$snd_ready"));
    EXPECT_FALSE(playedSound("$snd_go"));
    ASSERT_TRUE(until([&] { return readyGo->currentFrame() >= 34; }));
    EXPECT_TRUE(playedSound("$snd_go"));
    h.deactivate();
    // Sixty frames pass while the app is away. The step must still be 2 after them, and the first
    // round may open only once the app is active again.
    h.frames(60);
    EXPECT_EQ(game()->state().startGameSeq, 2u);  // held at the effect's last frame
    h.activate();
    ASSERT_TRUE(roundOpen(0));
}

}  // namespace
}  // namespace valleytest
