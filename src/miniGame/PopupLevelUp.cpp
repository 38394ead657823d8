/*
 * Plays a level-up clip whose timeline drives everything: each ENTER_FRAME hands the frames passed
 * since the last tick to onCue(), which redraws the bar, starts its run, plays sounds and makes
 * the close button live. The bar run reports each level back, and showLevel() draws it on the bar
 * and in the large number. drawPopup() works once per object, and after end() nothing is drawn
 * again.
 */
#include "miniGame/PopupLevelUp.h"

#include <algorithm>

#include "miniGame/ExpBarRun.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace miniGame {

// Both per cents are turned into bar frames here, so beforePerExp_ and nextPerExp_ hold frames and
// must not go through barFrame() again.
PopupLevelUp::PopupLevelUp(Tamsel& tamsel, std::shared_ptr<platform::MovieClip> parent, std::uint32_t beforeLevel,
                           std::uint32_t beforePerExp, std::uint32_t nextLevel, std::uint32_t nextPerExp,
                           std::string symbol)
    : kit_(tamsel), parent_(std::move(parent)), symbol_(std::move(symbol)),
      beforePerExp_(ExpBarRun::barFrame(beforePerExp)), nextLevel_(nextLevel),
      nextPerExp_(ExpBarRun::barFrame(nextPerExp)), curShowLevel_(beforeLevel) {
    snd_levelup = platform::Sound::fromSymbol("$snd_levelup");
    snd_reward_on = platform::Sound::fromSymbol("$snd_reward_on");
}

PopupLevelUp::~PopupLevelUp() { end(); }

std::shared_ptr<platform::MovieClip> PopupLevelUp::child(const std::string& path) const {
    return page_mc ? page_mc->find<platform::MovieClip>(path) : nullptr;
}

void PopupLevelUp::drawPopup() {
    if (page_mc || kit_.ended()) return;
    page_mc = kit_.addClip(symbol_, "popup_levelUp", parent_.get());
    page_mc->setX(X);
    page_mc->setY(Y);
    bar_ = child("expBar_m");
    if (bar_) bar_->gotoAndStop(static_cast<int>(beforePerExp_));
    showLevel(curShowLevel_);
    if (auto close = child("btn_close")) close->gotoAndStop(1);
    page_mc->gotoAndPlay(1);
    lastFrame_ = 0;
    kit_.listen(page_mc, ev::ENTER_FRAME, this, &PopupLevelUp::onFrame);
    // Frame 1 is shown now: its cues (none yet) would be acted on at once.
    onCue(1);
    lastFrame_ = 1;
}

// Every cue between the last frame seen and this one is acted on, in order, so a slow tick
// skips none.
void PopupLevelUp::onFrame(platform::Event&) {
    if (cuesOver_ || !page_mc) return;
    const int frame = page_mc->currentFrame();
    // With 15 seen last and 22 shown now, frames 16 to 22 go through onCue(), so the level-up
    // sound and the bar's start both happen in this tick.
    for (int f = lastFrame_ + 1; f <= frame && !kit_.ended(); ++f) onCue(f);
    lastFrame_ = frame;
    if (!kit_.ended() && frame >= page_mc->totalFrames()) {
        cuesOver_ = true;
        kit_.unlisten(page_mc, ev::ENTER_FRAME, this, &PopupLevelUp::onFrame);
    }
}

void PopupLevelUp::onCue(int frame) {
    switch (frame) {
        case CUE_STAND:
        case CUE_RUN:
            if (bar_) bar_->gotoAndStop(static_cast<int>(beforePerExp_));
            showLevel(curShowLevel_);
            if (frame == CUE_RUN) runBar();
            break;
        case CUE_LEVELUP_SOUND:
            if (Tamsel::isEffectSnd) kit_.play(snd_levelup);
            break;
        case CUE_CLOSE:
            // Until this cue the button stands at frame 1 with no listener, so an earlier tap does
            // nothing.
            if (auto close = child("btn_close")) {
                close->gotoAndStop(2);
                kit_.listen(close, ev::CLICK, this, &PopupLevelUp::onClose);
            }
            break;
        case CUE_REWARD_SOUND:
            if (Tamsel::isEffectSnd) kit_.play(snd_reward_on);
            break;
        default: break;
    }
}

// Without a bar no run is made, and the level shown stays at the one before the run.
void PopupLevelUp::runBar() {
    if (!bar_) return;
    run_ = std::make_unique<ExpBarRun>(
        kit_, bar_, curShowLevel_, nextLevel_, nextPerExp_,
        [this](std::uint32_t level) {
            curShowLevel_ = level;
            showLevel(level);
        },
        std::function<void()>{});
    run_->start();
}

// The level on the bar, and in genieLevel_m at digit + 1 (two digits at least, the hundreds
// only from 100).
void PopupLevelUp::showLevel(std::uint32_t level) {
    if (bar_) ExpBarRun::drawLevel(*bar_, level);
    level = std::min<std::uint32_t>(level, 999);
    std::uint32_t rest = level;
    for (int place = 0; place < 3; ++place) {
        // Level 7 puts num_0 at frame 8 and num_1 at frame 1 and hides num_2; level 120 gives
        // frames 1, 3 and 2.
        const int d = static_cast<int>(rest % 10);
        rest /= 10;
        if (auto num = child("genieLevel_m.num_" + std::to_string(place))) {
            num->gotoAndStop(d + 1);
            num->setVisible(place < 2 || level >= 100);
        }
    }
}

void PopupLevelUp::onClose(platform::Event&) {
    Tamsel::playTapSnd();
    if (auto close = child("btn_close")) close->gotoAndStop(1);
    end();
}

// Reached from the close button, the opener and the destructor, so it can run more than once. The
// run is stopped first, before the kit it works through is ended.
void PopupLevelUp::end() {
    if (run_) run_->stop();
    kit_.end();
}

}  // namespace miniGame
