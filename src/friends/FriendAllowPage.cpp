/*
 * Shows the friend requests held in Tamsel::friend_info and sends the user's answer to each.
 * drawPage() rebuilds the rows from that list; a press is remembered in list_ by key, and a
 * release that matches it leads through answer() to the server and back into onAnswer(), which
 * changes the list and redraws. Rows refer to requests by index, so the rows must be redrawn
 * whenever the list changes. enabled_ gates the presses, releases and the refresh button.
 */
#include "FriendAllowPage.h"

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
constexpr const char* ALLOW = "btn_allow";
constexpr const char* REJECT = "btn_delete";

std::string keyOf(const std::string& button, std::uint32_t uIdx) {
    // Button and person together identify a press: for uIdx 42 the keys are "allow42" and
    // "delete42", so pressing one button and releasing on the other does not match.
    return (button == ALLOW ? "allow" : "delete") + std::to_string(uIdx);
}
}  // namespace

FriendAllowPage::FriendAllowPage(Tamsel& t) : FriendPageBase(t, "$m_friendAllowPage", "friendAllow_page", TITLE_FRAME) {
    makeList();
    pageButton("btn_refresh", this, &FriendAllowPage::btnRefresh);
}

FriendAllowPage::~FriendAllowPage() = default;

void FriendAllowPage::drawPage() {
    // A press remembered from the old rows must not be matched by a release on the new ones.
    list_->clearPress();
    const auto& requests = Tamsel::friend_info->allowFriend_ar;
    hub::setText(page_mc, "allowNum_txt", std::to_string(requests.size()));
    list_->clear();
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto row = assets.makeClip("$m_friendallowRow");
        row->setName(friends::rowName(i));
        friends::drawPerson(row, *requests[i]);
        for (const char* b : {ALLOW, REJECT}) {
            rowButton(hub::clipAt(row, b), this, &FriendAllowPage::rowDown, &FriendAllowPage::rowOut,
                      &FriendAllowPage::rowUp);
        }
        // Rows are placed by index at a fixed pitch: 0, 250, 500 and so on.
        list_->add(row, ROW_HEIGHT * static_cast<double>(i));
    }
    list_->layout();
    enabled_ = true;
}

void FriendAllowPage::btnRefresh(Event&) {
    if (enabled_) loadFriendData();
}

void FriendAllowPage::onFriendData(bool) { drawPage(); }

void FriendAllowPage::rowDown(Event& e) {
    const auto r = friends::rowIndex(e);
    auto* b = friends::buttonOf(e);
    const auto& requests = Tamsel::friend_info->allowFriend_ar;
    // The index comes from the clip, so it is checked against the list as it is now before being
    // used.
    if (!enabled_ || !r || !b || *r >= requests.size()) return;
    b->gotoAndStop(2);
    Tamsel::playTapSnd();
    list_->press(keyOf(b->name(), requests[*r]->uIdx));
}

void FriendAllowPage::rowOut(Event& e) {
    if (auto* b = friends::buttonOf(e)) b->gotoAndStop(1);
}

void FriendAllowPage::rowUp(Event& e) {
    // Done before the checks, so the button returns to its normal frame even when the release is
    // then ignored.
    rowOut(e);
    const auto r = friends::rowIndex(e);
    auto* b = friends::buttonOf(e);
    const auto& requests = Tamsel::friend_info->allowFriend_ar;
    if (!enabled_ || !r || !b || *r >= requests.size()) return;
    const std::uint32_t uIdx = requests[*r]->uIdx;
    if (!list_->accepts(keyOf(b->name(), uIdx))) return;
    answer(static_cast<std::int32_t>(uIdx), b->name() == ALLOW);
}

void FriendAllowPage::answer(std::int32_t uIdx, bool allow) {
    sendFriend_uIdx = uIdx;
    send({{"f_uIdx", std::to_string(uIdx)}, {"isAllow", allow ? "1" : "0"}}, Tamsel::FRIENDALLOW_URL,
         [this, uIdx](const platform::XmlNode& reply) { onAnswer(reply, uIdx); });
}

void FriendAllowPage::onAnswer(const platform::XmlNode& reply, std::int32_t uIdx) {
    if (!friends::acceptedOrSay(kit_, reply)) {
        // The list is unchanged after a refusal, so the drawn rows still fit and only input has to
        // be opened again.
        enabled_ = true;
        return;
    }
    // The reply's KIND decides, not the button pressed: 1 takes the person as a friend, any other
    // value removes the request.
    if (LoginReplyModels::toUint(reply.child("KIND")) == 1)
        Tamsel::friend_info->allowFriend(uIdx);
    else
        Tamsel::friend_info->allowFriend_delete(uIdx);
    // Brings rows and indexes back in step with the shortened list and sets enabled_ again.
    drawPage();
}
