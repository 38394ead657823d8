/*
 * Holds what a study run sets up and tears down around its own screen: the leading genie, the
 * effect sounds, the music and the two exchanges. A derived root calls setUpRun once its screen
 * clip exists and endRun when it closes; bgmPlay and bgmStop may be called in between.
 */
#include "StudyRunRoot.h"

#include "EndData.h"
#include "RunUi.h"
#include "StudyData.h"
#include "VocaStudyGenie.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

StudyRunRoot::StudyRunRoot(Tamsel& t, const double& bgmVolume) : tamsel(t), kit_(t), bgmVolume_(bgmVolume) {}

void StudyRunRoot::setUpRun() {
    genieBox_mc = kit_.addClip("$genie_move", "genieBox_mc");
    // The genie stands in front of the pages but never takes their presses.
    genieBox_mc->setMouseEnabled(false);
    genieBox_mc->setMouseChildren(false);
    myGenie = VocaStudyGenie::ofLeader(genieBox_mc);
    // Without a leading genie myGenie stays null and the run goes on, so users of genie() must
    // check it.
    if (myGenie) {
        myGenie->addChildMc(clipAt(genieBox_mc, "_mc"));
        myGenie->setXY(540, 1100);
        myGenie->initGenie();
    }
    auto sound = [](const char* name) { return platform::Sound::fromSymbol(name); };
    snd_correct = sound("$snd_correct");
    snd_incorrect = sound("$snd_incorrect");
    snd_talk = sound("$snd_talk");
    snd_timer = sound("$v_snd_timer");
    snd_danger = sound("$v_snd_angry");
    snd_rewardOn = sound("$snd_reward_on");
    snd_course = sound("$snd_course");
    bgm_ = sound("$snd_study_bgm");
    // Filled last, because it takes the sounds assigned just above; snd_course is not among them.
    quizSounds_ = {snd_correct, snd_incorrect, snd_talk, snd_timer, snd_danger, snd_rewardOn};
}

void StudyRunRoot::bgmPlay() {
    if (!Tamsel::isBgmSnd || !bgm_) return;
    // Stops the running channel first; once bgmChannel_ is overwritten, bgmStop could no longer
    // reach it.
    if (bgmChannel_) bgmChannel_->stop();
    bgmChannel_ = bgm_->play(0, 100, bgmVolume_);
}

void StudyRunRoot::bgmStop() {
    if (bgmChannel_) bgmChannel_->stop();
    bgmChannel_.reset();
}

// Exchanges are ended before they are released, so their requests are cancelled first. Each
// pointer is tested, as a run may close before either exchange was made.
void StudyRunRoot::endRun() {
    bgmStop();
    if (studydata) studydata->end();
    if (enddata) enddata->end();
    if (myGenie) myGenie->end();
    myGenie.reset();
    kit_.end();
    auto& rt = platform::Runtime::current();
    if (studydata) rt.release(std::move(studydata));
    if (enddata) rt.release(std::move(enddata));
    studydata.reset();
    enddata.reset();
}

}  // namespace vocaStudyPac
