#include "miniGame/GiftPopup.h"

#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "miniGame/GameEnd.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;

namespace miniGame {

GiftPopup::GiftPopup(Tamsel& tamsel, GiftGame game, std::function<std::shared_ptr<GameEnd>()> postEnd)
    : tamsel_(tamsel), kit_(tamsel), boxes_(tamsel, std::move(game)), postEnd_(std::move(postEnd)) {}

GiftPopup::~GiftPopup() { end(); }

void GiftPopup::drawPopup() {
    if (endData_ || kit_.ended()) return;
    boxes_.drawPopup();
    endData_ = postEnd_ ? postEnd_() : nullptr;
    if (!endData_) return;
    tamsel_.showLoading();
    kit_.listen(endData_, LoadingEvent::GAME_ENDPAGE, this, &GiftPopup::onEndPage);
    kit_.listen(endData_, SendPostEvent::SAVE_ERROR, this, &GiftPopup::onEndFailed);
    endData_->loadData();
}

void GiftPopup::onEndPage(platform::Event&) {
    tamsel_.closeLoading();
    boxes_.arm();
}

// The end data's own box offers the resend, which puts the overlay up again.
void GiftPopup::onEndFailed(platform::Event&) { tamsel_.closeLoading(); }

void GiftPopup::end() {
    if (kit_.ended()) return;
    // The overlay of a request still out is this popup's to take away.
    if (endData_ && endData_->pending()) tamsel_.closeLoading();
    kit_.end();
    boxes_.end();
}

}  // namespace miniGame
