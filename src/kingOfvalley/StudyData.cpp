#include "kingOfvalley/StudyData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "account/Friend.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item.h"
#include "account/Item_info.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/LoadSaveFile.h"
#include "kingOfvalley/ReplyNumber.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyReplies.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Xml.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::XmlNode;

namespace kingOfvalley {

namespace {

constexpr std::int64_t kMaxUnsigned = std::numeric_limits<std::uint32_t>::max();

// A reward list as parallel kinds and amounts; nothing when an entry is not numbers.
bool readRewards(const XmlNode& list, std::vector<std::uint32_t>& kinds, std::vector<std::uint32_t>& nums) {
    kinds.clear();
    nums.clear();
    for (const XmlNode& r : list.children("REWARD")) {
        const auto kind = readNumber(r.child("KIND").text());
        const auto num = readNumber(r.child("NUM").text());
        if (!kind || !num) return false;
        kinds.push_back(static_cast<std::uint32_t>(held(*kind, 0, kMaxUnsigned)));
        nums.push_back(static_cast<std::uint32_t>(held(*num, 0, kMaxUnsigned)));
    }
    return true;
}

}  // namespace

std::optional<StartReply> readStartReply(const XmlNode& root, std::uint32_t uIdx) {
    StartReply r;
    const XmlNode head = root.child("head");
    const auto member = readNumber(head.child("uIdx").text());
    if (!head || !member || *member != static_cast<std::int64_t>(uIdx)) return std::nullopt;
    if (head.child("useCoin")) {
        const auto coin = readNumber(head.child("useCoin").text());
        if (!coin) return std::nullopt;
        r.useCoin = *coin;
    }
    const XmlNode wordList = root.child("wordList");
    const auto infos = wordList.children("wordInfo");
    if (infos.empty() || infos.size() > rules::kMaxWords) return std::nullopt;
    for (const XmlNode& w : infos) {
        const std::string word = w.child("word").text();
        if (!rules::isPlayableWord(word)) return std::nullopt;
        r.words.push_back(word);
        r.means.push_back(w.child("mean").text());
        r.sounds.push_back(w.child("snd").text());
    }
    const XmlNode itemList = root.child("useItemList");
    if (!itemList) return std::nullopt;
    for (const XmlNode& i : itemList.children("itemID")) {
        const auto id = readNumber(i.text());
        if (!id) return std::nullopt;
        r.items.push_back(static_cast<std::uint32_t>(held(*id, 0, kMaxUnsigned)));
    }
    const XmlNode success = root.child("SuccessRewardList"), failList = root.child("FailRewardList");
    if (!success || !failList) return std::nullopt;
    if (!readRewards(success, r.successKind, r.successNum) || !readRewards(failList, r.failKind, r.failNum)) {
        return std::nullopt;
    }
    return r;
}

namespace {

// A companion named to the server: only a recommended user (a member with friends sends none),
// and only when the index points into the list.
std::string companionField() {
    if (!Tamsel::friend_ar.empty() || Tamsel::startFriendIdx < 0) return "";
    const auto idx = static_cast<std::size_t>(Tamsel::startFriendIdx);
    if (idx >= Tamsel::friendRecom_ar.size() || !Tamsel::friendRecom_ar[idx]) return "";
    return std::to_string(Tamsel::friendRecom_ar[idx]->uIdx);
}

std::string joinItems(const std::vector<std::uint32_t>& items) {
    std::string s;
    for (std::uint32_t id : items) s += (s.empty() ? "" : "|") + std::to_string(id);
    return s;
}

}  // namespace

StudyData::StudyData(Valley& v) : valley(v) {}

StudyData::~StudyData() { end(); }

SendPost::Fields StudyData::requestFields() const {
    return {{"uIdx", std::to_string(Tamsel::uIdx)},
            {"level", std::to_string(Valley::level)},
            {"unit", std::to_string(Valley::unit)},
            {"useItem", Valley::level == 0 ? std::string() : joinItems(Valley::useItem_ar)},
            {"friendUidx", companionField()},
            {"uid", Tamsel::uid}};
}

void StudyData::loadData() {
    if (ended_ || sendPost_) return;
    // The run spends the leader's snack and raises the leader: without one it cannot start.
    if (!Tamsel::genie_info || !Tamsel::genie_info->getBossGenie()) return fail(FAULTY_REPLY);
    sendPost_ = std::make_shared<SendPost>(requestFields(),
                                           Valley::level == 0 ? Valley::VALLEY_PRACTICESTART : Valley::VALLEY_START);
    sendPost_->addEventListener(SendPostEvent::SAVE_END, this, &StudyData::onSaveEnd);
    sendPost_->addEventListener(SendPostEvent::SAVE_ERROR, this, &StudyData::onSaveError);
    sendPost_->sendPost();
}

void StudyData::dropPost() {
    if (!sendPost_) return;
    sendPost_->end();
    platform::Runtime::current().release(std::move(sendPost_));
}

void StudyData::fail(const std::string& text) {
    if (valley.valley_mc && !text.empty()) com::tavrin::Toast::makeText(*valley.valley_mc, text);
    dispatchEvent(platform::Event(SendPostEvent::SAVE_ERROR));
}

void StudyData::onSaveError(platform::Event&) {
    dropPost();
    fail(TRANSPORT_ERROR);
}

void StudyData::onSaveEnd(platform::Event&) {
    if (!sendPost_) return;
    // The reply lives in the request object: the request ends when this handler is done.
    auto post = sendPost_;
    struct EndAfter {
        StudyData* self;
        ~EndAfter() { self->dropPost(); }
    } endAfter{this};
    const XmlNode root = post->getXML();
    if (root.child("RS").text() == "false") return fail(root.child("MSG").text());
    const auto reply = readStartReply(root, Tamsel::uIdx);
    if (!reply) return fail(FAULTY_REPLY);

    word_ar = reply->words;
    mean_ar = reply->means;
    sndStr_ar = reply->sounds;
    snd_ar.clear();
    for (std::size_t i = 0; i < word_ar.size(); ++i) snd_ar.push_back(std::make_shared<platform::Sound>());

    // A charge below 0 moves nothing.
    if (reply->useCoin > 0) Tamsel::setCoin(-static_cast<std::int32_t>(held(reply->useCoin, 0, 9999999)));
    auto& items = *Tamsel::item_info;
    if (Valley::level > 0) {
        const std::uint32_t snack = Genie_info::getLikeSnack(Tamsel::genie_info->getBossCharID());
        const std::int32_t owned = items.getItem(snack)->itemNum();
        items.useItem(snack, std::min(owned, static_cast<std::int32_t>(rules::kValleySnackCost)));
    }
    for (std::uint32_t id : Valley::useItem_ar) {
        if (id < 16 && items.getItem(id)->itemNum() > 0) items.useItem(id, 1);
    }
    Valley::useItem_ar = reply->items;
    valley.successRewardKind_ar = reply->successKind;
    valley.successRewardNum_ar = reply->successNum;
    valley.failRewardKind_ar = reply->failKind;
    valley.failRewardNum_ar = reply->failNum;

    loader_ = std::make_shared<LoadSaveFile>();
    loader_->addEventListener(LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
    loader_->init(sndStr_ar, Tamsel::startUnit, "./");
    loader_->start();
}

void StudyData::onSounds(platform::Event&) {
    if (!loader_) return;
    loader_->removeEventListener(LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
    snd_ar = loader_->takeSounds();
    platform::Runtime::current().release(std::move(loader_));
    valley.tamsel.bgmStop();
    dispatchEvent(LoadingEvent(LoadingEvent::GAME_START));
}

void StudyData::end() {
    ended_ = true;
    dropPost();
    if (loader_) {
        loader_->removeEventListener(LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
        loader_.reset();
    }
}

}  // namespace kingOfvalley
