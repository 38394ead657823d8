#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/Jindo.h"

using account_testing::AccountTest;
using Strings = std::vector<std::string>;

namespace {

// A studied unit: stage 1, not due, finished long ago.
void study(Jindo& j, std::uint32_t level, std::uint32_t unit, std::uint32_t stage = 1, std::uint32_t reStatus = 0,
           std::uint32_t stars = 3, std::uint32_t endDate = 261201) {
    j.setVocaStudy(level, unit, stars, endDate, 10, 0, stage, reStatus, 1);
}

}  // namespace

TEST_F(AccountTest, WordStudyMergeRules) {
    Jindo j;
    j.setVocaStudy(1, 4, 2, 261210, 12, 0, 0, 1, 1);  // kind 0 stores nothing
    EXPECT_EQ(j.getVocaRecord(1, 4), nullptr);
    EXPECT_EQ(j.studiedCount(1), 0u);

    j.setVocaStudy(1, 4, 2, 261210, 12, 0, 1, 1, 3);
    j.setVocaStudy(1, 4, 3, 261215, 30, 1, 2, 0, 2);
    ASSERT_NE(j.getVocaRecord(1, 4), nullptr);
    EXPECT_EQ(*j.getVocaRecord(1, 4), (VocaRecord{3, 261210, 12, 1, 2, 0, 3}));
    j.setVocaStudy(1, 4, 1, 261205, 40, 0, 1, 7, 1);
    EXPECT_EQ(*j.getVocaRecord(1, 4), (VocaRecord{3, 261205, 12, 1, 2, 7, 3}));
    EXPECT_EQ(j.studiedCount(1), 1u);  // only the first store counts

    // Game records merge stars, date, seq and reNum, never the kind.
    j.setBeanGame(2, 9, 1, 261220, 5, 0, 1, 1);
    j.setBeanGame(2, 9, 3, 261219, 8, 1, 5, 4);
    j.setBeanGame(2, 9, 2, 261230, 8, 0, 1, 2);
    EXPECT_EQ(*j.getBeanRecord(2, 9), (GameRecord{3, 261219, 5, 1, 1, 4}));
    EXPECT_EQ(j.getValleyRecord(2, 9), nullptr);
    j.setValleyGame(2, 9, 2, 261220, 5, 0, 0, 1);
    EXPECT_EQ(j.getValleyRecord(2, 9), nullptr);

    // Every call counts on the study calendar, stored or not.
    EXPECT_EQ(j.studyCalendar.at(261210), (StudyDay{2, 24}));
    EXPECT_EQ(j.studyCalendar.at(261220), (StudyDay{2, 10}));

    j.initJindo();
    EXPECT_EQ(j.getVocaRecord(1, 4), nullptr);
    EXPECT_EQ(j.getBeanRecord(2, 9), nullptr);
    EXPECT_EQ(j.studiedCount(1), 0u);
    EXPECT_TRUE(j.studyCalendar.empty());
}

TEST_F(AccountTest, RecordsOutsideTheTablesAreRefused) {
    Jindo j;
    const std::pair<std::uint32_t, std::uint32_t> bad[] = {{0, 1},   {4, 1},           {1, 0},
                                                           {1, 201}, {4294967295u, 3}, {2, 4294967295u}};
    for (const auto& [level, unit] : bad) {
        j.setVocaStudy(level, unit, 3, 261201, 5, 0, 1, 0, 1);
        j.setBeanGame(level, unit, 3, 261201, 5, 0, 1, 1);
        j.setValleyGame(level, unit, 3, 261201, 5, 0, 1, 1);
        EXPECT_EQ(j.getVocaRecord(level, unit), nullptr);
    }
    for (std::uint32_t l = 0; l < Jindo::LEVEL_COUNT; ++l) EXPECT_EQ(j.studiedCount(l), 0u);
    EXPECT_TRUE(j.studyCalendar.empty());
    EXPECT_TRUE(traced("level 4 unit 1 ignored"));
    // The last units of a level are in range.
    j.setVocaStudy(3, 200, 3, 261201, 5, 0, 1, 0, 1);
    EXPECT_NE(j.getVocaRecord(3, 200), nullptr);
}

TEST_F(AccountTest, CurrentStudyLevel) {
    struct Case {
        std::uint32_t counts[3];
        std::uint32_t want;
    } cases[] = {{{200, 5, 0}, 2}, {{0, 0, 0}, 1},       {{200, 0, 0}, 1},
                 {{0, 0, 7}, 3},   {{200, 200, 200}, 1}, {{3, 9, 0}, 1}};
    for (const auto& c : cases) {
        Jindo j;
        j.curStudyLevel = 3;
        for (std::uint32_t l = 1; l <= 3; ++l)
            for (std::uint32_t k = 1; k <= c.counts[l - 1]; ++k) study(j, l, k);
        j.getCurStudyLevel();
        EXPECT_EQ(j.curStudyLevel, c.want) << c.counts[0] << "," << c.counts[1] << "," << c.counts[2];
        j.saveInitStudyUnit();
        EXPECT_EQ(j.initStudyUnit, j.studiedCount(c.want) + 1);
    }
}

TEST_F(AccountTest, NextStageAfterAClear) {
    const std::pair<std::uint32_t, std::uint32_t> steps[] = {{0, 1}, {1, 2}, {2, 7}, {7, 30}, {30, 30}, {5, 1}};
    for (const auto& [from, to] : steps) EXPECT_EQ(Jindo::nextVocaStage(from), to) << from;
}

TEST_F(AccountTest, TodaysWordStudyUnits) {
    Jindo j;
    EXPECT_EQ(j.getTodayVoca(-1), (Strings{"1|1|0|0|0", "2|1|0|0|0", "3|1|0|0|0"}));
    auto rows = j.getVocaJindo(1);
    ASSERT_EQ(rows.size(), 201u);
    EXPECT_EQ(rows[1], (Jindo::VocaRow{2, 0, 0, 0, 1}));
    EXPECT_EQ(rows[2], (Jindo::VocaRow{4, 0, 0, 0, 1}));
    EXPECT_EQ(rows[200], (Jindo::VocaRow{4, 0, 0, 0, 1}));

    for (std::uint32_t k = 1; k <= 5; ++k) study(j, 1, k);
    j.setVocaStudy(1, 3, 2, 261201, 10, 0, 1, 1, 1);  // unit 3 due for its first review
    EXPECT_EQ(j.getTodayVoca(1), (Strings{"1|3|0|1|3", "1|6|0|0|0"}));
    rows = j.getVocaJindo(1);
    EXPECT_EQ(rows[3], (Jindo::VocaRow{2, 3, 1, 1, 1}));
    EXPECT_EQ(rows[6], (Jindo::VocaRow{2, 0, 0, 0, 1}));
    EXPECT_EQ(rows[5], (Jindo::VocaRow{1, 3, 1, 0, 1}));

    // Units past the first gap are never offered.
    Jindo gap;
    study(gap, 2, 1);
    study(gap, 2, 2);
    study(gap, 2, 4, 1, 1);
    EXPECT_EQ(gap.getTodayVoca(2), (Strings{"2|3|0|0|0"}));
    EXPECT_EQ(gap.getVocaJindo(2)[4][0], 1u);

    // Which due marks are offered at which stage.
    struct Case {
        std::uint32_t stage, reStatus;
        const char* want;  // nullptr: not listed
    } cases[] = {{2, 1, nullptr},      {2, 7, "1|1|0|2|3"}, {30, 30, nullptr},   {1, 30, "1|1|0|7|3"},
                 {7, 30, "1|1|0|7|3"}, {7, 7, nullptr},     {1, 1, "1|1|0|1|3"}, {1, 0, nullptr}};
    for (const auto& c : cases) {
        Jindo d;
        study(d, 1, 1, c.stage, c.reStatus);
        const auto list = d.getTodayVoca(1);
        ASSERT_FALSE(list.empty());
        if (c.want) {
            EXPECT_EQ(list.front(), c.want) << c.stage << "/" << c.reStatus;
            EXPECT_EQ(list.size(), 2u);
        } else {
            EXPECT_EQ(list, (Strings{"1|2|0|0|0"})) << c.stage << "/" << c.reStatus;
        }
    }

    // A review due at stage 1 shows its review and keeps the stage; a due mark only enters the
    // row of a listed unit.
    Jindo r;
    study(r, 1, 1, 2, 7);
    study(r, 1, 2, 30, 30);
    rows = r.getVocaJindo(1);
    EXPECT_EQ(rows[1], (Jindo::VocaRow{2, 3, 2, 2, 1}));
    EXPECT_EQ(rows[2], (Jindo::VocaRow{1, 3, 30, 30, 1}));

    // Everything studied and nothing due: no entries at all.
    Jindo all;
    for (std::uint32_t l = 1; l <= 3; ++l)
        for (std::uint32_t k = 1; k <= 200; ++k) study(all, l, k);
    EXPECT_TRUE(all.getTodayVoca(-1).empty());
    EXPECT_TRUE(all.getTodayVoca(7).size() == 0);

    // A level in the "S" course offers none.
    Jindo s;
    s.levelModes[2] = "S";
    EXPECT_EQ(s.getTodayVoca(-1), (Strings{"1|1|0|0|0", "3|1|0|0|0"}));
}

TEST_F(AccountTest, TodaysGameUnitsAndCurrentLevels) {
    Jindo j;
    EXPECT_TRUE(j.getTodayBean(-1).empty());
    EXPECT_EQ(j.curBeanLevel, 1);  // set to the study level on the first build

    Jindo g;
    g.curStudyLevel = 1;
    study(g, 2, 1, 1, 0, 3, 261226);  // ended today
    study(g, 2, 2, 1, 0, 3, 261227);  // after today
    study(g, 2, 3, 1, 0, 3, 261101);
    EXPECT_EQ(g.getTodayBean(-1), (Strings{"2|1|0|1|0", "2|3|0|1|0"}));
    EXPECT_EQ(g.curBeanLevel, 1);  // -1 is not lowered by entries, then takes the study level
    EXPECT_EQ(g.getTodayBean(-1).size(), 2u);
    EXPECT_EQ(g.curBeanLevel, 1);  // and never rises

    // Cleared in the beanstalk game: gone from its list, still in the valley's.
    g.setBeanGame(2, 3, 2, 261226, 5, 0, 1, 1);
    EXPECT_EQ(g.getTodayBean(2), (Strings{"2|1|0|1|0"}));
    EXPECT_EQ(g.getTodayValley(2), (Strings{"2|1|0|1|0", "2|3|0|1|0"}));
    const auto rows = g.getBeanJindo(2);
    ASSERT_EQ(rows.size(), 201u);
    EXPECT_EQ(rows[3], (Jindo::GameRow{1, 2, 1, 1}));
    EXPECT_EQ(rows[1], (Jindo::GameRow{2, 0, 0, 1}));
    EXPECT_EQ(rows[2], (Jindo::GameRow{4, 0, 0, 1}));

    // Study level 2 with entries in level 1: the first build gives 2, the second 1.
    Jindo v;
    v.curStudyLevel = 2;
    study(v, 1, 1);
    v.getTodayValley(-1);
    EXPECT_EQ(v.curValleyLevel, 2);
    v.getTodayValley(-1);
    EXPECT_EQ(v.curValleyLevel, 1);
    EXPECT_EQ(v.curBeanLevel, -1);

    // Today follows the server's clock: with the device an hour ahead at 00:30, it is still
    // yesterday, and a unit ended "today" on the device is not yet listed.
    runtime().setWallNow(account_testing::kWallMs + 15 * 3'600'000 + 30 * 60'000);  // 12-27 00:30
    Jindo clock;
    study(clock, 1, 1, 1, 0, 3, 261227);
    EXPECT_EQ(clock.todayDate(), 261227u);
    EXPECT_EQ(clock.getTodayBean(1).size(), 1u);
    Tamsel::gapTime = 3'600'000;
    EXPECT_EQ(clock.todayDate(), 261226u);
    EXPECT_TRUE(clock.getTodayBean(1).empty());
}

TEST_F(AccountTest, ReviewListAndRows) {
    Jindo j;
    study(j, 1, 2);
    study(j, 1, 4, 1, 0, 3, 261230);
    const auto rows = j.getVocaFinalJindo(1);
    ASSERT_EQ(rows.size(), 201u);
    EXPECT_EQ(rows[2], (Jindo::FinalRow{2, 0, 1}));
    EXPECT_EQ(rows[4], (Jindo::FinalRow{4, 0, 0}));
    EXPECT_EQ(j.curFinalLevel, 1);

    // Levels outside 1..3 give only the unused row.
    EXPECT_EQ(j.getVocaJindo(0).size(), 1u);
    EXPECT_EQ(j.getBeanJindo(4).size(), 1u);
    EXPECT_EQ(j.getValleyJindo(4294967295u).size(), 1u);
}

TEST(TodayUnitText, ReadsAndWritesFiveFields) {
    const TodayUnit u{2, 17, 0, 7, 3};
    EXPECT_EQ(u.toString(), "2|17|0|7|3");
    EXPECT_EQ(TodayUnit::parse("2|17|0|7|3"), u);
    for (const char* bad : {"", "1|2|0|0", "1|2|0|0|0|9", "1|x|0|0|0", "1||0|0|0", "-1|2|0|0|0"})
        EXPECT_FALSE(TodayUnit::parse(bad).has_value()) << bad;
}
