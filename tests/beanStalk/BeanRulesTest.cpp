// The beanstalk's numbers, case by case: losses and stars, pass times, heights, flights and
// hints, points and combo, end score and experience, the counter, the sky, items, the bat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beanStalkPac/BeanRules.h"
#include "platform/Digest.h"

using namespace beanStalkPac::rules;

TEST(BeanRules, EnergyAndLosses) {
    EXPECT_EQ(fullEnergy(30.9), 53u);
    EXPECT_EQ(fullEnergy(30.9 + 30), 83u);  // item 13 before the cut
    struct Case {
        std::int32_t kind;
        std::uint32_t e;
        std::int32_t r;
        std::int32_t loss;
    };
    const Case cases[] = {
        {Normal, 53, 0, 13},          {Gift, 53, 0, 13},
        {HintHidden, 53, 0, 13},      {Lightning, 53, 0, 13},
        {Speed, 53, 0, 18},           {kBombDamage, 53, 0, 33},
        {kStrikeDamage, 53, 30, 15},  {kStrikeDamage, 53, 40, 21},
        {kStrikeDamage, 180, 35, 62},  // 180 x 0.35 = 62.999... as reals: cut to 62
        {Normal, 180, 0, 20},         {Speed, 180, 0, 38},
        {kBombDamage, 180, 0, 59},    {Normal, 23, 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(damageLoss(c.kind, c.e, c.r), c.loss) << "kind " << c.kind << " E " << c.e << " r " << c.r;
    }
    EXPECT_EQ(energyAfter(10, 13), 0);
    EXPECT_EQ(energyAfter(40, 13), 27);
    // The bar: full 1, empty 100, half 50; E 40 after 13 stops at 33.
    EXPECT_EQ(energyBarFrame(40, 40), 1);
    EXPECT_EQ(energyBarFrame(0, 40), 100);
    EXPECT_EQ(energyBarFrame(20, 40), 50);
    EXPECT_EQ(energyBarFrame(27, 40), 33);
    // Stars: half compared as reals.
    EXPECT_EQ(clearStars(53, 53), 3u);
    EXPECT_EQ(clearStars(27, 53), 2u);
    EXPECT_EQ(clearStars(26, 53), 1u);
    EXPECT_EQ(clearStars(20, 40), 2u);
}

TEST(BeanRules, PassTimesByKindAndLength) {
    struct Case {
        std::int32_t kind;
        std::string word;
        std::array<double, 4> s;
    };
    const Case cases[] = {
        {Normal, "cat", {6, 4, 3, 3}},
        {Speed, "cat", {1, 1, 1, 1}},
        {Gift, "lion", {7, 5, 4, 4}},
        {Bomb, "monkey", {7, 5, 4, 4}},
        {Lightning, "o'clock", {8, 6, 5, 5}},
        {Speed, "ice cream", {3, 3, 3, 3}},
        {HintHidden, "basketball", {9, 7, 6, 6}},
        {Normal, "abcdefghijklmno", {10, 8, 7, 7}},
        {Normal, "abcdefghijklmnop", {11, 9, 8, 8}},
        {Speed, "abcdefghijklmnop", {6, 6, 6, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(passSeconds(c.kind, c.word), c.s) << c.word;
    // Lengths are characters, not bytes: a two-syllable Hangul text is 2 long.
    EXPECT_EQ(codePoints("사과"), 2u);
    EXPECT_EQ(codePoints("가나다라마바사아자차카타파하"), 14u);
    EXPECT_FALSE(usesWideMeaning("가나다라마바사아자차카타파하"));
    EXPECT_TRUE(usesWideMeaning("가나다라마바사아자차카타파하가"));
    EXPECT_EQ(passY(1, 0), 240);
    EXPECT_EQ(passY(4, -20), 718);
    EXPECT_EQ(passY(2, 20), 426);
}

TEST(BeanRules, FlightsAndGoingOff) {
    const std::array<double, 4> s{8, 6, 5, 5};
    struct Case {
        std::int32_t pass;
        bool isLeft;
        double x;
        std::int32_t bombTime;
        PassFlight f;
    };
    const Case cases[] = {
        {1, true, -600, 0, {-600, 1080, 8, false}},
        {1, false, 1080, 0, {1080, -600, 8, false}},
        {2, true, 1080, 0, {1080, -600, 6, false}},
        {3, true, -600, 0, {-600, 1080, 5, false}},
        {4, true, 1080, 0, {1080, -600, 5, false}},
        {4, false, -600, 0, {-600, 1080, 5, false}},
        // A bomb half-way through pass 4, at x 240.
        {4, true, 1080, 5, {1080, 240, 2.5, true}},
        {4, false, -600, 5, {-600, 240, 2.5, true}},
        // Lightning drawn 1 to 3 strikes in pass 3, 4 to 6 in pass 4.
        {3, true, -600, 1, {-600, -180, 1.25, true}},
        {3, true, -600, 3, {-600, 660, 3.75, true}},
        {3, false, 1080, 3, {1080, -180, 3.75, true}},
        {3, true, -600, 5, {-600, 1080, 5, false}},  // its point is in pass 4
        // A strike at three quarters of pass 3 resumes the last quarter in the time left.
        {3, true, 660, 0, {660, 1080, 1.25, false}},
    };
    for (const Case& c : cases) {
        const PassFlight f = passFlight(c.pass, c.isLeft, c.x, s, c.bombTime);
        EXPECT_EQ(f.fromX, c.f.fromX) << c.pass << " " << c.bombTime;
        EXPECT_EQ(f.toX, c.f.toX) << c.pass << " " << c.bombTime;
        EXPECT_DOUBLE_EQ(f.seconds, c.f.seconds) << c.pass << " " << c.bombTime;
        EXPECT_EQ(f.goesOff, c.f.goesOff) << c.pass << " " << c.bombTime;
    }
}

TEST(BeanRules, HintsByPass) {
    EXPECT_EQ(passHint(1, "Monday", false), "");
    EXPECT_EQ(passHint(2, "Monday", false), "M");
    EXPECT_EQ(passHint(3, "Monday", false), "Monday");
    EXPECT_EQ(passHint(4, "o'clock", false), "o'clock");
    EXPECT_EQ(passHint(3, "Monday", true), "");  // hidden stays hidden in every pass
    EXPECT_EQ(passHint(2, "", false), "");
}

TEST(BeanRules, PointsAndCombo) {
    // Eleven normal clouds in pass 1 at level 1 (f 1.2): the combo multiplies up to 10.
    std::uint32_t combo = 0;
    std::vector<std::uint32_t> points;
    for (int i = 0; i < 11; ++i) {
        const Solve s = solvePoints(Normal, 1, 1, combo);
        points.push_back(s.points);
        combo = s.combo;
    }
    EXPECT_EQ(points.front(), 1200u);
    EXPECT_EQ(points[9], 12000u);
    EXPECT_EQ(points[10], 12000u);
    EXPECT_EQ(combo, 11u);  // the combo itself keeps counting
    struct Case {
        std::int32_t kind, pass, level;
        std::uint32_t combo;
        std::uint32_t points, comboAfter;
    };
    const Case cases[] = {
        {Gift, 3, 3, 4, 4368, 0},  // 2.6 x 2400 x 0.7
        {Gift, 1, 0, 0, 1200, 1},  // practice f 0.5
        {Bomb, 2, 2, 3, 2880, 0},  // 2 x 1600 x 0.9
        {Speed, 4, 1, 0, 960, 0},       {Lightning, 1, 3, 9, 41600, 10}, {Normal, 4, 0, 0, 250, 0},
        {HintHidden, 2, 3, 0, 3744, 0},  // 3744 exactly
        {Normal, 3, 1, 0, 840, 0},      {Normal, 2, 0, 0, 450, 0},       {Gift, 2, 1, 0, 2592, 0},  // 2592 exactly
    };
    for (const Case& c : cases) {
        const Solve s = solvePoints(c.kind, c.pass, c.level, c.combo);
        EXPECT_EQ(s.points, c.points) << c.kind << " pass " << c.pass << " level " << c.level;
        EXPECT_EQ(s.combo, c.comboAfter);
    }
    // Halves round up: level 0 normal at 0.7 is 350; at 0.9 450; 0.5 x 1600 x 0.7 = 560.
    EXPECT_EQ(solvePoints(Speed, 3, 0, 0).points, 560u);
}

TEST(BeanRules, EndScoreAndExperience) {
    // A clear at unit 37 with [14, 17]: + 10000 + a fifth + 3700; lost: no unit bonus.
    EXPECT_EQ(endScore(50000, {14, 17}, true, 37), 50000 + 10000 + 10000 + 3700);
    EXPECT_EQ(endScore(50000, {14, 17}, false, 37), 70000);
    EXPECT_EQ(endScore(1000, {17, 17}, false, 1), 1400);  // each 17 from the score before bonuses
    EXPECT_EQ(endScore(1000, {15, 16}, false, 1), 71000);
    EXPECT_EQ(endScore(3, {17}, false, 1), 4);  // 0.6 rounds up
    EXPECT_EQ(endScore(0, {}, true, 200), 20000);
    EXPECT_EQ(experience(15, false, 2), 110);
    EXPECT_EQ(experience(15, true, 2), 80);
    EXPECT_EQ(experience(20, false, 1), 110);
    EXPECT_EQ(experience(20, false, 0), 90);
    EXPECT_EQ(experience(0, false, 3), 50);
}

TEST(BeanRules, RollingCounter) {
    const auto d999 = scoreDigits(999);
    EXPECT_EQ(d999, (std::array<std::uint32_t, 7>{0, 0, 0, 0, 9, 9, 9}));
    EXPECT_FALSE(commaShown(d999));
    EXPECT_TRUE(commaShown(scoreDigits(1000)));
    EXPECT_FALSE(reelShown(d999, 3));
    EXPECT_TRUE(reelShown(d999, 4));
    EXPECT_TRUE(reelShown(scoreDigits(0), 6));  // a score of 0 shows one 0
    EXPECT_FALSE(reelShown(scoreDigits(0), 5));
    EXPECT_EQ(scoreDigits(123456789), scoreDigits(9999999));  // more than seven places hold
    EXPECT_EQ(reelSteps(9, 2), 3u);
    EXPECT_EQ(reelSteps(9, 0), 1u);
    EXPECT_EQ(reelSteps(0, 1), 1u);
    EXPECT_EQ(reelSteps(4, 4), 0u);
    EXPECT_EQ(popDigitFrame('0'), 10);
    EXPECT_EQ(popDigitFrame('7'), 7);
}

TEST(BeanRules, SkySteps) {
    struct Case {
        std::uint32_t steps, stage;
    };
    for (const Case& c :
         {Case{0, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}, Case{15, 3}, Case{16, 4}, Case{20, 4}}) {
        EXPECT_EQ(skyStage(c.steps), c.stage) << c.steps;
    }
    EXPECT_EQ(skyY(0), -3840);
    EXPECT_EQ(skyY(20), 3840);
    EXPECT_TRUE(mountainsMove(5));  // the 6th step still moves them
    EXPECT_FALSE(mountainsMove(6));  // the 7th does not
}

TEST(BeanRules, ItemsFromMagicAndDexterity) {
    struct Case {
        double stat;
        std::uint32_t stops;
        std::int64_t ms;
        std::uint32_t dics, clouds;
    };
    const Case cases[] = {
        {19, 0, 6000, 0, 1},   {20, 1, 7000, 1, 1},   {45, 2, 12000, 2, 3},
        {100, 5, 23000, 5, 6}, {130, 5, 29000, 5, 8}, {-5, 0, 3000, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeStopCount(c.stat), c.stops) << c.stat;
        EXPECT_EQ(timeStopMs(c.stat), c.ms) << c.stat;
        EXPECT_EQ(dictionaryCount(c.stat), c.dics) << c.stat;
        EXPECT_EQ(dictionaryClouds(c.stat), c.clouds) << c.stat;
    }
}

TEST(BeanRules, BatStaysOnTheField) {
    // Across: x 40 moving -300 turns right; x 200 by -300 stops at 0; near the right edge too.
    EXPECT_EQ(batMove(40, -300, 880, 1080), 340);
    EXPECT_EQ(batMove(200, -300, 880, 1080), 0);
    EXPECT_EQ(batMove(900, 100, 880, 1080), 800);
    EXPECT_EQ(batMove(700, 600, 880, 1080), 1080);
    // Down: y 900 moving +100 turns up; y 700 by +600 stops at 960.
    EXPECT_EQ(batMove(900, 100, 860, 960), 800);
    EXPECT_EQ(batMove(700, 600, 860, 960), 960);
    for (double at = 0; at <= 1080; at += 37) {
        for (double move : {-600.0, -60.0, 60.0, 600.0}) {
            const double to = batMove(at, move, 880, 1080);
            EXPECT_GE(to, 0);
            EXPECT_LE(to, 1080);
        }
    }
    EXPECT_DOUBLE_EQ(batSeconds(1, 300, 300), 1);
    EXPECT_DOUBLE_EQ(batSeconds(2, -300, 300), 2);
    EXPECT_DOUBLE_EQ(batSeconds(1, 60, -60), 0.2);
    EXPECT_DOUBLE_EQ(batSeconds(2, 60, 60), 0.4);
}

TEST(BeanRules, RequestFields) {
    EXPECT_EQ(endKey(37, 12345, 3), platform::sha256Hex("37123453"));
    EXPECT_EQ(itemsField({11, 14, 16}), "11|14|16");
    EXPECT_EQ(itemsField({}), "");
}
