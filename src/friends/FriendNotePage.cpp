/*
 * Lists the received notes and handles two taps on them: claiming a present, and replying, which
 * leaves for the send page. A claim runs from rowUp through getItem and onClaim to showPresent,
 * and the page stays locked until the popup is closed or a step on the way fails. drawPage
 * rebuilds the rows from Friend_info's note_ar and unlocks, so most paths end in it. Notes are
 * tracked by seq across the request, because the store can change while it is out.
 */
#include "FriendNotePage.h"

#include "FriendReplies.h"
#include "FriendRow.h"
#include "FriendRowButtons.h"
#include "FriendRules.h"
#include "FriendText.h"
#include "account/Friend_info.h"
#include "account/Item_info.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"

using platform::Event;
namespace ev = platform::events;

namespace {
constexpr int TITLE_FRAME = 7;
constexpr double ROW_HEIGHT = 470;
constexpr const char* CLAIM = "btn_getItem";
constexpr const char* REPLY = "btn_goNote";
constexpr const char* SNACK_POPUP = "1300";
constexpr const char* ITEM_POPUP = "1310";
// Where the present's picture sits in each popup, and at what size.
constexpr double SNACK_CX = 318, SNACK_CY = 428, SNACK_SCALE = 0.8;
constexpr double ITEM_CX = 479, ITEM_CY = 581, ITEM_SCALE = 0.65;

// The key names the button as well as the note: for seq 57 it is "getitem57" or "gonote57", so a
// press on one button released on the other does nothing.
std::string keyOf(const std::string& button, std::int32_t seq) {
    return (button == CLAIM ? "getitem" : "gonote") + std::to_string(seq);
}

// Both values must be above 0; an item without a count is treated as no present and hides the
// claim button.
bool hasPresent(const Note& n) { return n.itemID > 0 && n.itemNum > 0; }
bool isSnack(const Note& n) { return Item_info::getItemKind(static_cast<std::uint32_t>(n.itemID)) == 1; }
}  // namespace

FriendNotePage::FriendNotePage(Tamsel& t) : FriendPageBase(t, "$m_friendNotePage", "friendNote_page", TITLE_FRAME) {
    makeList();
    pageButton("btn_refresh", this, &FriendNotePage::btnRefresh);
}

FriendNotePage::~FriendNotePage() = default;

std::uint32_t FriendNotePage::backPage() const { return Tamsel::FRIEND_PAGE; }

void FriendNotePage::drawPage() {
    // Rows are about to be replaced, so a press on an old one must not be completed on a new one.
    list_->clearPress();
    const auto& notes = Tamsel::friend_info->note_ar;
    hub::setText(page_mc, "noteNum_txt", "(" + std::to_string(notes.size()) + ")");
    list_->clear();
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& n = *notes[i];
        auto row = assets.makeClip("$m_friendnoteRow");
        row->setName(friends::rowName(i));
        // Negative values become 0 before the cast; -1 would otherwise turn into 4294967295.
        friends::showGenie(row, static_cast<std::uint32_t>(std::max(n.f_genieID, 0)),
                           static_cast<std::uint32_t>(std::max(n.f_genieFace, 0)));
        auto info = hub::clipAt(row, "_mc");
        hub::setText(info, "wDate_txt", n.wDate);
        hub::setText(row, "note_txt", n.content);
        // Looked up on each draw, so the row follows the friend list as it is now; the result is
        // null once the sender is no friend.
        const auto sender = Tamsel::friend_info->getFriend(n.f_uIdx);
        if (sender) {
            hub::setText(info, "nickname_txt", sender->nickName);
            hub::setText(info, "studyLevel_txt", friends::studyLevelName(sender->studyLevel));
            hub::setText(info, "genieLevel_txt", std::to_string(sender->genie.level));
        }
        friends::showHero(info, sender ? sender->heroNum : 0);
        auto reply = hub::clipAt(row, REPLY);
        if (reply) {
            reply->setVisible(sender != nullptr);
            reply->gotoAndStop(1);
            if (sender)
                rowButton(reply, this, &FriendNotePage::rowDown, &FriendNotePage::replyOut, &FriendNotePage::rowUp);
        }
        if (auto claim = hub::clipAt(row, CLAIM)) {
            claim->setVisible(hasPresent(n));
            if (hasPresent(n)) {
                const bool snack = isSnack(n);
                // Two choices pick one of four frames: an unclaimed item shows 1 and a claimed
                // snack shows 4.
                claim->gotoAndStop(n.isGet == 1 ? (snack ? SNACK_TAKEN : ITEM_TAKEN)
                                                : (snack ? SNACK_OPEN : ITEM_OPEN));
                // A present already taken stays visible but gets no handlers, so it cannot be
                // claimed again from here.
                if (n.isGet != 1) rowButton(claim, this, &FriendNotePage::rowDown, &FriendNotePage::rowUp);
            }
        }
        list_->add(row, ROW_HEIGHT * static_cast<double>(i));
    }
    // This is the unlock that the claim and refresh paths rely on.
    enabled_ = true;
    list_->layout();
}

void FriendNotePage::btnRefresh(Event&) {
    if (enabled_) loadFriendData();
}

void FriendNotePage::rowDown(Event& e) {
    const auto r = friends::rowIndex(e);
    auto* b = friends::buttonOf(e);
    const auto& notes = Tamsel::friend_info->note_ar;
    if (!enabled_ || !r || !b || *r >= notes.size()) return;
    Tamsel::playTapSnd();
    // The claim button shows no pressed frame.
    if (b->name() == REPLY) b->gotoAndStop(2);
    // The note's seq goes into the key and not its row, so the release is matched to the note
    // itself.
    list_->press(keyOf(b->name(), notes[*r]->seq));
}

void FriendNotePage::replyOut(Event& e) {
    if (auto* b = friends::buttonOf(e)) b->gotoAndStop(1);
}

void FriendNotePage::rowUp(Event& e) {
    auto* b = friends::buttonOf(e);
    if (!b) return;
    const std::string button = b->name();
    // Done before the checks, so the reply button does not stay pressed when the release is turned
    // down.
    if (button == REPLY) b->gotoAndStop(1);
    const auto r = friends::rowIndex(e);
    const auto& notes = Tamsel::friend_info->note_ar;
    if (!enabled_ || !r || *r >= notes.size()) return;
    const Note& n = *notes[*r];
    if (!list_->accepts(keyOf(button, n.seq))) return;
    // Locked before either action starts, so a second tap cannot send another claim or leave
    // twice.
    enabled_ = false;
    // Stored before leave(), because handOver() passes it to the send page as the friend to write
    // to.
    sendFriend_uIdx = n.f_uIdx;
    if (button == CLAIM)
        getItem(n);
    else
        leave(Tamsel::FRIEND_SEND_PAGE);
}

void FriendNotePage::getItem(const Note& note) {
    sendNote_seq = note.seq;
    // A local copy for the reply handler, which runs later and must not depend on the note
    // reference still being valid.
    const std::int32_t seq = note.seq;
    send({{"f_uIdx", std::to_string(note.f_uIdx)}, {"seq", std::to_string(seq)}}, Tamsel::FRIENDNOTEREAD_URL,
         [this, seq](const platform::XmlNode& reply) { onClaim(reply, seq); });
}

void FriendNotePage::onClaim(const platform::XmlNode& reply, std::int32_t seq) {
    // A refused claim unlocks without a redraw, as nothing in the inbox has changed.
    if (!friends::acceptedOrSay(kit_, reply)) {
        enabled_ = true;
        return;
    }
    // The note as it stands now: one gone from the store (a refresh meanwhile) credits nothing.
    std::shared_ptr<Note> note;
    for (const auto& n : Tamsel::friend_info->note_ar)
        if (n && n->seq == seq) note = n;
    // Empty when the note is gone or creditPresent gives nothing; the page is then redrawn and
    // unlocked without a popup.
    const auto claim = note ? friends::creditPresent(*note) : std::nullopt;
    if (!claim) {
        drawPage();
        return;
    }
    // No unlock here: the inbox stays locked behind the popup until removePopup redraws it.
    showPresent(static_cast<std::uint32_t>(note->itemID), claim->snack, claim->popupText);
}

void FriendNotePage::showPresent(std::uint32_t itemID, bool snack, const std::string& text) {
    popupID_ = snack ? SNACK_POPUP : ITEM_POPUP;
    // -1 stands for no popup, both when there is no manager and when creation is refused, so one
    // test below covers the two.
    const std::int32_t index = tamsel.popupManage ? tamsel.popupManage->createPopup(1, popupID_, tamsel) : -1;
    popup_ = index >= 0 ? tamsel.popupManage->getPopup(index) : nullptr;
    if (!popup_) {
        // Refused by the popup flags: the claim still shows, and the inbox is usable again.
        popupID_.clear();
        drawPage();
        return;
    }
    popup_->drawPopup();
    auto content = popup_->popup_mc;
    if (!content) {
        drawPage();
        return;
    }
    hub::setText(content, "name_txt", Item_info::getItemName(itemID));
    // Only the item popup gets this text; the snack popup shows the name and the picture.
    if (!snack) hub::setText(content, "popupStr_txt", text);
    if (auto picture = Item_info::getItemMc(itemID)) {
        picture->setName("item_mc");
        picture->setScaleX(snack ? SNACK_SCALE : ITEM_SCALE);
        picture->setScaleY(snack ? SNACK_SCALE : ITEM_SCALE);
        // The picture lies on top of the popup's art, so it must not catch clicks meant for what
        // is under it.
        picture->setMouseEnabled(false);
        content->addChild(picture);
        // Comes after the scaling, so that the picture is centred at its final size.
        hub::centreOn(*picture, snack ? SNACK_CX : ITEM_CX, snack ? SNACK_CY : ITEM_CY);
    }
    kit_.listen(hub::clipAt(content, "btn_close"), ev::CLICK, this, &FriendNotePage::removePopup);
}

void FriendNotePage::removePopup(Event&) {
    // An empty popupID_ means the popup is already closed, so a second click does nothing.
    if (popupID_.empty()) return;
    Tamsel::playTapSnd();
    // The listener comes off while the button can still be reached through popup_, before the
    // manager deletes the popup.
    if (popup_ && popup_->popup_mc)
        kit_.unlisten(hub::clipAt(popup_->popup_mc, "btn_close"), ev::CLICK, this, &FriendNotePage::removePopup);
    if (tamsel.popupManage) tamsel.popupManage->deletePopup(popupID_);
    popupID_.clear();
    popup_.reset();
    // Redraws from the store and ends the lock that began with the tap on the claim button.
    drawPage();
}

// Only the send page receives a friend; for any other page the hand-over keeps its default values.
HandOver FriendNotePage::handOver(std::uint32_t nextPage) const {
    HandOver h;
    if (nextPage == Tamsel::FRIEND_SEND_PAGE) h.first = sendFriend_uIdx;
    return h;
}

// Closes a popup still open when the page goes away. Unlike removePopup it does not redraw,
// because the page itself is ending.
void FriendNotePage::end() {
    if (!popupID_.empty() && tamsel.popupManage) tamsel.popupManage->deletePopup(popupID_);
    popupID_.clear();
    popup_.reset();
    FriendPageBase::end();
}
