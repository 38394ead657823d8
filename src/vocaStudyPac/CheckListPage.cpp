/*
 * Lets the child mark words while a clock runs, then sorts them by mark. drawPage() starts the
 * animations, and frame 13 of the paper makes OK live, starts the clock and ends the start popup.
 * A mark is kept nowhere but in the row's frame (2 is marked), which onKnow() flips and
 * goNextStep() reads back. OK and the time-out both lead to goNextStep(), which done_ lets through
 * once.
 */
#include "CheckListPage.h"

#include "StepPopups.h"
#include "StudyData.h"
#include "VocaStudy.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

CheckListPage::CheckListPage(VocaStudy& root) : root_(root), kit_(root.tamsel) {
    root_.vocaStudy_mc->gotoAndStop(VocaStudy::CHECKLIST_PAGE);
    p_mc = clipAt(root_.vocaStudy_mc, "page_m");
}

void CheckListPage::armRow(int i) {
    auto row = clipAt(p_mc, "content_m._mc.sel_" + std::to_string(i));
    const auto& words = root_.studydata->words.word_ar;
    // A list shorter than ten leaves the remaining rows blank instead of reading past its end.
    setText(row, "_mc.txt", static_cast<std::size_t>(i) < words.size() ? words[static_cast<std::size_t>(i)] : "");
    // The row's inner clip is a new one on each frame: the toggle is armed again after a change.
    kit_.listen(clipAt(row, "_mc.btn_know"), platform::events::CLICK, [this, i](platform::Event&) { onKnow(i); });
}

void CheckListPage::drawPage() {
    for (int i = 0; i < 10; ++i) armRow(i);
    playFrom(clipAt(p_mc, "titleLabel_m"), 1);
    playFrom(clipAt(p_mc, "content_m"), 1);
    auto paper = clipAt(p_mc, "bgPaper_m");
    playFrom(paper, 1);
    watch(kit_, paper, [this](int f) {
        // The clock starts only here, so the opening animation takes nothing from the child's
        // time.
        if (f < 13) return true;
        okLive_ = true;
        auto ok = clipAt(p_mc, "bgPaper_m.btn_ok");
        stopAt(ok, 1);
        kit_.listen(ok, platform::events::CLICK, this, &CheckListPage::onOk);
        startClock();
        root_.endPopup(VocaStudy::START_END);
        return false;
    });
}

void CheckListPage::onKnow(int i) {
    if (done_) return;
    Tamsel::playChoiceSnd();
    auto row = clipAt(p_mc, "content_m._mc.sel_" + std::to_string(i));
    if (!row) return;
    row->gotoAndStop(row->currentFrame() == 2 ? 1 : 2);
    armRow(i);
}

void CheckListPage::startClock() {
    clock_.start();
    auto time = clipAt(p_mc, "bgPaper_m.time_m");
    stopAt(clipAt(time, "clock_m"), 1);
    const auto frames = clock_.digitFrames();
    // The digit order is reversed: frames[0] goes to time_2 and frames[2] to time_0.
    for (int d = 0; d < 3; ++d)
        stopAt(clipAt(time, "time_" + std::to_string(2 - d)), frames[static_cast<std::size_t>(d)]);
    kit_.cancel(interval_m);
    interval_m = kit_.every(100, 0, [this] { drawSecond(); });
}

void CheckListPage::drawSecond() {
    // A paused page returns before tick(), so the time stands still until it goes on.
    if (isStop || done_) return;
    const unsigned cues = clock_.tick();
    auto time = clipAt(p_mc, "bgPaper_m.time_m");
    if (cues & PageClock::WARNING) {
        auto face = clipAt(time, "clock_m");
        stopAt(face, 2);
        playFrom(clipAt(face, "_mc"), 1);
    }
    if (cues & PageClock::TIMER_SOUND) playEffect(root_.snd_timer);
    const auto frames = clock_.digitFrames();
    for (int d = 0; d < 3; ++d)
        stopAt(clipAt(time, "time_" + std::to_string(2 - d)), frames[static_cast<std::size_t>(d)]);
    // Comes last, so the final digits are drawn before the page moves on.
    if (cues & PageClock::TIME_OUT) goNextStep();
}

void CheckListPage::onOk(platform::Event&) {
    if (!okLive_) return;
    stopAt(clipAt(p_mc, "bgPaper_m.btn_ok"), 2);
    goNextStep();
}

void CheckListPage::goNextStep() {
    if (done_) return;
    done_ = true;
    okLive_ = false;
    kit_.cancel(interval_m);
    Tamsel::playTapSnd();
    auto& s = VocaStudy::run;
    // The run state is static and outlives this page, so both lists are emptied before they are
    // filled.
    s.preTestWord_ar.clear();
    s.studyWord_ar.clear();
    // Positions are stored, not words: with rows 2 and 5 marked, the pre-tests get 2, 5 and the
    // cards 0, 1, 3, 4, 6, 7, 8, 9. A row whose clip is not found counts as unmarked.
    for (int i = 0; i < 10; ++i) {
        auto row = clipAt(p_mc, "content_m._mc.sel_" + std::to_string(i));
        (row && row->currentFrame() == 2 ? s.preTestWord_ar : s.studyWord_ar).push_back(i);
    }
    root_.setPopup(VocaStudy::CHECK_END, std::make_shared<Check_end>(root_));
}

void CheckListPage::end() {
    kit_.cancel(interval_m);
    kit_.end();
}

}  // namespace vocaStudyPac
