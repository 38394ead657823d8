/*
 * Plays an opening as a chain of three watched clips, arrow, reward icon and button glow, where
 * the last frame of one starts the next, and loads the unit when start is clicked. The click stops
 * the chain, puts a new StudyData in the root and waits for its GAME_START, which closes the
 * loading overlay and lays the Start_end popup. The data stays in the root, where the popups read
 * their words from it.
 */
#include "StartPage.h"

#include "StepPopups.h"
#include "StudyData.h"
#include "VocaStudy.h"
#include "com/tavrin/LoadingEvent.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

namespace {
// The reward icon's frame of a reward mode: boxes of kind 2, of kind 3, or none.
int giftFrame(std::uint32_t mode) { return mode == 2 ? 1 : mode == 3 ? 2 : 3; }
}  // namespace

StartPage::StartPage(VocaStudy& root) : root_(root), kit_(root.tamsel) {
    root_.vocaStudy_mc->gotoAndStop(1);
    p_mc = clipAt(root_.vocaStudy_mc, "page_m");
    snd_start = platform::Sound::fromSymbol("$snd_start");
    snd_reward_alert = platform::Sound::fromSymbol("$snd_reward_alert");
}

void StartPage::drawPage() {
    root_.bgmPlay();
    const auto level = static_cast<std::size_t>(VocaStudy::run.level);
    // A level without a name leaves just the unit, as in " - unit 3".
    setText(p_mc, "title_txt",
            (level < Tamsel::levelName_ar.size() ? Tamsel::levelName_ar[level] : std::string()) + " - unit " +
                std::to_string(VocaStudy::run.unit));
    auto start = clipAt(p_mc, "btn_start");
    stopAt(start, 1);
    // Start listens from the beginning, so a click can come in the middle of the opening; onStart
    // therefore has to stop it.
    kit_.listen(start, platform::events::CLICK, this, &StartPage::onStart);
    kit_.listen(clipAt(p_mc, "btn_back"), platform::events::CLICK, this, &StartPage::onBack);
    playFrom(clipAt(p_mc, "step_m"), 1);
    auto arrow = clipAt(p_mc, "arrow_m");
    auto gift = clipAt(p_mc, "gift_icon");
    stopAt(gift, 1);
    stopAt(clipAt(gift, "_mc"), 1);
    playFrom(arrow, 1);
    // The callback returns true to go on watching and false once it has handed over to the next
    // clip.
    arrow_ = watch(kit_, arrow, [this, arrow, gift](int f) {
        if (f == 24 || f == 32 || f == 40 || f == 48 || f == 56 || f == 64) Tamsel::playChoiceSnd();
        if (f < arrow->totalFrames()) return true;
        stopAt(gift, giftFrame(Tamsel::startRubyCoinIdx));
        // Looked up again after the frame change, because the new frame may hold another inner
        // clip.
        auto icon = clipAt(gift, "_mc");
        playFrom(icon, 1);
        playEffect(snd_reward_alert);
        icon_ = watch(kit_, icon, [this, icon](int g) {
            if (!icon || g < icon->totalFrames()) return true;
            auto startBtn = clipAt(p_mc, "btn_start");
            stopAt(startBtn, 2);
            auto glow = clipAt(startBtn, "_mc");
            playFrom(glow, 1);
            button_ = watch(kit_, glow, [this, glow](int h) {
                if (h == 12 || h == 74) playEffect(snd_start);
                return h < glow->totalFrames();
            });
            return false;
        });
        return false;
    });
}

void StartPage::stopOpening() {
    // The chain may be at any of its stages, so all three watches are stopped; a running one would
    // start the next clip and its sounds under the loading overlay or the popup.
    arrow_.stop();
    icon_.stop();
    button_.stop();
    if (auto step = clipAt(p_mc, "step_m")) step->stop();
}

void StartPage::onStart(platform::Event&) {
    // Dead while the start is out and once it came in; a failed start leaves it for another try.
    if (root_.studydata && !root_.studydata->failed()) return;
    Tamsel::playTapSnd();
    stopOpening();
    root_.tamsel.showLoading();
    // Only a failed request gets this far; it is ended before a new one takes its place.
    if (root_.studydata) root_.studydata->end();
    root_.studydata = std::make_shared<StudyData>(root_, root_.tamsel, VocaStudy::VOCASTUDY_START);
    // Listening starts before loadData, so the event is caught even if it comes during that call.
    kit_.listen(root_.studydata, com::tavrin::LoadingEvent::GAME_START, this, &StartPage::onGameStart);
    root_.studydata->loadData();
}

void StartPage::onGameStart(platform::Event&) {
    kit_.unlisten(root_.studydata, com::tavrin::LoadingEvent::GAME_START, this, &StartPage::onGameStart);
    root_.tamsel.closeLoading();
    root_.setPopup(VocaStudy::START_END, std::make_shared<Start_end>(root_));
}

void StartPage::onBack(platform::Event&) {
    Tamsel::playTapSnd();
    kit_.go(Tamsel::before_page);
}

void StartPage::end() {
    stopOpening();
    kit_.end();
}

}  // namespace vocaStudyPac
