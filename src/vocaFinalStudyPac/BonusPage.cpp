/*
 * Plays the heart bonus as two clips running side by side, each followed by a frame watch that
 * fires actions at fixed cue frames. drawPage fills in the texts and hearts and starts both clips.
 * The content watch turns the hearts, adds the bonus and plays the sounds, while the paper watch
 * arms the next button. The button can therefore be tapped before the bonus cue, so both paths go
 * through addBonus, which acts once. Leaving is requested from the root, and end stops the
 * watches.
 */
#include "BonusPage.h"

#include "VocaFinalStudy.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace vocaFinalStudyPac {

using vocaStudyPac::clipAt;
using vocaStudyPac::playFrom;
using vocaStudyPac::setText;
using vocaStudyPac::stopAt;

namespace {
// A frame of bgPaper_m; the cues below are frames of content_m.
constexpr int PAPER_CUE = 13;
constexpr int BONUS_CUE = 21, COURSE_CUE = 38, REWARD_CUE = 39;
constexpr int HEART_CUES[] = {19, 23, 27, 31, 35};
constexpr int DIGITS = 6;
}  // namespace

// The cast cuts off any fraction. A factor of 0.5 with 3 hearts gives 0.5 x 3 x 5000 = 7500.
std::uint32_t BonusPage::bonus(double factor, std::uint32_t hearts) {
    return static_cast<std::uint32_t>(factor * static_cast<double>(hearts) * static_cast<double>(POINTS_PER_HEART));
}

BonusPage::BonusPage(VocaFinalStudy& root) : root_(root), kit_(root.tamsel) {
    p_mc = kit_.addClip("$final_bonus", "final_bonus", root_.study_mc.get());
    content_m = clipAt(p_mc, "content_m");
    bgPaper_m = clipAt(p_mc, "bgPaper_m");
    if (Tamsel::isEffectSnd) {
        snd_gameClear = platform::Sound::fromSymbol("$snd_gameclear");
        kit_.play(snd_gameClear);
    }
    snd_reward = platform::Sound::fromSymbol("$snd_reward");
}

void BonusPage::drawPage() {
    const std::uint32_t h = VocaFinalStudy::run.heart;
    // Without a genie the words stay empty and the talk box is given an empty text.
    if (auto* genie = root_.genie()) {
        genieWords = genie->situation("bonus");
        genie->showGenie();
    }
    auto talk = clipAt(p_mc, "talkBox_m");
    setText(talk, "txt_m.txt", genieWords);
    playFrom(talk, 1);
    // With 3 hearts kept, hearts 0 to 2 stop on frame 1 and hearts 3 and 4 on frame 3.
    for (std::uint32_t i = 0; i < 5; ++i) stopAt(clipAt(content_m, "bg_m.heart_" + std::to_string(i)), h > i ? 1 : 3);
    setText(content_m, "txt_m.txt", std::to_string(h) + "개의 하트가 남았어요.");
    stopAt(clipAt(content_m, "present_m"), VocaFinalStudy::presentFrame(Tamsel::startRubyCoinIdx));

    playFrom(content_m, 1);
    const int last = content_m ? content_m->totalFrames() : 0;
    // The watch ends itself by returning false once the last frame is reached; a missing clip
    // counts as 0 frames.
    content_ = vocaStudyPac::watch(kit_, content_m, [this, last](int f) {
        // A cue acts once: a paused clip shows the same frame again.
        if (f != contentFrame_) onContent(f);
        contentFrame_ = f;
        return f < last;
    });
    playFrom(clipAt(p_mc, "title_m"), 1);
    playFrom(bgPaper_m, 1);
    paper_ = vocaStudyPac::watch(kit_, bgPaper_m, [this](int f) {
        // Tests for the cue or anything after it, then ends the watch, so onPaper runs once and
        // the button's listeners are added once.
        if (f < PAPER_CUE) return true;
        onPaper(f);
        return false;
    });
}

void BonusPage::onContent(int frame) {
    // The k-th heart cue turns heart h - k; signed, so cues past the kept hearts do nothing.
    const auto h = static_cast<std::int64_t>(VocaFinalStudy::run.heart);
    for (int k = 1; k <= 5; ++k) {
        if (frame != HEART_CUES[k - 1]) continue;
        // With 3 hearts, frame 19 turns heart 2, frame 23 heart 1 and frame 27 heart 0; frames 31
        // and 35 give -1 and -2 and are skipped.
        const std::int64_t i = h - k;
        if (i < 0) continue;
        auto heart = clipAt(content_m, "bg_m.heart_" + std::to_string(i));
        stopAt(heart, 2);
        playFrom(clipAt(heart, "_mc"), 1);
    }
    if (frame == BONUS_CUE) addBonus();
    if (frame == COURSE_CUE) vocaStudyPac::playEffect(root_.snd_course);
    if (frame == REWARD_CUE) vocaStudyPac::playEffect(snd_reward);
}

// Once, also when the page is paused on the bonus cue and the watch sees it again.
void BonusPage::addBonus() {
    if (bonusAdded_) return;
    bonusAdded_ = true;
    added_ = bonus(VocaFinalStudy::run.factor(), VocaFinalStudy::run.heart);
    VocaFinalStudy::run.setScore(added_);
    auto score = clipAt(content_m, "score_m");
    stopAt(score, 1);
    auto inner = clipAt(score, "_mc");
    vocaStudyPac::drawDigits(clipAt(inner, "num_m"), "num_", added_, DIGITS);
    playFrom(inner, 1);
}

void BonusPage::onPaper(int) {
    // The page that led here is closed only now that the paper has reached its cue.
    root_.closePage(VocaFinalStudy::run.beforePage);
    btn_next = clipAt(bgPaper_m, "btn_next");
    stopAt(btn_next, 1);
    nextLive_ = true;
    kit_.listen(btn_next, platform::events::MOUSE_DOWN, this, &BonusPage::onNextDown);
    kit_.listen(btn_next, platform::events::MOUSE_UP, this, &BonusPage::onNextUp);
    kit_.listen(btn_next, platform::events::RELEASE_OUTSIDE, this, &BonusPage::onNextOutside);
}

void BonusPage::onNextDown(platform::Event&) {
    if (nextLive_) stopAt(btn_next, 2);
}

void BonusPage::onNextOutside(platform::Event&) {
    if (nextLive_) stopAt(btn_next, 1);
}

// No tap sound: the result screen opens with its own.
void BonusPage::onNextUp(platform::Event&) {
    if (!nextLive_) return;
    // Cleared before anything else, so a further release cannot ask for the result page twice.
    nextLive_ = false;
    stopAt(btn_next, 1);
    kit_.unlisten(btn_next, platform::events::MOUSE_DOWN, this, &BonusPage::onNextDown);
    kit_.unlisten(btn_next, platform::events::MOUSE_UP, this, &BonusPage::onNextUp);
    kit_.unlisten(btn_next, platform::events::RELEASE_OUTSIDE, this, &BonusPage::onNextOutside);
    // Next may come before the content's bonus cue: the result screen shows the score with it.
    addBonus();
    root_.askPage(VocaFinalStudy::END_PAGE);
}

void BonusPage::stop() {
    if (content_m) content_m->stop();
    if (bgPaper_m) bgPaper_m->stop();
}

void BonusPage::resume() {
    for (const auto& c : {content_m, bgPaper_m}) {
        // A clip that has already finished stays on its last frame instead of being set going
        // again.
        if (c && c->currentFrame() < c->totalFrames()) c->play();
    }
}

void BonusPage::end() {
    nextLive_ = false;
    // The watch callbacks capture this page, so they are stopped before the kit is ended.
    content_.stop();
    paper_.stop();
    kit_.end();
}

}  // namespace vocaFinalStudyPac
