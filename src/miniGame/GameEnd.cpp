/*
 * Sends a finished run's result and applies the answer to the account. loadData freezes the
 * request fields, post sends them, and the reply handler either stores everything and announces
 * the end page or reports failure. Results come from the root's fields through the ExchangeRun
 * pointers, both when the request is built and when the reply is applied, so those fields must
 * outlive this object's work and keep the run's values until then.
 */
#include "miniGame/GameEnd.h"

#include "account/Cookie.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "miniGame/GameReplies.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Xml.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::XmlNode;

namespace miniGame {

GameEnd::GameEnd(ExchangeRun run, EndRules rules) : run_(run), rules_(rules) {}

GameEnd::~GameEnd() { end(); }

SendPost::Fields GameEnd::requestFields() const {
    // Read once, so the key is made from the same unit, point and stars that go out as fields.
    const std::int32_t unit = *run_.unit, point = *run_.totalScore;
    const std::uint32_t stars = *run_.getStar;
    return {{"uIdx", std::to_string(Tamsel::uIdx)},
            {"level", std::to_string(*run_.level)},
            {"unit", std::to_string(unit)},
            {"uid", Tamsel::uid},
            {"point", std::to_string(point)},
            {"getStar", std::to_string(stars)},
            {"key", rules_.key ? rules_.key(unit, point, stars) : std::string()},
            {"exp", std::to_string(*run_.plusExp)}};
}

void GameEnd::loadData() {
    // Filled fields mean this end was already sent, so a second call does nothing; later sendings
    // come only from onResend. A stop for want of a leader leaves the fields empty, so loadData
    // can be tried again.
    if (ended_ || sendPost_ || !fields_.empty()) return;
    // The experience goes to the leader: without one the end cannot be applied.
    if (!Tamsel::genie_info || !Tamsel::genie_info->getBossGenie()) {
        if (auto* shown = run_.shownIn()) com::tavrin::Toast::makeText(*shown, TRANSPORT_ERROR);
        return failed();
    }
    fields_ = requestFields();
    // One request id for every sending of this end, the resends after a failure included, so
    // the service acts on it once and answers the others with its first reply.
    fields_.emplace_back(SendPost::REQUEST_ID, SendPost::newRequestId());
    post();
}

void GameEnd::post() {
    sendPost_ = std::make_shared<SendPost>(fields_, rules_.path);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, &GameEnd::onSaveEnd);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, &GameEnd::onSaveError);
    sendPost_->sendPost();
}

void GameEnd::dropPost() {
    if (!sendPost_) return;
    sendPost_->end();
    platform::Runtime::current().release(std::move(sendPost_));
}

void GameEnd::failed() { dispatchEvent(platform::Event(SendPostEvent::SAVE_ERROR)); }

void GameEnd::onSaveError(platform::Event&) {
    // The old request must go before the box is offered, because onResend refuses to post while
    // one is held.
    dropPost();
    offerResend();
    failed();
}

void GameEnd::offerResend() {
    // Closing an earlier box first keeps at most one open, with one listener for its OK button.
    closeBox();
    auto* shown = run_.shownIn();
    // With the container gone there is nowhere to show the box, so no resend is offered.
    if (!shown) return;
    retryBox_ = AlertPopup::makeText(*shown, TRANSPORT_ERROR, 2);
    retryBox_->addEventListener(AlertPopupEvent::BTN_OK, this, &GameEnd::onResend);
}

void GameEnd::closeBox() {
    if (!retryBox_) return;
    retryBox_->removeEventListener(AlertPopupEvent::BTN_OK, this, &GameEnd::onResend);
    retryBox_->end();
    platform::Runtime::current().release(std::move(retryBox_));
}

void GameEnd::onResend(platform::Event&) {
    closeBox();
    // Ending the exchange or a request already out makes the OK press close the box and nothing
    // more.
    if (ended_ || sendPost_) return;
    // The failure event let the caller take its overlay away, so it is put up again for the new
    // sending.
    run_.tamsel->showLoading();
    post();
}

void GameEnd::onSaveEnd(platform::Event&) {
    if (!sendPost_) return;
    // The reply lives in the request object: the request ends when this handler is done.
    auto request = sendPost_;
    // The destructor drops the request on every way out, after the events below have been
    // dispatched. The local pointer keeps the object alive even if a listener calls end()
    // meanwhile.
    struct EndAfter {
        GameEnd* self;
        ~EndAfter() { self->dropPost(); }
    } endAfter{this};
    const XmlNode root = request->getXML();
    // A refusal is final: it gets the message but no resend box, unlike an unreadable reply below.
    if (root.child("RS").text() == "false") {
        if (auto* shown = run_.shownIn()) com::tavrin::Toast::makeText(*shown, root.child("MSG").text());
        return failed();
    }
    // Nothing has been changed up to here, so a reply that fails to read leaves coins, cookies and
    // progress as they were.
    const auto reply = readEndReply(root);
    if (!reply) {
        offerResend();
        return failed();
    }

    bestScore = reply->bestScore;
    studyMin = reply->studyMin;
    endDate = reply->endDate;
    rubySeq = reply->cookie > 0 ? 1 : 0;
    Tamsel::setCoin(reply->coin);
    if (run_.tamsel->cookie) run_.tamsel->cookie->setCookie(reply->cookie, 0);
    // Needs endDate, studyMin and rubySeq from above. The event comes last, so its listeners find
    // the before and after levels already filled in.
    storeProgress();
    raiseLeader();
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_ENDPAGE));
}

void GameEnd::storeProgress() {
    auto& jindo = run_.tamsel->jindo;
    if (!jindo) return;
    const auto level = static_cast<std::uint32_t>(*run_.level), unit = static_cast<std::uint32_t>(*run_.unit);
    const bool bean = rules_.record == GameRecordKind::Bean;
    const GameRecord* record = bean ? jindo->getBeanRecord(level, unit) : jindo->getValleyRecord(level, unit);
    // A clear counts one more play; a game over keeps the count and only marks the calendar.
    const std::uint32_t kind = *run_.isClear ? 1 : 0;
    // A first record starts at 1 even for a game over. With 4 plays recorded, a clear stores 5 and
    // a game over 4.
    const std::uint32_t reNum = record ? record->reNum + kind : 1;
    if (bean) {
        jindo->setBeanGame(level, unit, *run_.getStar, endDate, studyMin, rubySeq, kind, reNum);
    } else {
        jindo->setValleyGame(level, unit, *run_.getStar, endDate, studyMin, rubySeq, kind, reNum);
    }
}

void GameEnd::raiseLeader() {
    // Looked up again because the leader was checked at sending and the reply comes later.
    auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
    if (!boss) return;
    // The before values have to be taken ahead of setExp, or the result page would have no
    // starting point for the gain.
    boss->getLevelExp();
    *run_.beforePerExp = boss->curPerExp;
    *run_.beforeLevel = boss->level;
    boss->setExp(*run_.plusExp);
    // Worked out from the experience after the gain; entry 1 is the level and entry 3 the per
    // cent.
    const auto after = boss->getLevel(boss->exp);
    *run_.nextLevel = after[1];
    *run_.nextPerExp = after[3];
    // Raised in place and never lowered: a limit below the level would shrink it.
    if (*run_.nextLevel > boss->level) Genie_info::levelUpGenie(*boss, *run_.nextLevel);
}

void GameEnd::end() {
    // Set first, so neither loadData nor a late OK press can post again.
    ended_ = true;
    dropPost();
    closeBox();
}

}  // namespace miniGame
