#include "kingOfvalley/PopupGift.h"

#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Valley.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;

namespace kingOfvalley {

namespace {
miniGame::GiftGame valleyGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc) {
    miniGame::GiftGame game;
    game.parent = std::move(p_mc);
    game.mode = Tamsel::startRubyCoinIdx;
    game.successKind = valley.successRewardKind_ar;
    game.successNum = valley.successRewardNum_ar;
    game.randRange = [&gamePage](std::int32_t lo, std::int32_t hi) { return gamePage.randRange(lo, hi); };
    game.moveOn = [&valley] { valley.dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_NEXT_PAGE)); };
    return game;
}
}  // namespace

PopupGift::PopupGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc)
    : valley_(valley), kit_(valley.tamsel), boxes_(valley.tamsel, valleyGift(gamePage, valley, std::move(p_mc))) {}

PopupGift::~PopupGift() { end(); }

void PopupGift::drawPopup() {
    boxes_.drawPopup();
    valley_.tamsel.showLoading();
    valley_.enddata = std::make_shared<EndData>(valley_);
    kit_.listen(valley_.enddata, LoadingEvent::GAME_ENDPAGE, this, &PopupGift::onEndPage);
    kit_.listen(valley_.enddata, SendPostEvent::SAVE_ERROR, this, &PopupGift::onEndFailed);
    valley_.enddata->loadData();
}

void PopupGift::onEndPage(platform::Event&) {
    valley_.tamsel.closeLoading();
    boxes_.arm();
}

// The end data's own box offers the resend; no overlay stays under it.
void PopupGift::onEndFailed(platform::Event&) { valley_.tamsel.closeLoading(); }

void PopupGift::end() {
    kit_.end();
    boxes_.end();
}

}  // namespace kingOfvalley
