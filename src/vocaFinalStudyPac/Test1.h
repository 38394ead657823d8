#pragma once
// The review's first test: every word of the current list in its example sentence with the
// word left blank, the English word picked among three on a 10-second clock. A word is asked
// until right; a pass without a miss ends the loop with the result button, misses go on to
// Test2 with the next button.
#include "ReviewTest.h"

namespace vocaFinalStudyPac {

class Test1 : public ReviewTest {
public:
    static vocaStudyPac::QuizParams params();
    explicit Test1(VocaFinalStudy& root);

private:
    void finish() override;
};

}  // namespace vocaFinalStudyPac
