#include "platform/DateTime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ScopedTimeZone.h"

namespace {

using platform::LocalTime;

// Runs each test in Korean time and restores the process's zone afterwards.
class SeoulTime : public ::testing::Test {
private:
    platform::testkit::ScopedTimeZone zone_{platform::testkit::ScopedTimeZone::seoul()};
};

TEST_F(SeoulTime, ToLocal) {
    struct Case {
        std::int64_t epochMs;
        LocalTime local;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 9, 0, 0, 0, 4}},
        {-1, {1970, 1, 1, 8, 59, 59, 999, 4}},
        // 2024-03-04 15:30 UTC is half past midnight on Tuesday 5 March in Seoul.
        {1709566200000, {2024, 3, 5, 0, 30, 0, 0, 2}},
        {1709566200000 - 3600000, {2024, 3, 4, 23, 30, 0, 0, 1}},
        // New year in Seoul, 2023-12-31 15:00 UTC, plus 123 ms.
        {1704034800123, {2024, 1, 1, 0, 0, 0, 123, 1}},
        {1704034800000 - 1, {2023, 12, 31, 23, 59, 59, 999, 0}},
        // A leap day.
        {1709164800000, {2024, 2, 29, 9, 0, 0, 0, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::toLocal(c.epochMs), c.local) << c.epochMs;
}

TEST_F(SeoulTime, FromLocalRoundTripsAndCarriesOver) {
    for (std::int64_t ms :
         {std::int64_t{0}, std::int64_t{1709566200000}, std::int64_t{1704034800123}, std::int64_t{-86400000 * 3 + 17}})
        EXPECT_EQ(platform::fromLocal(platform::toLocal(ms)), ms) << ms;

    LocalTime t{2023, 13, 1, 0, 0, 0, 0, 0};  // month 13: January of the next year
    EXPECT_EQ(platform::fromLocal(t), 1704034800000);
    t = {2024, 3, 0, 9, 0, 0, 0, 0};  // day 0: the last day of February
    EXPECT_EQ(platform::fromLocal(t), 1709164800000);
    t = {2024, 1, 1, 0, 0, 0, 1500, 0};  // 1500 ms carry into the seconds
    EXPECT_EQ(platform::fromLocal(t), 1704034801500);
    t = {2024, 1, 1, 0, 0, 0, -1, 0};
    EXPECT_EQ(platform::fromLocal(t), 1704034800000 - 1);
}

TEST(DateTime, FollowsTheProcessZone) {
    const platform::testkit::ScopedTimeZone utc("UTC0");
    EXPECT_EQ(platform::toLocal(1709566200000), (LocalTime{2024, 3, 4, 15, 30, 0, 0, 1}));
}

}  // namespace
