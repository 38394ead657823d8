#include <gtest/gtest.h>

#include <limits>

#include "AccountFixture.h"
#include "account/Genie.h"
#include "account/Genie_info.h"

using account_testing::AccountTest;

namespace {

Genie makeGenie(std::uint32_t level, std::uint32_t exp, std::uint32_t limit, std::uint32_t charID = 1,
                std::uint32_t seq = 7) {
    return Genie(seq, charID, 0, 3, level, exp, 20.7, 20.7, 25.7, limit);
}

std::shared_ptr<Genie> owned(std::uint32_t seq, std::uint32_t charID, std::uint32_t boss, std::uint32_t level = 1) {
    return std::make_shared<Genie>(seq, charID, boss, 1, level, 0, 20.0, 20.0, 20.0, 30);
}

}  // namespace

TEST(GenieCurve, LevelEndsAlongTheCurve) {
    const std::int64_t expected[] = {0, 100, 212, 342, 496, 680, 900};
    for (std::uint32_t n = 0; n < std::size(expected); ++n) EXPECT_EQ(Genie::levelEndExp(n), expected[n]) << n;
    // Each step is 94 + 3n(n+1), the accumulation the curve is defined by.
    for (std::uint32_t n = 1; n < 2000; ++n)
        ASSERT_EQ(Genie::levelEndExp(n) - Genie::levelEndExp(n - 1), 94 + 3 * std::int64_t(n) * (n + 1)) << n;
    // Far levels do not overflow.
    EXPECT_GT(Genie::levelEndExp(std::numeric_limits<std::uint32_t>::max()), 0);
}

TEST(GenieCurve, GetLevelTable) {
    struct Case {
        std::uint32_t limit, exp;
        std::array<std::uint32_t, 4> want;
    } cases[] = {
        {30, 0, {0, 1, 100, 0}},      {30, 99, {0, 1, 100, 99}},    {30, 100, {100, 2, 212, 0}},
        {30, 300, {212, 3, 342, 67}}, {30, 680, {680, 6, 900, 0}},  {3, 341, {212, 3, 342, 99}},
        {3, 342, {212, 3, 342, 100}}, {3, 500, {212, 3, 342, 100}}, {0, 500, {0, 0, 0, 0}},
        {1, 0, {0, 1, 100, 0}},       {1, 5000, {0, 1, 100, 100}},
    };
    for (const auto& c : cases) {
        const Genie g = makeGenie(1, 0, c.limit);
        EXPECT_EQ(g.getLevel(c.exp), c.want) << "limit " << c.limit << " exp " << c.exp;
    }
}

TEST(GenieCurve, GetLevelEndsForAnyLimitAndExperience) {
    // A limit from the server far past the curve: the walk still ends where the curve passes
    // the experience, with bounds that do not wrap.
    const Genie g = makeGenie(1, 0, std::numeric_limits<std::uint32_t>::max());
    const auto r = g.getLevel(std::numeric_limits<std::uint32_t>::max());
    EXPECT_GT(r[1], 1000u);
    EXPECT_LT(r[1], 1700u);
    EXPECT_LE(r[0], std::numeric_limits<std::uint32_t>::max());
    EXPECT_LE(r[3], 100u);
    EXPECT_LE(Genie::levelEndExp(r[1] - 1), std::int64_t(std::numeric_limits<std::uint32_t>::max()));
    EXPECT_GT(Genie::levelEndExp(r[1]), std::int64_t(std::numeric_limits<std::uint32_t>::max()));
}

TEST(GenieCurve, GetLevelExpMeasuresBelowTheLimitOnly) {
    Genie g = makeGenie(3, 300, 30);
    g.getLevelExp();
    EXPECT_EQ(g.curLevelDefaultExp, 212u);
    EXPECT_EQ(g.nextLevelUpExp, 342u);
    EXPECT_EQ(g.curPerExp, 67u);

    // At the limit the previous measure stays.
    g.level = 30;
    g.limitLevel = 30;
    g.exp = 99999;
    g.getLevelExp();
    EXPECT_EQ(g.curPerExp, 67u);
    EXPECT_EQ(g.nextLevelUpExp, 342u);

    // One below the limit measures normally; level 0 is measured as level 1.
    Genie below = makeGenie(29, static_cast<std::uint32_t>(Genie::levelEndExp(28) + 1), 30);
    below.getLevelExp();
    EXPECT_EQ(below.curLevelDefaultExp, Genie::levelEndExp(28));
    EXPECT_EQ(below.curPerExp, 0u);
    Genie zero = makeGenie(0, 50, 30);
    zero.getLevelExp();
    EXPECT_EQ(zero.nextLevelUpExp, 100u);
    EXPECT_EQ(zero.curPerExp, 50u);
    // Experience behind the level's start reads 0, not a wrapped difference.
    Genie behind = makeGenie(5, 10, 30);
    behind.getLevelExp();
    EXPECT_EQ(behind.curPerExp, 0u);
}

TEST(GenieCurve, ExperienceAndLimitNeverWrap) {
    Genie g = makeGenie(1, 40, 30);
    g.setExp(0);
    g.setExp(-5);
    EXPECT_EQ(g.exp, 40u);
    g.setExp(60);
    EXPECT_EQ(g.exp, 100u);
    g.exp = std::numeric_limits<std::uint32_t>::max() - 10;
    g.setExp(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(g.exp, std::numeric_limits<std::uint32_t>::max());

    struct Case {
        std::uint32_t from;
        std::int32_t plus;
        std::int32_t want;
    } cases[] = {{95, 10, 100},
                 {100, 10, 100},
                 {30, 10, 40},
                 {5, -10, 1},
                 {30, std::numeric_limits<std::int32_t>::min(), 1},
                 {4000000000u, 10, 100}};
    for (const auto& c : cases) {
        Genie l = makeGenie(1, 0, c.from);
        EXPECT_EQ(l.setLimitLevel(c.plus), c.want) << c.from << " + " << c.plus;
        EXPECT_EQ(l.limitLevel, std::uint32_t(c.want));
    }
}

TEST(GenieTables, PerCharacterRows) {
    EXPECT_STREQ(Genie_info::getGenieName(1), "앨리");
    EXPECT_STREQ(Genie_info::getGenieName(6), "젬마");
    EXPECT_STREQ(Genie_info::getGenieName(8), "");
    EXPECT_EQ(Genie_info::getLikeSnack(4), 4u);
    EXPECT_EQ(Genie_info::getGeniePoint(3, "dex"), 5u);
    EXPECT_EQ(Genie_info::getGeniePoint(1, "speed"), 0u);
    EXPECT_DOUBLE_EQ(Genie_info::getGenieDefault(4, "mana"), 15.7);
    EXPECT_DOUBLE_EQ(Genie_info::getGenieGrow(6, "phy"), 0.6);
    EXPECT_EQ(Genie_info::getLimitLevel(6), 50u);
    // Every row as the character table gives it: points, start stats and growth as magic /
    // skill / stamina.
    struct Row {
        const char* name;
        std::uint32_t snack;
        std::uint32_t points[3];
        double start[3], grow[3];
        std::uint32_t limit;
    };
    const Row rows[] = {
        {"", 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
        {"앨리", 1, {3, 4, 3}, {20.7, 25.7, 20.7}, {0.5, 0.6, 0.5}, 30},
        {"베키", 2, {4, 3, 3}, {25.7, 20.7, 20.7}, {0.6, 0.5, 0.5}, 30},
        {"토리", 3, {4, 5, 2}, {25.7, 30.7, 15.7}, {0.6, 0.7, 0.4}, 40},
        {"윌리", 4, {2, 5, 3}, {15.7, 30.7, 20.7}, {0.4, 0.7, 0.5}, 30},
        {"랄프", 5, {4, 3, 4}, {25.7, 20.7, 25.7}, {0.6, 0.5, 0.6}, 40},
        {"젬마", 6, {3, 5, 4}, {20.7, 30.7, 25.7}, {0.5, 0.7, 0.6}, 50},
        {"", 7, {3, 4, 5}, {20.7, 25.7, 30.7}, {0.5, 0.6, 0.7}, 50},
        {"", 8, {5, 4, 3}, {30.7, 25.7, 20.7}, {0.7, 0.6, 0.5}, 40},
        {"", 9, {4, 3, 5}, {25.7, 20.7, 30.7}, {0.6, 0.5, 0.7}, 40},
        {"", 10, {4, 4, 4}, {25.7, 25.7, 25.7}, {0.6, 0.6, 0.6}, 40},
    };
    const char* kinds[] = {"mana", "dex", "phy"};
    for (std::uint32_t c = 0; c < std::size(rows); ++c) {
        const Row& r = rows[c];
        EXPECT_STREQ(Genie_info::getGenieName(c), r.name) << c;
        EXPECT_EQ(Genie_info::getLikeSnack(c), r.snack) << c;
        EXPECT_EQ(Genie_info::getLimitLevel(c), r.limit) << c;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Genie_info::getGeniePoint(c, kinds[k]), r.points[k]) << c << kinds[k];
            EXPECT_DOUBLE_EQ(Genie_info::getGenieDefault(c, kinds[k]), r.start[k]) << c << kinds[k];
            EXPECT_DOUBLE_EQ(Genie_info::getGenieGrow(c, kinds[k]), r.grow[k]) << c << kinds[k];
        }
    }
    // Ids past the tables read the empty row.
    EXPECT_EQ(Genie_info::getLikeSnack(11), 0u);
    EXPECT_EQ(Genie_info::getLimitLevel(4000000000u), 0u);
    EXPECT_STREQ(Genie_info::getGenieName(99), "");
}

TEST_F(AccountTest, NoArtForCharactersOutsideTheSix) {
    Genie g = makeGenie(1, 0, 30, 7);
    EXPECT_EQ(g.getGenieMc(), nullptr);
    g.drawGenie();
    EXPECT_EQ(g.genie_mc, nullptr);
    EXPECT_TRUE(traced("no art for character 7"));
}

TEST(GenieInfo, LevelUpGrowsStatsByCharacter) {
    Genie_info info;
    info.setGenies({owned(11, 3, 1, 2), owned(12, 5, 0, 1)});
    info.levelUp(11, 5);  // three levels of character 3: mana 0.6, dex 0.7, phy 0.4 each
    const Genie& g = *info.genie_ar[0];
    EXPECT_EQ(g.level, 5u);
    EXPECT_NEAR(g.mana, 20.0 + 3 * 0.6, 1e-9);
    EXPECT_NEAR(g.dex, 20.0 + 3 * 0.7, 1e-9);
    EXPECT_NEAR(g.phy, 20.0 + 3 * 0.4, 1e-9);
    EXPECT_EQ(g.exp, 0u);
    EXPECT_EQ(g.limitLevel, 30u);

    // The same level changes no stat; an unknown seq changes nothing.
    info.levelUp(11, 5);
    info.levelUp(99, 20);
    EXPECT_NEAR(g.mana, 21.8, 1e-9);
    EXPECT_EQ(info.genie_ar[1]->level, 1u);

    // A lower level (server and curve disagreeing) shrinks the stats instead of wrapping.
    info.levelUp(11, 4);
    EXPECT_EQ(g.level, 4u);
    EXPECT_NEAR(g.dex, 20.0 + 2 * 0.7, 1e-9);
}

TEST(GenieInfo, LevelUpOfDeviceMadeGenieReachesTheLeader) {
    // Two genies drawn since the login both carry seq 0; the run's leader is the second.
    Genie_info info;
    info.setGenies({owned(11, 1, 0), owned(0, 2, 0), owned(0, 4, 1)});
    ASSERT_EQ(info.bossGenie_idx, 2);
    info.levelUp(0, 3);
    EXPECT_EQ(info.genie_ar[1]->level, 1u);
    EXPECT_EQ(info.genie_ar[2]->level, 3u);
}

TEST(GenieInfo, LeaderIsAlwaysOneGenieOrNone) {
    Genie_info info;
    EXPECT_EQ(info.getBossGenie(), nullptr);
    EXPECT_EQ(info.getBossCharID(), 0u);

    // Two marked: the later leads, and only it stays marked.
    info.setGenies({owned(1, 1, 1), owned(2, 2, 0), owned(3, 3, 1)});
    EXPECT_EQ(info.bossGenie_idx, 2);
    EXPECT_EQ(info.getBossCharID(), 3u);
    EXPECT_EQ(info.genie_ar[0]->boss, 0u);

    info.changeBoss(1);
    EXPECT_EQ(info.getBossCharID(), 2u);
    EXPECT_EQ(info.genie_ar[2]->boss, 0u);
    EXPECT_EQ(info.genie_ar[1]->boss, 1u);
    info.changeBoss(1);  // the current leader stays the leader
    EXPECT_EQ(info.genie_ar[1]->boss, 1u);
    info.changeBoss(3);  // no such genie
    info.changeBoss(-1);
    EXPECT_EQ(info.bossGenie_idx, 1);

    // None marked: the first stands in. No genies: no leader, and callers can tell.
    info.setGenies({owned(1, 5, 0), owned(2, 6, 0)});
    EXPECT_EQ(info.bossGenie_idx, 0);
    EXPECT_EQ(info.genie_ar[0]->boss, 1u);
    info.setGenies({});
    EXPECT_EQ(info.bossGenie_idx, -1);
    EXPECT_FALSE(info.hasBoss());
}
