#include "Test2.h"

#include "ReviewFlow.h"
#include "VocaFinalStudy.h"

namespace vocaFinalStudyPac {

using vocaStudyPac::QuizParams;
using vocaStudyPac::ScoreRule;

namespace {
// Right 1000 times the level factor, +1000 (not shown) at `time` above 29 without a miss, the
// combo 1000 a step (above 30 without a miss); wrong and time-out -500 whatever the level;
// +5 % at a first-try right, -2 % at the word's first miss.
inline constexpr ScoreRule TEST2_RULE{1000, 1000, 29, true, 1000, 500, 500, {5, 0, 0}, -2, 30, true};
}  // namespace

QuizParams Test2::params() {
    QuizParams p = commonParams();
    p.prompt = QuizParams::Prompt::Word;
    p.clockStart = 59;
    p.warning = 30;
    p.speedBadge = 2;
    p.timeOutBadge = 1;
    p.rule = TEST2_RULE;
    return p;
}

Test2::Test2(VocaFinalStudy& root)
    : ReviewTest(root, params(), "$final_test2", VocaFinalStudy::run.test2Word_ar, VocaFinalStudy::TEST2_PAGE) {}

void Test2::finish() {
    showButtonFor(flow::afterTest2(VocaFinalStudy::run, VocaFinalStudy::test3Word_ar, wrongWord_ar));
}

}  // namespace vocaFinalStudyPac
