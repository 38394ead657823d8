/*
 * Drives the experience bar by watching its frames. start() picks a target frame through toEnd,
 * and onFrame either begins the next level there or finishes. From level 3 to level 5 at 40 per
 * cent, the bar reaches its last frame twice, then runs from frame 1 to 40. The owner draws the
 * levels through its callback.
 */
#include "miniGame/ExpBarRun.h"

#include <algorithm>
#include <string>

#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "shell/PageKit.h"

namespace ev = platform::events;

namespace miniGame {

std::uint32_t ExpBarRun::barFrame(std::uint32_t perCent) { return std::clamp<std::uint32_t>(perCent, 1, 100); }

void ExpBarRun::drawLevel(platform::MovieClip& bar, std::uint32_t level) {
    level = std::min<std::uint32_t>(level, 999);
    // Decided by the frame the bar stands on at the call; before frame 110 the flourish's places
    // are left alone.
    const bool flourish = bar.currentFrame() >= TURN;
    std::uint32_t rest = level;
    for (int place = 0; place < 3; ++place) {
        // Digits are taken from the right: level 45 puts num_0 on frame 7 and num_1 on frame 6,
        // and hides num_2.
        const int d = static_cast<int>(rest % 10);
        rest /= 10;
        const bool shown = place < 2 || level >= 100;
        const std::string slot = "num_" + std::to_string(place);
        if (auto num = bar.find<platform::MovieClip>(slot)) {
            num->gotoAndStop(d + 2);
            num->setVisible(shown);
        }
        if (!flourish) continue;
        if (auto up = bar.find<platform::MovieClip>("up" + slot)) {
            up->gotoAndStop(d + 2);
            up->setVisible(shown);
        }
    }
}

ExpBarRun::ExpBarRun(PageKit& kit, std::shared_ptr<platform::MovieClip> bar, std::uint32_t fromLevel,
                     std::uint32_t toLevel, std::uint32_t toPerExp, std::function<void(std::uint32_t)> showLevel,
                     std::function<void()> onEnd)
    : kit_(kit), bar_(std::move(bar)), level_(fromLevel), toLevel_(toLevel), toFrame_(barFrame(toPerExp)),
      showLevel_(std::move(showLevel)), onEnd_(std::move(onEnd)) {}

void ExpBarRun::start() {
    // With nothing to play, the end is still reported, at once, so the owner does not wait for it.
    if (!bar_ || kit_.ended()) return finish();
    running_ = true;
    toEnd();
}

// Plays on towards this level's end: the last frame while levels remain, else the new per cent.
void ExpBarRun::toEnd() {
    end_ = level_ < toLevel_ ? bar_->totalFrames() : static_cast<int>(toFrame_);
    if (bar_->currentFrame() >= end_) {
        // Already there (a bar standing at 100 % that gains nothing): the next tick ends it.
        bar_->stop();
    } else {
        bar_->play();
    }
    kit_.listen(bar_, ev::ENTER_FRAME, this, &ExpBarRun::onFrame);
}

void ExpBarRun::onFrame(platform::Event&) {
    if (!running_) return;
    const int frame = bar_->currentFrame();
    if (frame >= end_) {
        // Taken off first because toEnd adds the same watch again for the next stretch.
        kit_.unlisten(bar_, ev::ENTER_FRAME, this, &ExpBarRun::onFrame);
        if (level_ < toLevel_) {
            ++level_;
            bar_->gotoAndStop(1);
            if (showLevel_) showLevel_(level_);
            toEnd();
        } else {
            bar_->stop();
            finish();
        }
    } else if (frame == FULL) {
        // Reached only with levels still to gain; on the last stretch the target is at most 100,
        // so the branch above has already taken it.
        bar_->gotoAndPlay(FULL + 1);
    } else if (frame == TURN) {
        // Shows the coming level early. level_ itself rises only at the last frame, which then
        // draws the same number again.
        if (showLevel_) showLevel_(level_ + 1);
    }
}

void ExpBarRun::stop() {
    running_ = false;
    if (bar_) {
        bar_->stop();
        kit_.unlisten(bar_, ev::ENTER_FRAME, this, &ExpBarRun::onFrame);
    }
}

void ExpBarRun::finish() {
    running_ = false;
    if (onEnd_) onEnd_();
}

}  // namespace miniGame
