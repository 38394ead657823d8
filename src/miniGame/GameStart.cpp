/*
 * Carries one start request from form to playable run. loadData posts, onSaveEnd checks the whole
 * reply and only then charges coins and items, and onSounds announces the start once the word
 * sounds are in. Refusals and errors meet in fail(), which tells the page through an event. The
 * run's state is shared through run_, whose pointers must stay valid until end(); after end() this
 * object takes no new request.
 */
#include "miniGame/GameStart.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item.h"
#include "account/Item_info.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/LoadSaveFile.h"
#include "miniGame/ReplyNumber.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Xml.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::XmlNode;

namespace miniGame {

namespace {

constexpr std::int64_t kMaxCoins = 9999999;

std::string joinItems(const std::vector<std::uint32_t>& items) {
    std::string s;
    // Items 3 and 7 become "3|7"; an empty list gives an empty string.
    for (std::uint32_t id : items) s += (s.empty() ? "" : "|") + std::to_string(id);
    return s;
}

}  // namespace

GameStart::GameStart(ExchangeRun run, StartRules rules) : run_(run), rules_(std::move(rules)) {}

GameStart::~GameStart() { end(); }

SendPost::Fields GameStart::requestFields() const {
    // Level 0 sends an empty useItem, whatever was picked.
    const std::int32_t level = *run_.level;
    SendPost::Fields fields{{"uIdx", std::to_string(Tamsel::uIdx)},
                            {"level", std::to_string(level)},
                            {"unit", std::to_string(*run_.unit)},
                            {"useItem", level == 0 ? std::string() : joinItems(*run_.useItem)}};
    if (rules_.extraField) fields.emplace_back(rules_.extraField, rules_.extraValue ? rules_.extraValue() : "");
    fields.emplace_back("uid", Tamsel::uid);
    return fields;
}

void GameStart::loadData() {
    // A pending request blocks a second one, so a double call cannot charge twice.
    if (ended_ || sendPost_) return;
    // The run spends the leader's snack and raises the leader: without one it cannot start.
    if (!Tamsel::genie_info || !Tamsel::genie_info->getBossGenie()) return fail(rules_.noLeaderText);
    sendPost_ = std::make_shared<SendPost>(requestFields(), *run_.level == 0 ? rules_.practicePath : rules_.startPath);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, &GameStart::onSaveEnd);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, &GameStart::onSaveError);
    sendPost_->sendPost();
}

void GameStart::dropPost() {
    if (!sendPost_) return;
    sendPost_->end();
    // Handed to the runtime rather than freed here, because this can run inside the request's own
    // event.
    platform::Runtime::current().release(std::move(sendPost_));
}

void GameStart::fail(const std::string& text) {
    // The event below goes out even when there is no container or no text to show.
    if (auto* shown = run_.shownIn(); shown && !text.empty()) com::tavrin::Toast::makeText(*shown, text);
    dispatchEvent(platform::Event(SendPostEvent::SAVE_ERROR));
}

void GameStart::onSaveError(platform::Event&) {
    dropPost();
    fail(TRANSPORT_ERROR);
}

void GameStart::onSaveEnd(platform::Event&) {
    if (!sendPost_) return;
    // The reply lives in the request object: the request ends when this handler is done.
    auto post = sendPost_;
    // Drops the request on every return below; declared before root, it acts after root is gone.
    struct EndAfter {
        GameStart* self;
        ~EndAfter() { self->dropPost(); }
    } endAfter{this};
    const XmlNode root = post->getXML();
    // Just the exact text "false" is a refusal; a missing RS goes on to the checks below.
    if (root.child("RS").text() == "false") return fail(root.child("MSG").text());
    StartReply reply;
    switch (readStartReply(root, rules_, Tamsel::uIdx, reply)) {
        case StartVerdict::Playable: break;
        case StartVerdict::OtherMember:
            if (rules_.ignoreOtherMember) return;
            return fail(FAULTY_REPLY);
        case StartVerdict::Faulty: return fail(FAULTY_REPLY);
    }

    word_ar = reply.words;
    mean_ar = reply.means;
    sndStr_ar = reply.sounds;
    snd_ar.clear();
    // Empty sounds keep snd_ar as long as word_ar until onSounds swaps in the loaded ones.
    for (std::size_t i = 0; i < word_ar.size(); ++i) snd_ar.push_back(std::make_shared<platform::Sound>());

    // A charge below 0 moves nothing.
    if (reply.useCoin > 0) Tamsel::setCoin(-static_cast<std::int32_t>(held(reply.useCoin, 0, kMaxCoins)));
    auto& items = *Tamsel::item_info;
    if (*run_.level > 0) {
        const std::uint32_t snack = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        const std::int32_t owned = items.getItem(snack)->itemNum();
        // With 2 owned, min(2, 3) takes 2 and the start still goes ahead.
        items.useItem(snack, std::min(owned, static_cast<std::int32_t>(SNACK_COST)));
    }
    // Spends the player's picks, so it must run before the reply's items replace the list.
    for (std::uint32_t id : *run_.useItem) {
        if (id < 16 && items.getItem(id)->itemNum() > 0) items.useItem(id, 1);
    }
    *run_.useItem = reply.items;
    *run_.successKind = reply.successKind;
    *run_.successNum = reply.successNum;
    *run_.failKind = reply.failKind;
    *run_.failNum = reply.failNum;

    loader_ = std::make_shared<LoadSaveFile>();
    loader_->addEventListener(LoadingEvent::LOADING_COMPLETE, this, &GameStart::onSounds);
    loader_->init(sndStr_ar, Tamsel::startUnit, "./");
    loader_->start();
}

void GameStart::onSounds(platform::Event&) {
    if (!loader_) return;
    loader_->removeEventListener(LoadingEvent::LOADING_COMPLETE, this, &GameStart::onSounds);
    // Stored before GAME_START, so a listener finds the sounds ready.
    snd_ar = loader_->takeSounds();
    platform::Runtime::current().release(std::move(loader_));
    run_.tamsel->bgmStop();
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_START));
}

void GameStart::end() {
    ended_ = true;
    dropPost();
    if (loader_) {
        // Unhooked first, so a late completion cannot call into an ended start.
        loader_->removeEventListener(LoadingEvent::LOADING_COMPLETE, this, &GameStart::onSounds);
        loader_.reset();
    }
}

}  // namespace miniGame
