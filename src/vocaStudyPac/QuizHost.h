#pragma once
// What a quiz page needs of its run: the run state, the unit's words and sounds, the genie, the
// effect sounds, the document, and the step that ends the screen that led to the page. The
// word-study run is one; the review run gives its own.
#include <memory>

#include "RunHost.h"

class Tamsel;
namespace platform {
class Sound;
}

namespace vocaStudyPac {

class StudyData;
class VocaStudyGenie;

struct QuizSounds {
    std::shared_ptr<platform::Sound> correct, incorrect, talk, timer, danger, rewardOn;
};

class QuizHost : public RunHost {
public:
    virtual Tamsel& document() = 0;
    virtual StudyData& data() = 0;
    virtual VocaStudyGenie* genie() = 0;
    virtual const QuizSounds& quizSounds() = 0;
    // The screen that led to the page, ended at the page's live cue.
    virtual void endLeadIn(std::int32_t page) = 0;
};

}  // namespace vocaStudyPac
