#include "beanStalkPac/BeanStalkGenie.h"

#include <algorithm>

#include "kingOfvalley/ValleyGenie.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

namespace beanStalkPac {

namespace {

constexpr int kNormalFace = 3;

// The follow-up of a reaction face; none for the others.
std::string_view followUp(std::string_view kind) {
    if (kind == "good" || kind == "great") return "hope";
    if (kind == "bad" || kind == "damage" || kind == "bombdamage" || kind == "lightningdamage") return "worst";
    return {};
}

}  // namespace

BeanStalkGenie::BeanStalkGenie(const Genie& stored, std::shared_ptr<platform::MovieClip> holder)
    : Genie(stored.seq, stored.charID, stored.boss, stored.basicFace, stored.level, stored.exp, stored.phy, stored.mana,
            stored.dex, stored.limitLevel),
      p_mc(std::move(holder)) {
    drawGenie();
    if (genie_mc) {
        genie_mc->gotoAndStop(kNormalFace);
        genie_mc->setX(0);
        genie_mc->setY(0);
    }
}

BeanStalkGenie::~BeanStalkGenie() { end(); }

void BeanStalkGenie::setXY(double x, double y) {
    if (!genie_mc) return;
    genie_mc->setX(x);
    genie_mc->setY(y);
}

std::uint32_t BeanStalkGenie::getEnergy() const { return static_cast<std::uint32_t>(std::max(0.0, phy)); }

void BeanStalkGenie::show(std::string_view kind) {
    if (!genie_mc) return;
    int face = 0;
    if (kind == "bombdamage") {
        face = kBombFace;
    } else if (kind == "lightningdamage") {
        face = kLightningFace;
    } else {
        face = kingOfvalley::situationFace(kind, charID);
    }
    if (face) genie_mc->gotoAndStop(face);
}

void BeanStalkGenie::situation(std::string_view kind) {
    show(kind);
    const std::string_view next = followUp(kind);
    // A face without a follow-up leaves a pending one alone, so it still comes.
    if (next.empty() || !genie_mc) return;
    stopTimer();
    afterEmotion = std::string(next);
    emotionTimer = std::make_shared<platform::Timer>(kFallBackMs, 1);
    emotionTimer->addEventListener(platform::events::TIMER_COMPLETE, this, &BeanStalkGenie::onFallBack);
    emotionTimer->start();
}

void BeanStalkGenie::onFallBack(platform::Event&) {
    stopTimer();
    show(afterEmotion);
}

void BeanStalkGenie::stopTimer() {
    if (!emotionTimer) return;
    emotionTimer->stop();
    emotionTimer->removeEventListener(platform::events::TIMER_COMPLETE, this, &BeanStalkGenie::onFallBack);
    // The timer may be the one sending this event: it is freed once the event unwinds.
    platform::Runtime::current().release(std::move(emotionTimer));
}

bool BeanStalkGenie::fallBackPending() const { return emotionTimer && emotionTimer->running(); }

void BeanStalkGenie::move(double fromY, double toY, double seconds) {
    if (!genie_mc) return;
    if (tween) tween->stop();
    tween = std::make_shared<platform::Tween>(genie_mc, "y", platform::easing::linear, fromY, toY, seconds);
}

void BeanStalkGenie::upGenie(double fromY, double toY, double seconds) { move(fromY, toY, seconds); }

void BeanStalkGenie::downGenie(double toY) {
    if (genie_mc) move(genie_mc->y(), toY, 0.3);
}

void BeanStalkGenie::genieVisible(bool show) {
    if (genie_mc) genie_mc->setVisible(show);
}

void BeanStalkGenie::removeChildMc() {
    if (genie_mc && genie_mc->parent()) genie_mc->parent()->removeChild(genie_mc.get());
    genieParent = nullptr;
}

void BeanStalkGenie::addChildMc(platform::DisplayObjectContainer& parent) {
    if (!genie_mc) return;
    genieParent = &parent;
    parent.addChild(genie_mc);
    genie_mc->setMouseEnabled(false);
    genie_mc->setMouseChildren(false);
}

void BeanStalkGenie::end() {
    stopTimer();
    if (tween) {
        tween->stop();
        tween.reset();
    }
    if (!genie_mc) return;
    removeChildMc();
    genie_mc.reset();
}

int BeanStalkGenie::faceFrame() const { return genie_mc ? genie_mc->currentFrame() : 0; }

}  // namespace beanStalkPac
