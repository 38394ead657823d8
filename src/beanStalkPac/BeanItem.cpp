/*
 * Runs the two item buttons from tap to effect. A tap goes through useItem(), which takes one from
 * the stock and then starts the effect: a dictionary acts at once, while a time stop holds the
 * field until its timer calls resumeTime() or stopItem() cuts it short. stopOn_ says that a stop
 * is running even while a pause has removed its timer, and stopLeftMs_ then carries the remaining
 * time. Button frames, listeners and count clips are all set through showItem(), so what is shown
 * and what can be tapped stay in step.
 */
#include "beanStalkPac/BeanItem.h"

#include <algorithm>

#include "beanStalkPac/BeanField.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Cloud.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Timer.h"
#include "shell/Tamsel.h"

namespace beanStalkPac {

namespace {

const char* buttonName(BeanItem::Kind kind) { return kind == BeanItem::TimeStop ? "timeItem_m" : "dicItem_m"; }
const char* countName(BeanItem::Kind kind) { return kind == BeanItem::TimeStop ? "timeItemNum_m" : "dicItemNum_m"; }

}  // namespace

BeanItem::BeanItem(BeanField& field, platform::DisplayObjectContainer& beanMc, double mana, double dex)
    : field_(field) {
    box_ = std::make_shared<platform::MovieClip>();
    box_->setName("item_box");
    box_->setX(kPanelX);
    box_->setY(kPanelY);
    panel_ = platform::Runtime::current().assets().makeClip("$item_m");
    panel_->setName("item_m");
    box_->addChild(panel_);
    beanMc.addChild(box_);
    makeItem(mana, dex);
    // One the genie cannot use shows so from the start.
    for (Kind kind : {TimeStop, Dictionary}) {
        if (item_ar[kind] == 0) showItem(kind, false);
    }
    // Skips an item with a count of 0, so the unusable look set just above stays.
    enableItem(true);
}

BeanItem::~BeanItem() { removeItem(); }

void BeanItem::makeItem(double mana, double dex) {
    item_ar[TimeStop] = rules::timeStopCount(mana);
    item_ar[Dictionary] = rules::dictionaryCount(dex);
    stopTime = static_cast<double>(rules::timeStopMs(mana)) / 1000;
    dicNum = rules::dictionaryClouds(dex);
}

std::shared_ptr<platform::MovieClip> BeanItem::button(Kind kind) const {
    return panel_ ? panel_->find<platform::MovieClip>(buttonName(kind)) : nullptr;
}

std::shared_ptr<platform::MovieClip> BeanItem::countClip(Kind kind) const {
    return panel_ ? panel_->find<platform::MovieClip>(countName(kind)) : nullptr;
}

// Adding and removing must name the same object and handler, or the removal would not match the
// listener. A button not found in the panel is passed over.
void BeanItem::listen(Kind kind, bool on) {
    auto b = button(kind);
    if (!b) return;
    auto handler = kind == TimeStop ? &BeanItem::onTapTime : &BeanItem::onTapDictionary;
    if (on) {
        b->addEventListener(platform::events::CLICK, this, handler);
    } else {
        b->removeEventListener(platform::events::CLICK, this, handler);
    }
}

void BeanItem::showItem(Kind kind, bool usable) {
    usable_[kind] = usable;
    listen(kind, usable);
    if (auto b = button(kind)) {
        b->gotoAndStop(usable ? kUsableFrame : kUnusableFrame);
        b->setButtonMode(usable);
    }
    if (auto n = countClip(kind)) {
        // The frame is the count plus one: 0 left is frame 1, 3 left is frame 4, and 5 or more
        // stay on frame 6.
        n->gotoAndStop(static_cast<int>(std::min<std::uint32_t>(item_ar[kind], 5)) + 1);
        n->setVisible(usable);
    }
}

void BeanItem::enableItem(bool isEnable) {
    for (Kind kind : {TimeStop, Dictionary}) {
        // One used up stays as it was left: unusable for good.
        if (isEnable && item_ar[kind] == 0) continue;
        showItem(kind, isEnable);
    }
}

void BeanItem::onTapTime(platform::Event&) { useItem(TimeStop); }
void BeanItem::onTapDictionary(platform::Event&) { useItem(Dictionary); }

void BeanItem::useItem(Kind kind) {
    Tamsel::playTapSnd();
    if (item_ar[kind] == 0) {
        showItem(kind, false);
        return;
    }
    if (kind == TimeStop) {
        field_.isStoping = true;
        // Both items go off for the length of the stop, so neither a second stop nor a dictionary
        // can be tapped until resumeTime() turns on those still in stock.
        enableItem(false);
    }
    deleteItem(kind);
    drawUseItem(kind);
}

void BeanItem::deleteItem(Kind kind) {
    if (item_ar[kind] > 0) --item_ar[kind];
    if (auto n = countClip(kind)) n->gotoAndStop(static_cast<int>(std::min<std::uint32_t>(item_ar[kind], 5)) + 1);
    // The last one used takes its own listener off here, from inside the tap that used it.
    if (item_ar[kind] == 0) showItem(kind, false);
}

void BeanItem::holdClouds(bool hold) {
    // A copy: what a cloud does when released must not move the walk.
    const std::vector<std::shared_ptr<Cloud>> clouds = field_.cloud_ar;
    for (const auto& c : clouds) {
        if (!c) continue;
        // Only live clouds are held, but a release reaches every cloud in the list, so one that
        // stopped being alive during the stop is let go as well.
        if (hold && !c->isAlive) continue;
        c->timeStop(hold);
    }
}

void BeanItem::drawUseItem(Kind kind) {
    if (kind == TimeStop) {
        field_.stopMakeCloud();
        stopOn_ = true;
        field_.isStoping = true;
        holdClouds(true);
        field_.sky().stopBg();
        armStopTimer(stopTime * 1000);
        return;
    }
    // The live list is built anew each turn, because correctShow() may change which clouds are
    // alive or where they stand in cloud_ar. The draw is a place in that list, not in cloud_ar:
    // with live clouds at 0, 2 and 3, a draw of 1 solves cloud 2. Once none is live the remaining
    // turns do nothing.
    for (std::uint32_t turn = 0; turn < dicNum; ++turn) {
        std::vector<std::int32_t> live;
        for (std::size_t i = 0; i < field_.cloud_ar.size(); ++i) {
            if (field_.cloud_ar[i] && field_.cloud_ar[i]->isAlive) live.push_back(static_cast<std::int32_t>(i));
        }
        if (live.empty()) continue;
        const auto last = static_cast<std::int32_t>(live.size()) - 1;
        const std::int32_t pick = std::clamp(field_.randRange(0, last), 0, last);
        field_.correctShow(live[static_cast<std::size_t>(pick)]);
    }
}

void BeanItem::armStopTimer(double ms) {
    // An earlier timer goes first, so at most one can end the stop.
    dropStopTimer();
    stopTimer_ = std::make_shared<platform::Timer>(std::max(0.0, ms), 1);
    stopTimer_->addEventListener(platform::events::TIMER_COMPLETE, this, &BeanItem::onStopTimer);
    stopTimer_->start();
}

void BeanItem::dropStopTimer() {
    if (!stopTimer_) return;
    stopTimer_->stop();
    stopTimer_->removeEventListener(platform::events::TIMER_COMPLETE, this, &BeanItem::onStopTimer);
    // It may be the timer sending the event being handled.
    platform::releaseLater(stopTimer_);
}

// Without a running stop the answer is 0. While paused there is no timer to ask, so the saved time
// is given; otherwise it is the timer's due time less the present, never below 0.
double BeanItem::stopMsLeft() const {
    if (!stopOn_) return 0;
    if (paused_ || !stopTimer_) return stopLeftMs_;
    return std::max<double>(0, static_cast<double>(stopTimer_->due() - platform::Runtime::current().now()));
}

void BeanItem::onStopTimer(platform::Event&) { resumeTime(); }

// Reached from the timer's own event when the stop runs its full time. The clouds are released
// while isStoping is still true, and the flag falls only after the walk over them.
void BeanItem::resumeTime() {
    dropStopTimer();
    stopOn_ = false;
    field_.startMakeCloud();
    holdClouds(false);
    field_.isStoping = false;
    enableItem(true);
    field_.sky().resumeBg();
}

// Differs from resumeTime() in that it starts no cloud timer and leaves both items disabled.
// Without a running stop it only disables them.
void BeanItem::stopItem() {
    if (stopOn_) {
        dropStopTimer();
        stopOn_ = false;
        stopLeftMs_ = 0;
        holdClouds(false);
        field_.isStoping = false;
        field_.sky().resumeBg();
    }
    enableItem(false);
}

void BeanItem::pause() {
    if (paused_) return;
    if (stopOn_) {
        // The time has to be read before the timer is dropped and before paused_ is set, since
        // stopMsLeft() would otherwise return the old saved value.
        stopLeftMs_ = stopMsLeft();
        dropStopTimer();
    }
    paused_ = true;
}

void BeanItem::resume() {
    if (!paused_) return;
    paused_ = false;
    // Starts a new timer with just the rest: an 8 s stop paused after 3 s runs another 5000 ms.
    if (stopOn_) armStopTimer(stopLeftMs_);
}

// May be called again, as the destructor does after an explicit removal: with panel_ gone it
// returns early. It does not release held clouds or the sky; stopItem() does that.
void BeanItem::removeItem() {
    dropStopTimer();
    stopOn_ = false;
    if (!panel_) return;
    // Must come before panel_ is reset, because button() finds the clips through it.
    for (Kind kind : {TimeStop, Dictionary}) listen(kind, false);
    item_ar = {};
    usable_ = {};
    if (box_ && box_->parent()) box_->parent()->removeChild(box_.get());
    box_.reset();
    panel_.reset();
}

}  // namespace beanStalkPac
