// The monsters on the virtual clock through a stand-in page: the bat's places, its moves held
// on the upper half of the field, its waits and its big turn; the goblin's and the witch's
// visits with their cues (each once), the witch's spell on the clouds alive at its frame 13,
// their report when flown out, and a sweep in the middle of anything.
#include <gtest/gtest.h>

#include "FieldFixture.h"
#include "platform/Tween.h"

using beanStalkPac::Bat;
using beanStalkPac::Goblin;
using beanStalkPac::Witch;
using beantest::FieldTest;
namespace rules = beanStalkPac::rules;

namespace {

TEST_F(FieldTest, TheBatComesAtOneOfThreePlaces) {
    const std::pair<std::int32_t, std::pair<double, double>> cases[] = {
        {0, {100, 100}}, {1, {880, 500}}, {2, {440, 300}}};
    for (const auto& [draw, at] : cases) {
        field->draws = {draw};
        auto bat = field->makeHurdle<Bat>();
        EXPECT_EQ(field->sounds.back(), "snd_bat");
        EXPECT_DOUBLE_EQ(bat->clip()->x(), at.first);
        EXPECT_DOUBLE_EQ(bat->clip()->y(), at.second);
        // Its first move starts at once, from there.
        EXPECT_EQ(field->asked.at(1), "60..600");
        run(100);
        EXPECT_NE(bat->clip()->x(), at.first);
        field->sweepHurdles();
        field->asked.clear();
    }
}

TEST_F(FieldTest, TheBatsMovesStayOnTheUpperHalf) {
    struct Case {
        double x, y;
        std::int32_t dx, dy;
        bool leftX, upY;  // the drawn direction
        double toX, toY;
    };
    const Case cases[] = {
        {40, 500, 300, 100, true, false, 340, 600},  // near the left edge going left: right instead
        {200, 500, 300, 100, true, false, 0, 600},  // past the edge: to the edge
        {500, 900, 300, 100, false, false, 800, 800},  // near the bottom going down: up instead
        {500, 700, 300, 600, false, false, 800, 960},  // past the bottom: to it
        {1000, 40, 300, 300, false, true, 700, 340},  // the far x band and the top band
        {1000, 100, 300, 200, false, true, 700, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        field->draws = {0, 60, 60, 3, 3, 1, 3, 1};
        auto bat = field->makeHurdle<Bat>();
        run(1000);
        bat->clip()->setX(c.x);
        bat->clip()->setY(c.y);
        field->draws = {c.dx, c.dy, c.leftX ? 0 : 3, c.upY ? 0 : 3, 1, 3, 4};
        bat->moveBat();
        EXPECT_DOUBLE_EQ(bat->moveX, c.toX - c.x);
        EXPECT_DOUBLE_EQ(bat->moveY, c.toY - c.y);
        run(2500);
        EXPECT_DOUBLE_EQ(bat->clip()->x(), c.toX);
        EXPECT_DOUBLE_EQ(bat->clip()->y(), c.toY);
        field->sweepHurdles();
    }
}

TEST_F(FieldTest, TheBatMovesWaitsAndTurnsBig) {
    // At (100, 100); 300 by 300 px down and right at speed pick 1: 1 s; then a wait of 2 s.
    field->draws = {0, 300, 300, 3, 3, 1, 3, 2};
    auto bat = field->makeHurdle<Bat>();
    EXPECT_DOUBLE_EQ(bat->speed, 1);
    run(1050);
    EXPECT_DOUBLE_EQ(bat->clip()->x(), 400);
    EXPECT_TRUE(bat->waiting());
    // The next move, 60 by 60 at pick 2: 0.4 s, then the big bat.
    field->draws = {60, 60, 3, 3, 2, 5};
    run(2000);
    EXPECT_FALSE(bat->waiting());
    EXPECT_DOUBLE_EQ(bat->speed, 0.4);
    run(450);
    EXPECT_EQ(bat->clip()->currentFrame(), 2);
    EXPECT_TRUE(bat->big());
    field->asked.clear();
    for (int i = 0; i < 60 && bat->big(); ++i) h.frames(1);  // its 30 frames
    // Its big turn over: frame 1 and straight into the next move.
    EXPECT_EQ(bat->clip()->currentFrame(), 1);
    ASSERT_FALSE(field->asked.empty());
    EXPECT_EQ(field->asked.front(), "60..600");
}

TEST_F(FieldTest, ABatOnItsOwnDrawsStaysOnTheFieldAndStopsWhenSwept) {
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % 700) - 50;
    };
    auto bat = field->makeHurdle<Bat>();
    for (int t = 0; t < 3000; ++t) {
        while (field->draws.size() < 10) field->draws.push_back(next());
        h.frames(1);
        ASSERT_GE(bat->clip()->x(), 0);
        ASSERT_LE(bat->clip()->x(), 1080);
        ASSERT_GE(bat->clip()->y(), 0);
        ASSERT_LE(bat->clip()->y(), 960);
    }
    field->sweepHurdles();
    EXPECT_EQ(field->monsters->numChildren(), 0);
    field->asked.clear();
    run(30000);
    EXPECT_TRUE(field->asked.empty());  // no move, wait or big turn after the sweep
}

TEST_F(FieldTest, TheGoblinFliesInBlastsAndFliesOut) {
    auto goblin = field->makeHurdle<Goblin>();
    EXPECT_DOUBLE_EQ(goblin->clip()->x(), 1280);
    EXPECT_DOUBLE_EQ(goblin->clip()->y(), 250);
    const double middle = (1080 - goblin->clip()->width()) / 2;
    run(3950);
    EXPECT_FALSE(goblin->acting());
    run(100);
    EXPECT_DOUBLE_EQ(goblin->clip()->x(), middle);
    EXPECT_EQ(goblin->clip()->currentFrame(), 2);
    run(200);
    EXPECT_EQ(field->sounds, std::vector<std::string>{"snd_monster_attack2"});
    for (int i = 0; i < 60 && goblin->acting(); ++i) h.frames(1);  // its 40 frames
    EXPECT_EQ(field->sounds, (std::vector<std::string>{"snd_monster_attack2", "snd_hurdle_off4"}));
    EXPECT_EQ(goblin->clip()->currentFrame(), 1);
    EXPECT_FALSE(goblin->acting());
    run(3900);
    EXPECT_EQ(field->count("hurdle out 1"), 0);
    run(200);
    EXPECT_EQ(field->count("hurdle out 1"), 1);
    EXPECT_TRUE(field->hurdles.empty());
    EXPECT_EQ(field->monsters->numChildren(), 0);
}

TEST_F(FieldTest, TheWitchsSpellLocksTheCloudsAliveAtItsFrame13) {
    auto alive = field->makeCloud(rules::Normal, "example");
    auto solved = field->makeCloud(rules::Normal, "apple");
    auto bat = field->makeHurdle<Bat>();
    auto witch = field->makeHurdle<Witch>();
    EXPECT_DOUBLE_EQ(witch->clip()->x(), 1280);
    EXPECT_DOUBLE_EQ(witch->clip()->y(), 300);
    run(1050);
    ASSERT_TRUE(witch->acting());
    field->correctShow(1);
    run(300);  // frame 10
    EXPECT_TRUE(field->heard("snd_danger"));
    EXPECT_EQ(field->spells, 0);
    run(150);
    EXPECT_EQ(field->spells, 1);
    EXPECT_TRUE(alive->isHideHint);
    EXPECT_FALSE(solved->isHideHint);
    run(500);
    EXPECT_EQ(field->spells, 1);  // once
    run(800);  // flown out in 0.7 s; the bat stays
    EXPECT_EQ(field->count("hurdle out 2"), 1);
    ASSERT_EQ(field->hurdles.size(), 1u);
    EXPECT_EQ(field->hurdles[0], bat);
    auto later = field->makeCloud(rules::Normal, "example");
    EXPECT_FALSE(later->isHideHint);
}

TEST_F(FieldTest, ASweepEndsEveryMonsterWhereverItIs) {
    auto witch = field->makeHurdle<Witch>();
    auto goblin = field->makeHurdle<Goblin>();
    auto bat = field->makeHurdle<Bat>();
    field->makeCloud(rules::Normal, "example");
    run(1200);  // the witch mid-spell, the goblin flying in, the bat moving
    ASSERT_TRUE(witch->acting());
    const auto sounds = field->sounds;
    field->sweepHurdles();
    EXPECT_EQ(field->monsters->numChildren(), 0);
    run(20000);
    EXPECT_EQ(field->sounds, sounds);
    EXPECT_EQ(field->spells, 0);
    EXPECT_EQ(field->count("hurdle out 1") + field->count("hurdle out 2"), 0);
}

}  // namespace
