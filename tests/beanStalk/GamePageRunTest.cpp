// A child plays whole beanstalk games on the virtual clock, against the fake transport and a
// scripted random source: the clouds come back to back while each is answered, the genie climbs,
// the end scene plays and the end request carries the run's numbers.
#include "BeanFixture.h"

#include <algorithm>

#include "account/Jindo.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/BeanStalkGenie.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Energy.h"
#include "beanStalkPac/Score.h"
#include "platform/MovieClip.h"
#include "platform/Random.h"
#include "platform/RecordingSoundBackend.h"

namespace beantest {
namespace {

class BeanGame : public BeanFixture {
protected:
    // Every draw at its top: the words in order, twice; each group's gift first, then its
    // specials in order; the longest waits.
    platform::ScriptedRandom high{0.999};
    BeanGame() { kingOfvalley::BattleRandom::useSource(&high); }
};

TEST_F(BeanGame, AChildAnswersEveryCloudAndClearsWithThreeStars) {
    startGame();
    const auto& start = h.net().requestsTo(START);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].field("uIdx"), "42");
    EXPECT_EQ(start[0].field("level"), "1");
    EXPECT_EQ(start[0].field("unit"), "6");
    EXPECT_EQ(start[0].field("useItem"), "");
    EXPECT_EQ(start[0].field("uid"), "kid01");
    EXPECT_EQ(game()->fullEnergy(), 43u);
    EXPECT_EQ(game()->wordOrder(),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The plan with every draw at its top: each group's gift first, then its specials.
    EXPECT_EQ(game()->cloudPlan(),
              (std::vector<std::int32_t>{1, 2, 6, 0, 0, 1, 2, 3, 7, 0, 1, 3, 4, 8, 0, 1, 4, 5, 7, 0}));

    playAll();
    ASSERT_TRUE(until([&] { return phase() != Phase::Play; }, 30000));
    EXPECT_EQ(game()->curNum(), 20);
    EXPECT_EQ(phase(), Phase::EndScene);
    // Twenty hops, twenty sky steps: the sky stands at its top; nothing was lost.
    ASSERT_TRUE(until([&] { return !game()->hopping(); }));
    EXPECT_EQ(game()->sky().picture()->y(), 3840);
    EXPECT_EQ(game()->sky().getBgStep(), 4u);
    EXPECT_EQ(game()->energyBar()->getEnergy(), 43);
    EXPECT_TRUE(game()->cloud_ar.empty());
    EXPECT_TRUE(game()->hurdles().empty());
    EXPECT_FALSE(h.exists("bean_mc.beanKeyboard"));

    ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 10000));
    const auto& ends = h.net().requestsTo(END);
    ASSERT_EQ(ends.size(), 1u);
    const auto& end = ends[0];
    // Every cloud solved in its first pass: the combo climbs to 10 and stays there; points
    // f x 2400 a gift, f x 1000 a plain cloud (one with a monster too), f x 1600 the others,
    // times the combo, f = 1.2 at level 1. The clear adds 100 a unit.
    EXPECT_EQ(BeanStalk::score, 272400);
    EXPECT_EQ(BeanStalk::totalScore, 272400 + 600);
    EXPECT_TRUE(BeanStalk::isClear);
    EXPECT_EQ(BeanStalk::getStar, 3u);
    EXPECT_EQ(end.field("uIdx"), "42");
    EXPECT_EQ(end.field("level"), "1");
    EXPECT_EQ(end.field("unit"), "6");
    EXPECT_EQ(end.field("uid"), "kid01");
    EXPECT_EQ(end.field("point"), "273000");
    EXPECT_EQ(end.field("getStar"), "3");
    EXPECT_EQ(end.field("key"), beanStalkPac::rules::endKey(6, 273000, 3));
    EXPECT_EQ(end.field("exp"), "90");  // a replay: 50 + 2 a solve
    // The reply is applied: the coins won, the unit's record, the loading overlay gone.
    EXPECT_EQ(Tamsel::getCoin(), 50000 + 1200);
    EXPECT_FALSE(h.exists("loading_mc"));
}

TEST_F(BeanGame, TheLeaderBehindAnotherSeqZeroGenieIsTheOneThatGrows) {
    // Two genies not yet numbered by the service; the leader is the second.
    auto other = std::make_shared<Genie>(0, 2, 0, 3, 1, 0, 20.7, 20.7, 25.7, 30);
    auto leader = std::make_shared<Genie>(0, 1, 1, 3, 1, 280, 20.7, 20.7, 25.7, 30);
    leader->level = leader->getLevel(280)[1];
    const std::uint32_t before = leader->level;
    ASSERT_GT(leader->getLevel(370)[1], before) << "the run's 90 must bring a level";
    Tamsel::genie_info->setGenies({other, leader});
    ASSERT_EQ(Tamsel::genie_info->getBossGenie(), leader);
    startGame();
    playAll();
    ASSERT_TRUE(until([&] { return BeanStalk::curPage == BeanStalk::END_PAGE; }, 60000));
    EXPECT_EQ(leader->exp, 280u + 90u);
    EXPECT_EQ(leader->level, leader->getLevel(370)[1]);
    EXPECT_EQ(BeanStalk::nextLevel, leader->level);
    EXPECT_EQ(BeanStalk::beforeLevel, before);
    EXPECT_EQ(other->exp, 0u);
    EXPECT_EQ(other->level, 1u);
}

// The gift boxes as the game page hands over to them.
class StandInGift : public beanStalkPac::GiftHandOff {
public:
    explicit StandInGift(std::vector<std::string>& log) : log_(log) {}
    void drawPopup() override { log_.push_back("gift drawn"); }
    void showPopup() override { log_.push_back("gift shown"); }
    void end() override { log_.push_back("gift ended"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(BeanGame, AGiftRunPlaysTheBalloonFirstAndHandsTheClearToTheGiftBoxes) {
    std::vector<std::string> giftLog;
    GamePage::setGiftBuilder([&](GamePage&, BeanStalk&) { return std::make_unique<StandInGift>(giftLog); });
    Tamsel::isEffectSnd = true;
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    h.net().on(END).reply(200, endReply());
    enterRun(1, 6, 2);
    ASSERT_TRUE(until([&] { return phase() == Phase::Balloon; }));
    EXPECT_EQ(h.find<platform::MovieClip>("bean_mc.present_balloon._mc")->currentFrame(), 2);
    EXPECT_EQ(h.sounds().playedSounds().back(), "$snd_reward_alert");
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    playAll();
    ASSERT_TRUE(until([&] { return phase() == Phase::HandOff; }, 30000));
    EXPECT_EQ(giftLog, (std::vector<std::string>{"gift drawn", "gift shown"}));
    EXPECT_TRUE(BeanStalk::isClear);
    EXPECT_EQ(BeanStalk::getStar, 3u);
    // The boxes send the end request, not the page.
    h.advance(5000);
    EXPECT_TRUE(h.net().requestsTo(END).empty());
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
    doc->changePage(Tamsel::MAIN_PAGE);
    h.frames(2);
    EXPECT_EQ(giftLog.back(), "gift ended");
}

TEST_F(BeanGame, WithEffectSoundsOffOnlyTheWordsAreHeard) {
    Tamsel::isEffectSnd = false;
    startGame();
    playAll(3);
    std::size_t words = 0;
    for (const auto& s : h.sounds().playedSounds()) {
        for (const char* effect : {"$snd_ready", "$snd_go", "$snd_growth", "$snd_cloud", "$snd_cloud_combo",
                                   "$snd_correct", "$snd_hurdle_on1", "$snd_tap", "$v_snd_tap"})
            EXPECT_NE(s, effect);
        words += s == "$snd_main_bgm" || s == "$snd_beanstalk_bgm" ? 0 : 1;
    }
    // The four clouds' words (no files here: the sounds play empty).
    EXPECT_EQ(words, 4u) << ::testing::PrintToString(h.sounds().playedSounds());
    Tamsel::isEffectSnd = true;
}

TEST_F(BeanGame, TheStartAndEndCuesActOnceAndTheEndWaitsThreeSecondsAfterTheScene) {
    Tamsel::isEffectSnd = true;
    startGame();
    auto count = [&](const std::string& name) {
        const auto played = h.sounds().playedSounds();
        return std::count(played.begin(), played.end(), name);
    };
    EXPECT_EQ(count("$snd_ready"), 1);
    EXPECT_EQ(count("$snd_go"), 1);
    EXPECT_EQ(count("$snd_growth"), 1);  // the stalk grows into play
    h.advance(100);
    EXPECT_EQ(game()->genie()->clip()->y(), GamePage::kGenieY);
    playAll();
    ASSERT_TRUE(until([&] { return phase() == Phase::EndScene; }, 30000));
    EXPECT_EQ(count("$snd_gameclear"), 1);
    ASSERT_TRUE(until([&] { return phase() == Phase::EndWait; }, 10000));
    const auto sceneDone = h.runtime().now();
    // The genie rose on the front's cue and stands at the top of its end move.
    EXPECT_EQ(game()->genie()->clip()->y(), GamePage::kEndGenieY);
    EXPECT_EQ(game()->stalk()->y(), GamePage::kEndStalkY);
    ASSERT_TRUE(until([&] { return phase() == Phase::HandOff; }, 10000));
    EXPECT_NEAR(static_cast<double>(h.runtime().now() - sceneDone), GamePage::kEndWaitMs, 40);
}

TEST_F(BeanGame, APracticeRunAsksThePracticePathAndItsPlanHoldsOnlyTheGifts) {
    h.net().on(PRACTICE).reply(200, startReply(42, kTypedWords));
    enterRun(0, 1, 0);
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    EXPECT_TRUE(runLog.empty());  // no ready page
    ASSERT_EQ(h.net().requestsTo(PRACTICE).size(), 1u);
    EXPECT_EQ(h.net().requestsTo(PRACTICE)[0].field("useItem"), "");
    EXPECT_EQ(game()->cloudPlan(),
              (std::vector<std::int32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(h.exists("bean_mc.present_balloon"));
}

}  // namespace
}  // namespace beantest
