#include "Test1.h"

#include "ReviewFlow.h"
#include "VocaFinalStudy.h"

namespace vocaFinalStudyPac {

using vocaStudyPac::QuizParams;
using vocaStudyPac::ScoreRule;

namespace {
// Right 2000 times the level factor, +2000 (not shown) at `time` above 49 without a miss, the
// combo 2000 a step (it steps above 50 without a miss); wrong and time-out -1000 whatever the
// level; +10 % at a first-try right, -2 % at the word's first miss.
inline constexpr ScoreRule TEST1_RULE{2000, 2000, 49, true, 2000, 1000, 1000, {10, 0, 0}, -2, 50, true};
}  // namespace

QuizParams Test1::params() {
    QuizParams p = commonParams();
    p.prompt = QuizParams::Prompt::Sentence;
    p.speedBadge = 5;
    p.timeOutBadge = 6;
    p.speak = false;
    p.rule = TEST1_RULE;
    return p;
}

Test1::Test1(VocaFinalStudy& root)
    : ReviewTest(root, params(), "$final_test1", VocaFinalStudy::run.testWord_ar, VocaFinalStudy::TEST1_PAGE) {}

void Test1::finish() { showButtonFor(flow::afterTest1(VocaFinalStudy::run, wrongWord_ar)); }

}  // namespace vocaFinalStudyPac
