/*
 * Fills the opening page from the run state, plays its timed hearts, and turns a release on the
 * start button into a data request. The request object lives on the root as studydata, and its
 * GAME_START event leads to the first test. Input passes through live(), which reads armed_ and
 * the state of that request, so a press during loading does nothing. Leaving takes the button
 * listeners off first; the clip and its content watch go on until end().
 */
#include "StartPage.h"

#include "VocaFinalStudy.h"
#include "com/tavrin/LoadingEvent.h"
#include "shell/Tamsel.h"
#include "vocaStudyPac/StudyData.h"

namespace vocaFinalStudyPac {

using vocaStudyPac::clipAt;
using vocaStudyPac::playFrom;
using vocaStudyPac::setText;
using vocaStudyPac::stopAt;

StartPage::StartPage(VocaFinalStudy& root) : root_(root), kit_(root.tamsel) {
    p_mc = kit_.addClip("$final_start", "final_start", root_.study_mc.get());
    btn_start = clipAt(p_mc, "btn_start");
    btn_back = clipAt(p_mc, "btn_back");
}

void StartPage::drawPage() {
    root_.bgmPlay();
    if (auto* genie = root_.genie()) {
        // Without a genie genieWords stays empty, and the talk box still plays with no words in
        // it.
        genieWords = genie->situation("hope");
        genie->showGenie();
    }
    auto talk = clipAt(p_mc, "talkBox_m");
    setText(talk, "txt_m.txt", genieWords);
    playFrom(talk, 1);

    auto content = clipAt(p_mc, "content_m");
    for (int i = 0; i < 5; ++i) stopAt(clipAt(content, "heart_" + std::to_string(i)), 1);
    // The cast makes a negative level a huge index, so the one bound check below covers both ends
    // and leaves the level name empty.
    const auto level = static_cast<std::size_t>(VocaFinalStudy::run.level);
    setText(content, "unitInfo_txt",
            (level < Tamsel::levelName_ar.size() ? Tamsel::levelName_ar[level] : std::string()) + " - unit " +
                std::to_string(VocaFinalStudy::run.unit));
    auto present = clipAt(content, "present_m");
    // startRubyCoinIdx is the row state the unit list stored when the unit was tapped; a 3, for
    // example, shows frame 1.
    stopAt(present, VocaFinalStudy::presentFrame(Tamsel::startRubyCoinIdx));
    playFrom(clipAt(present, "_mc"), 1);
    const std::string hearts = std::to_string(VocaFinalStudy::run.heart);
    setText(content, "txt_m.txt", "목표 : " + hearts + "번 이상 틀리지 않기");
    setText(content, "heartTxt_m.txt", hearts + "개의 하트를 받았어요.");
    setText(content, "heartTxt_m.txt_sub", "(답을 틀리면 하트가 사라집니다)");

    playFrom(content, 1);
    const int last = content ? content->totalFrames() : 0;
    content_ = vocaStudyPac::watch(kit_, content, [this, last](int f) {
        // A cue acts once: a paused clip shows the same frame again.
        if (f != contentFrame_) onContent(f, last);
        contentFrame_ = f;
        // Turns false at the last frame, after onContent has already started the fifth heart for
        // it.
        return f < last;
    });
    playFrom(clipAt(p_mc, "title_m"), 1);

    stopAt(btn_start, 1);
    armed_ = true;
    kit_.listen(btn_start, platform::events::MOUSE_DOWN, this, &StartPage::onStartDown);
    kit_.listen(btn_start, platform::events::MOUSE_UP, this, &StartPage::onStartUp);
    kit_.listen(btn_start, platform::events::RELEASE_OUTSIDE, this, &StartPage::onStartOutside);
    kit_.listen(btn_back, platform::events::CLICK, this, &StartPage::onBack);
}

// The hearts come one by one with the choice sound; the fifth at the content's last frame.
void StartPage::onContent(int frame, int last) {
    auto content = clipAt(p_mc, "content_m");
    if (frame == 20) Tamsel::playChoiceSnd();
    int heart = -1;
    if (frame == 38) heart = 0;
    if (frame == 43) heart = 1;
    if (frame == 48) heart = 2;
    if (frame == 53) heart = 3;
    // Tested after the fixed frames, so on a clip that ended at or before frame 53 the last heart
    // would win over the one due there.
    if (frame >= last) heart = 4;
    if (heart < 0) return;
    playFrom(clipAt(content, "heart_" + std::to_string(heart)), 1);
    Tamsel::playChoiceSnd();
}

// The buttons are dead while the start is out and once it came in; a refused or failed start
// (its toast shown, the overlay closed) leaves them for another try.
bool StartPage::live() const { return armed_ && (!root_.studydata || root_.studydata->failed()); }

void StartPage::onStartDown(platform::Event&) {
    if (live()) stopAt(btn_start, 2);
}

void StartPage::onStartOutside(platform::Event&) {
    if (live()) stopAt(btn_start, 1);
}

void StartPage::onStartUp(platform::Event&) {
    if (!live()) return;
    Tamsel::playTapSnd();
    stopAt(btn_start, 1);
    auto talk = clipAt(p_mc, "talkBox_m");
    // From TALK_CLOSING on the box is already on its way out, and another jump to "close" would
    // play the closing again.
    if (talk && talk->currentFrame() < TALK_CLOSING) talk->gotoAndPlay("close");
    if (auto* genie = root_.genie()) genie->outGenie();
    root_.tamsel.showLoading();
    // live() lets this point be reached with a request on the root only if that one failed; it is
    // ended before its slot is taken by the new one.
    if (root_.studydata) root_.studydata->end();
    root_.studydata = std::make_shared<StudyData>(root_, root_.tamsel, VocaFinalStudy::VOCAFINALSTUDY_START);
    // Listen before loadData(), so that the event cannot come before there is a handler for it.
    kit_.listen(root_.studydata, com::tavrin::LoadingEvent::GAME_START, this, &StartPage::onGameStart);
    root_.studydata->loadData();
}

void StartPage::onGameStart(platform::Event&) {
    kit_.unlisten(root_.studydata, com::tavrin::LoadingEvent::GAME_START, this, &StartPage::onGameStart);
    // The page stays on screen under the test's opening, so its buttons must go dead now and not
    // at end().
    disarm();
    root_.tamsel.closeLoading();
    root_.askPage(VocaFinalStudy::TEST1_PAGE);
}

void StartPage::onBack(platform::Event&) {
    if (!live()) return;
    Tamsel::playTapSnd();
    disarm();
    kit_.go(Tamsel::before_page);
}

void StartPage::disarm() {
    armed_ = false;
    kit_.unlisten(btn_start, platform::events::MOUSE_DOWN, this, &StartPage::onStartDown);
    kit_.unlisten(btn_start, platform::events::MOUSE_UP, this, &StartPage::onStartUp);
    kit_.unlisten(btn_start, platform::events::RELEASE_OUTSIDE, this, &StartPage::onStartOutside);
    kit_.unlisten(btn_back, platform::events::CLICK, this, &StartPage::onBack);
}

void StartPage::end() {
    // Clearing armed_ makes live() false for a late event, and the content watch is stopped
    // because its callback holds this page's pointer.
    armed_ = false;
    content_.stop();
    kit_.end();
}

}  // namespace vocaFinalStudyPac
