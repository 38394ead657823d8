#include "Test3.h"

#include "ReviewFlow.h"
#include "VocaFinalStudy.h"

namespace vocaFinalStudyPac {

using vocaStudyPac::QuizParams;
using vocaStudyPac::ScoreRule;

namespace {
// Right 1000 times the level factor, +1000 (not shown) at `time` above 29 on any try, the combo
// 1000 a step (above 30 at a first try); wrong and time-out -500 whatever the level; +3 % at a
// first-try right, -7 % at the word's first miss.
inline constexpr ScoreRule TEST3_RULE{1000, 1000, 29, false, 1000, 500, 500, {3, 0, 0}, -7, 30, true};
}  // namespace

QuizParams Test3::params() {
    QuizParams p = commonParams();
    p.prompt = QuizParams::Prompt::Meaning;
    p.clockStart = 59;
    p.warning = 30;
    p.before = 60;
    p.speedBadge = 2;
    p.timeOutBadge = 1;
    p.speak = false;
    p.timeOutEndsWord = true;
    p.rule = TEST3_RULE;
    return p;
}

Test3::Test3(VocaFinalStudy& root)
    : ReviewTest(root, params(), "$final_test3", VocaFinalStudy::test3Word_ar, VocaFinalStudy::TEST3_PAGE) {}

void Test3::finish() {
    showButtonFor(flow::afterTest3(VocaFinalStudy::run, VocaFinalStudy::test3Word_ar, wrongWord_ar));
}

}  // namespace vocaFinalStudyPac
