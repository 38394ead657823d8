/*
 * Draws the friends with a block toggle each and turns a tap into a server request whose answer
 * updates the model first and the toggle second. A press stores a key in the list, the release
 * checks it, saveBan sends the wanted state and onBan applies what came back. Handlers find their
 * friend by the row's position in Tamsel::friend_ar, so that order has to stay as it was when
 * drawPage built the rows.
 */
#include "FriendBanPage.h"

#include "FriendReplies.h"
#include "FriendRow.h"
#include "FriendRowButtons.h"
#include "FriendText.h"
#include "account/Friend_info.h"
#include "account/LoginReplyModels.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"

using platform::Event;
namespace ev = platform::events;

namespace {
constexpr int TITLE_FRAME = 7;
constexpr double ROW_HEIGHT = 250;

// Keyed by the friend's uIdx: a press on friend 42 stores "ban42", and a release over another
// friend's toggle does not match it.
std::string banKey(std::uint32_t uIdx) { return "ban" + std::to_string(uIdx); }
// A uIdx the model does not know counts as not blocked, so a tap on it would ask for a block.
bool blocked(std::int32_t uIdx) {
    const auto f = Tamsel::friend_info->getFriend(uIdx);
    return f && f->isBan;
}
}  // namespace

FriendBanPage::FriendBanPage(Tamsel& t) : FriendPageBase(t, "$m_friendBanPage", "friendBan_page", TITLE_FRAME) {
    makeList();
}

FriendBanPage::~FriendBanPage() = default;

// Expects an empty list: rows are added without clearing first, so a second call would put a
// duplicate set over the first.
void FriendBanPage::drawPage() {
    hub::setText(page_mc, "friendNum_txt", "(" + std::to_string(Tamsel::friend_ar.size()) + ")");
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < Tamsel::friend_ar.size(); ++i) {
        const Friend& f = *Tamsel::friend_ar[i];
        auto row = assets.makeClip("$m_friendbanRow");
        row->setName(friends::rowName(i));
        friends::drawPerson(row, f);
        auto toggle = hub::clipAt(row, "btn_ban");
        friends::showFrame(toggle, f.isBan ? BLOCKED : OPEN);
        rowButton(toggle, this, &FriendBanPage::banDown, &FriendBanPage::banOut, &FriendBanPage::banUp);
        list_->add(row, ROW_HEIGHT * static_cast<double>(i));
    }
    list_->layout();
    enabled_ = true;
}

namespace {
// The friend of a toggle's row; the rows follow Tamsel::friend_ar one to one.
const Friend* friendOf(Event& e) {
    const auto r = friends::rowIndex(e);
    if (!r || *r >= Tamsel::friend_ar.size()) return nullptr;
    return Tamsel::friend_ar[*r].get();
}
}  // namespace

void FriendBanPage::banDown(Event& e) {
    const Friend* f = friendOf(e);
    auto* b = friends::buttonOf(e);
    if (!enabled_ || !f || !b) return;
    list_->press(banKey(f->uIdx));
    b->gotoAndStop(f->isBan ? BLOCKED_DOWN : OPEN_DOWN);
    Tamsel::playTapSnd();
}

// The resting frame comes from the model and not from the frame shown, and it is restored even
// while the page is locked.
void FriendBanPage::banOut(Event& e) {
    const Friend* f = friendOf(e);
    if (auto* b = friends::buttonOf(e); b && f) b->gotoAndStop(f->isBan ? BLOCKED : OPEN);
}

void FriendBanPage::banUp(Event& e) {
    // The toggle leaves its pressed frame before the checks, so a release that is turned down
    // cannot leave it looking pressed.
    banOut(e);
    const Friend* f = friendOf(e);
    if (!enabled_ || !f || !list_->accepts(banKey(f->uIdx))) return;
    const auto uIdx = static_cast<std::int32_t>(f->uIdx);
    sendFriend_uIdx = uIdx;
    saveBan(uIdx, !blocked(uIdx));
}

void FriendBanPage::saveBan(std::int32_t uIdx, bool block) {
    send({{"f_uIdx", std::to_string(uIdx)}, {"isBan", block ? "1" : "0"}}, Tamsel::FRIENDBAN_URL,
         [this, uIdx](const platform::XmlNode& reply) { onBan(reply, uIdx); });
}

// The toggle is looked up again when the reply arrives, from the friend's uIdx, so no clip has to
// be kept while the request is out. The result is null when the friend is no longer in the list.
std::shared_ptr<platform::MovieClip> FriendBanPage::toggleOf(std::int32_t uIdx) const {
    for (std::size_t i = 0; i < Tamsel::friend_ar.size(); ++i)
        if (Tamsel::friend_ar[i] && static_cast<std::int64_t>(Tamsel::friend_ar[i]->uIdx) == uIdx)
            return hub::clipAt(list_->content().get(), friends::rowName(i) + ".btn_ban");
    return nullptr;
}

void FriendBanPage::onBan(const platform::XmlNode& reply, std::int32_t uIdx) {
    if (friends::acceptedOrSay(kit_, reply)) {
        if (LoginReplyModels::toUint(reply.child("KIND")) == 1) {
            Tamsel::friend_info->banFriend(uIdx);
            Tamsel::friend_info->deleteNote(uIdx);
            friends::showFrame(toggleOf(uIdx), BLOCKED);
        } else {
            Tamsel::friend_info->unBanFriend(uIdx);
            friends::showFrame(toggleOf(uIdx), OPEN);
        }
        kit_.box(reply.child("MSG").text());
    }
    // Reached after a refusal too, so the toggles work again whatever the answer was.
    enabled_ = true;
}
