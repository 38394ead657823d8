#pragma once
// What the roots of both study runs, word study and the review, hold and do alike: the
// document, the genie holder above the run's screen with the leading genie's copy, the start
// and end exchanges, the run's effect sounds and its music. Each root adds its own screen and
// inner page machine.
#include <memory>

#include "QuizHost.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

namespace platform {
class MovieClip;
class Sound;
class SoundChannel;
}  // namespace platform

namespace vocaStudyPac {

class VocaStudyGenie;
class StudyData;
class EndData;

class StudyRunRoot : public Page, public QuizHost {
public:
    void bgmPlay();
    void bgmStop();
    bool bgmPlaying() const { return bgmChannel_ != nullptr; }

    // QuizHost.
    Tamsel& document() override { return tamsel; }
    StudyData& data() override { return *studydata; }
    VocaStudyGenie* genie() override { return myGenie.get(); }
    const QuizSounds& quizSounds() override { return quizSounds_; }

    Tamsel& tamsel;
    std::shared_ptr<platform::MovieClip> genieBox_mc;
    std::shared_ptr<VocaStudyGenie> myGenie;
    std::shared_ptr<StudyData> studydata;
    std::shared_ptr<EndData> enddata;
    std::shared_ptr<platform::Sound> snd_correct, snd_incorrect, snd_talk, snd_timer, snd_danger, snd_rewardOn,
        snd_course;

protected:
    // The music plays at the document's `bgmVolume`, read when it starts.
    StudyRunRoot(Tamsel& tamsel, const double& bgmVolume);
    // Once the run's screen is on the page layer: the genie holder in front of it, the genie,
    // the sounds.
    void setUpRun();
    // The music stops; the exchanges, the genie and what the kit holds end.
    void endRun();

    PageKit kit_;

private:
    const double& bgmVolume_;
    std::shared_ptr<platform::Sound> bgm_;
    std::shared_ptr<platform::SoundChannel> bgmChannel_;
    QuizSounds quizSounds_;
};

}  // namespace vocaStudyPac
