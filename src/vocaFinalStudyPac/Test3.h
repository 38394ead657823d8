#pragma once
// The review's third test: the words right in the last Test2, as the Korean meaning, the
// English word picked among three on a 6-second clock. A wrong pick is tried again; a time-out
// ends the word. Missed words go back to Test1; with none waiting there the result button
// ends the loop.
#include "ReviewTest.h"

namespace vocaFinalStudyPac {

class Test3 : public ReviewTest {
public:
    static vocaStudyPac::QuizParams params();
    explicit Test3(VocaFinalStudy& root);

private:
    void finish() override;
};

}  // namespace vocaFinalStudyPac
