/*
 * Keeps the energy number and a bar clip that trails behind it. setEnergy changes the number at
 * once; drawEnergy turns it into a target frame and lets the clip play until a frame listener
 * stops it there. following_ tells whether that listener is attached.
 */
#include "beanStalkPac/Energy.h"

#include "beanStalkPac/BeanRules.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

namespace beanStalkPac {

Energy::Energy(platform::MovieClip& view, std::uint32_t total)
    : totalEnergy(total), energy(static_cast<std::int32_t>(total)) {
    bar_ = platform::Runtime::current().assets().makeClip("$b_energyBar_m");
    bar_->gotoAndStop(1);
    view.addChild(bar_);
}

Energy::~Energy() { removeEnergy(); }

void Energy::setEnergy(std::int32_t minusEnergy, bool isDraw) {
    energy = rules::energyAfter(energy, minusEnergy);
    if (isDraw) drawEnergy();
}

void Energy::drawEnergy() {
    if (!bar_) return;
    // A loss during a run arrives with the listener still on, so it is dropped before a new one is
    // added.
    unfollow();
    targetFrame = rules::energyBarFrame(energy, totalEnergy);
    // The bar only moves forward; one already there stops where it stands.
    if (bar_->currentFrame() >= targetFrame) {
        bar_->stop();
        return;
    }
    bar_->play();
    bar_->addEventListener(platform::events::ENTER_FRAME, this, &Energy::onFrame);
    following_ = true;
}

void Energy::onFrame(platform::Event&) {
    if (!bar_ || bar_->currentFrame() < targetFrame) return;
    bar_->gotoAndStop(targetFrame);
    unfollow();
}

void Energy::unfollow() {
    if (!following_ || !bar_) return;
    bar_->removeEventListener(platform::events::ENTER_FRAME, this, &Energy::onFrame);
    following_ = false;
}

// A second call returns at once because bar_ is null by then, so the destructor may follow an
// explicit removal.
void Energy::removeEnergy() {
    if (!bar_) return;
    unfollow();
    bar_->stop();
    if (auto* parent = bar_->parent()) parent->removeChild(bar_.get());
    bar_.reset();
}

}  // namespace beanStalkPac
