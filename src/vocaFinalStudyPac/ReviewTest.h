#pragma once
// What the review's three tests share on the word-study quiz frame: their clip of their own in
// the run's container (above the page before, which they end at their paper's cue), tries
// until right with a heart per miss, points in every pass, no pass button, and the button at
// the end of the pass: next, or the result button that sends the end request and leads to the
// heart bonus (hearts left) or the result screen.
#include <cstdint>
#include <vector>

#include "vocaStudyPac/QuizPage.h"

namespace vocaFinalStudyPac {

class VocaFinalStudy;

class ReviewTest : public vocaStudyPac::QuizPage {
public:
    // The frame's parameters the three tests have in common.
    static vocaStudyPac::QuizParams commonParams();

protected:
    ReviewTest(VocaFinalStudy& root, vocaStudyPac::QuizParams params, const char* symbol,
               std::vector<std::int32_t> input, std::int32_t pageId);
    // The pass's button for where the run goes: VocaFinalStudy::END_DATA is the result button.
    void showButtonFor(std::int32_t next);

    VocaFinalStudy& root_;

private:
    void sendEnd();
};

}  // namespace vocaFinalStudyPac
