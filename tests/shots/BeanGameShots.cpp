// Pictures of the beanstalk game page as a child sees it: the ready-go, play with clouds in the
// sky and a word half typed, a hop, the clear scene and the game over (beanstalk_game_*.png).
#include "Shots.h"
#include "beanStalk/BeanFixture.h"
#include "platform/Random.h"

namespace beantest {
namespace {

class BeanGameShots : public BeanFixture {
protected:
    platform::ScriptedRandom high{0.999};
    BeanGameShots() { kingOfvalley::BattleRandom::useSource(&high); }
    void shot(const char* name) { EXPECT_TRUE(h.screenshot(shots::path(name))) << name; }
};

TEST_F(BeanGameShots, TheGameAtItsMoments) {
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    h.net().on(END).reply(200, endReply());
    enterRun();
    ASSERT_TRUE(until([&] { return phase() == Phase::ReadyGo; }));
    h.advance(700);
    shot("beanstalk_game_readygo.png");
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    // Three clouds out, the first two answered on the way, a word half typed.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(until([&] { return liveCloud() != nullptr; }));
        ASSERT_TRUE(typeKeys(liveCloud()->word));
    }
    h.advance(26000);
    ASSERT_TRUE(typeKeys("sun"));
    shot("beanstalk_game_play.png");
    ASSERT_TRUE(typeKeys("day"));
    h.advance(150);
    shot("beanstalk_game_hop.png");
    playAll();
    ASSERT_TRUE(until([&] { return phase() == Phase::EndScene; }, 60000));
    h.advance(1500);
    shot("beanstalk_game_clear.png");
}

TEST_F(BeanGameShots, TheGameOver) {
    Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 0.5, 20.7, 25.7, 30)});
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    h.net().on(END).reply(200, endReply());
    enterRun();
    ASSERT_TRUE(until([&] { return phase() == Phase::EndScene; }, 120000));
    h.advance(1200);
    shot("beanstalk_game_over.png");
}

}  // namespace
}  // namespace beantest

namespace beantest {
namespace {

// The field's own objects in the real page: clouds piling up unanswered with a strong genie,
// the monsters of the plan and a time stop's clocks (beanstalk_field_busy_*.png).
class BeanFieldBusyShots : public BeanFixture {
protected:
    platform::ScriptedRandom high{0.999};
    BeanFieldBusyShots() { kingOfvalley::BattleRandom::useSource(&high); }
};

TEST_F(BeanFieldBusyShots, CloudsPileUpUnanswered) {
    Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 200, 45, 45, 30)});
    startGame();
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    h.advance(34000);
    EXPECT_TRUE(h.screenshot(shots::path("beanstalk_field_busy_1.png")));
    ASSERT_TRUE(h.tap("timeItem_m"));
    h.advance(1000);
    EXPECT_TRUE(h.screenshot(shots::path("beanstalk_field_busy_2.png")));
}

}  // namespace
}  // namespace beantest
