#include "kingOfvalley/EndData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "account/Cookie.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "kingOfvalley/ReplyNumber.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyReplies.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/MovieClip.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Xml.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::XmlNode;

namespace kingOfvalley {

namespace {

constexpr std::int64_t kMaxUnsigned = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMaxCounter = 9999999;

// A completion date yymmdd that is a real calendar day.
bool isDate(std::int64_t yymmdd) {
    if (yymmdd <= 0 || yymmdd > 991231) return false;
    const std::int64_t month = yymmdd / 100 % 100, day = yymmdd % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::optional<EndReply> readEndReply(const XmlNode& root) {
    const auto best = readNumber(root.child("bestScore").text());
    const auto minutes = readNumber(root.child("studyMin").text());
    const auto date = readNumber(root.child("endDate").text());
    const auto coin = readNumber(root.child("getCoin").text());
    if (!best || !minutes || !date || !coin || !isDate(*date)) return std::nullopt;
    EndReply r;
    r.bestScore = static_cast<std::uint32_t>(held(*best, 0, kMaxUnsigned));
    r.studyMin = static_cast<std::uint32_t>(held(*minutes, 0, kMaxUnsigned));
    r.endDate = static_cast<std::uint32_t>(*date);
    // Coins won below 0 move nothing; cookie points are signed and the counter holds itself.
    r.coin = static_cast<std::int32_t>(held(*coin, 0, kMaxCounter));
    if (const auto cookie = readNumber(root.child("getCookie").text())) {
        r.cookie = static_cast<std::int32_t>(held(*cookie, -kMaxCounter, kMaxCounter));
    }
    return r;
}

EndData::EndData(Valley& v) : valley(v) {}

EndData::~EndData() { end(); }

SendPost::Fields EndData::requestFields() const {
    return {{"uIdx", std::to_string(Tamsel::uIdx)},
            {"level", std::to_string(Valley::level)},
            {"unit", std::to_string(Valley::unit)},
            {"uid", Tamsel::uid},
            {"point", std::to_string(Valley::totalScore)},
            {"getStar", std::to_string(Valley::getStar)},
            {"key", rules::endKey(Valley::unit, Valley::totalScore, Valley::getStar)},
            {"exp", std::to_string(Valley::plusExp)}};
}

void EndData::loadData() {
    if (ended_ || sendPost_ || !fields_.empty()) return;
    fields_ = requestFields();
    // One request id for every sending of this end, the resends after a failure included, so
    // the service acts on it once and answers the others with its first reply.
    fields_.emplace_back(SendPost::REQUEST_ID, SendPost::newRequestId());
    post();
}

void EndData::post() {
    sendPost_ = std::make_shared<SendPost>(fields_, Valley::VALLEY_END);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, &EndData::onSaveEnd);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, &EndData::onSaveError);
    sendPost_->sendPost();
}

void EndData::dropPost() {
    if (!sendPost_) return;
    sendPost_->end();
    platform::Runtime::current().release(std::move(sendPost_));
}

void EndData::failed() { dispatchEvent(platform::Event(SendPostEvent::SAVE_ERROR)); }

void EndData::onSaveError(platform::Event&) {
    dropPost();
    offerResend();
    failed();
}

void EndData::offerResend() {
    closeBox();
    if (!valley.valley_mc) return;
    retryBox_ = AlertPopup::makeText(*valley.valley_mc, TRANSPORT_ERROR, 2);
    retryBox_->addEventListener(AlertPopupEvent::BTN_OK, this, &EndData::onResend);
}

void EndData::closeBox() {
    if (!retryBox_) return;
    retryBox_->removeEventListener(AlertPopupEvent::BTN_OK, this, &EndData::onResend);
    retryBox_->end();
    platform::Runtime::current().release(std::move(retryBox_));
}

void EndData::onResend(platform::Event&) {
    closeBox();
    if (ended_ || sendPost_) return;
    valley.tamsel.showLoading();
    post();
}

void EndData::onSaveEnd(platform::Event&) {
    if (!sendPost_) return;
    // The reply lives in the request object: the request ends when this handler is done.
    auto request = sendPost_;
    struct EndAfter {
        EndData* self;
        ~EndAfter() { self->dropPost(); }
    } endAfter{this};
    const XmlNode root = request->getXML();
    if (root.child("RS").text() == "false") {
        if (valley.valley_mc) com::tavrin::Toast::makeText(*valley.valley_mc, root.child("MSG").text());
        return failed();
    }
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
    if (valley.tamsel.cookie) valley.tamsel.cookie->setCookie(reply->cookie, 0);

    const auto level = static_cast<std::uint32_t>(Valley::level), unit = static_cast<std::uint32_t>(Valley::unit);
    if (auto& jindo = valley.tamsel.jindo) {
        const GameRecord* record = jindo->getValleyRecord(level, unit);
        if (Valley::isClear) {
            const std::uint32_t reNum = record ? record->reNum + 1 : 1;
            jindo->setValleyGame(level, unit, Valley::getStar, endDate, studyMin, rubySeq, 1, reNum);
        } else {
            jindo->setValleyGame(level, unit, Valley::getStar, endDate, studyMin, rubySeq, 0,
                                 record ? record->reNum : 1);
        }
    }
    if (auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr) {
        boss->getLevelExp();
        Valley::beforePerExp = boss->curPerExp;
        Valley::beforeLevel = boss->level;
        boss->setExp(Valley::plusExp);
        const auto after = boss->getLevel(boss->exp);
        Valley::nextLevel = after[1];
        Valley::nextPerExp = after[3];
        // Raised in place and never lowered: a limit below the level would shrink it.
        if (Valley::nextLevel > boss->level) Genie_info::levelUpGenie(*boss, Valley::nextLevel);
    }
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_ENDPAGE));
}

void EndData::end() {
    ended_ = true;
    dropPost();
    closeBox();
}

}  // namespace kingOfvalley
