#pragma once
// The review's second test: the words missed in the last Test1, as the spoken English word,
// the Korean meaning picked among three on a 6-second clock, asked until right. Words right at
// the first try go on to Test3; the missed ones wait for the next Test1.
#include "ReviewTest.h"

namespace vocaFinalStudyPac {

class Test2 : public ReviewTest {
public:
    static vocaStudyPac::QuizParams params();
    explicit Test2(VocaFinalStudy& root);

private:
    void finish() override;
};

}  // namespace vocaFinalStudyPac
