// How the review's tests hand words on: a loop through all three tests and back, and the
// passes that end the loop.
#include <gtest/gtest.h>

#include "vocaFinalStudyPac/ReviewFlow.h"
#include "vocaFinalStudyPac/VocaFinalStudy.h"

namespace {

using vocaFinalStudyPac::VocaFinalStudy;
namespace flow = vocaFinalStudyPac::flow;
using Words = std::vector<std::int32_t>;

TEST(ReviewFlow, MissesLoopThroughTheTestsUntilAPassHasNone) {
    vocaStudyPac::RunState run;
    run.testWord_ar = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Words test3;
    // Test1 misses word 3, then word 7 (places 3 and 7): both go to Test2 in that order.
    EXPECT_EQ(flow::afterTest1(run, {3, 7}), VocaFinalStudy::TEST2_PAGE);
    EXPECT_EQ(run.test2Word_ar, (Words{3, 7}));
    EXPECT_TRUE(run.testWord_ar.empty());
    // Test2 misses word 7 (place 1): it goes back to Test1, word 3 on to Test3.
    EXPECT_EQ(flow::afterTest2(run, test3, {1}), VocaFinalStudy::TEST3_PAGE);
    EXPECT_EQ(test3, (Words{3}));
    EXPECT_EQ(run.testWord_ar, (Words{7}));
    // Test3 right: Test1 again over [7].
    EXPECT_EQ(flow::afterTest3(run, test3, {}), VocaFinalStudy::TEST1_PAGE);
    EXPECT_EQ(run.testWord_ar, (Words{7}));
    // Test1 right: the result.
    EXPECT_EQ(flow::afterTest1(run, {}), VocaFinalStudy::END_DATA);
    EXPECT_TRUE(run.test2Word_ar.empty());
}

TEST(ReviewFlow, Test2MissesGoBackByDescendingPlaceAndAllMissedSkipsTest3) {
    vocaStudyPac::RunState run;
    run.test2Word_ar = {4, 1, 8};
    Words test3 = {99};
    // Missed in the order 4 (place 0), then 8 (place 2): the highest place first.
    EXPECT_EQ(flow::afterTest2(run, test3, {0, 2, 1}), VocaFinalStudy::TEST1_PAGE);
    EXPECT_TRUE(test3.empty());
    EXPECT_EQ(run.testWord_ar, (Words{8, 1, 4}));
}

TEST(ReviewFlow, Test3MissesGoBackInTheOrderMissed) {
    vocaStudyPac::RunState run;
    const Words test3 = {2, 5, 9};
    EXPECT_EQ(flow::afterTest3(run, test3, {2, 0}), VocaFinalStudy::TEST1_PAGE);
    EXPECT_EQ(run.testWord_ar, (Words{9, 2}));
    vocaStudyPac::RunState clean;
    EXPECT_EQ(flow::afterTest3(clean, test3, {}), VocaFinalStudy::END_DATA);
}

}  // namespace
