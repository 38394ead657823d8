/*
 * Builds the companion popup in its constructor and takes it down through closeWindow(). The
 * constructor draws the window, asks boxMembers() which list entries get a box, fills those boxes
 * and wires the taps. The choice is not kept in the object but in Tamsel::startFriendIdx, so the
 * tap handlers and the later start request work from the same value. Close and play alone set it
 * to -1 before the window goes, while play together keeps it.
 */
#include "kingOfvalley/PopupFriendSelect.h"

#include <algorithm>
#include <numeric>

#include "account/Friend.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "com/tavrin/Toast.h"
#include "hub/HubUi.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace kingOfvalley {

namespace {
// The box looks: with or without the hero badge, chosen or not.
constexpr int BADGE_FRAME = 1;
constexpr int NO_BADGE_FRAME = 2;
// Added to either badge frame: 1 becomes 3 and 2 becomes 4 when the box is chosen.
constexpr int CHOSEN_OFFSET = 2;
constexpr int CLOSE_IDLE_FRAME = 1;
constexpr int CLOSE_READY_FRAME = 2;
constexpr int FRIENDS_CAPTION = 1;
constexpr int RECOMMENDED_CAPTION = 2;
// The genies stand with their feet on the holders' anchors.
constexpr double BOX_GENIE_SCALE = 0.5;
constexpr double LEADER_SCALE = 0.8;

// The y handed to placeGenie is the anchor's y less half the scaled height. With the anchor at 100
// and a clip 120 high at scale 0.5, the height is 60 and y is 70. The genie must be drawn first,
// as its clip gives the height; without an anchor the feet are taken to be at 0.
void standOn(const std::shared_ptr<platform::MovieClip>& holder, Genie& genie, double scale) {
    if (!holder) return;
    genie.drawGenie();
    if (!genie.genie_mc) return;
    const auto anchor = hub::clipAt(holder, "point_m");
    const double feetY = anchor ? anchor->y() : 0;
    const double height = genie.genie_mc->height() * scale;
    hub::placeGenie(genie.genie_mc, *holder, scale, 0, feetY - height / 2);
}
}  // namespace

const std::vector<std::shared_ptr<Friend>>& PopupFriendSelect::shownList() {
    return Tamsel::friend_ar.empty() ? Tamsel::friendRecom_ar : Tamsel::friend_ar;
}

// Returns indexes into `list`, not positions among the boxes. For friends with levels 3, 9, null,
// 9, 5, 1, 7 the null is dropped, six remain, and the sort and cut give 1, 3, 6, 4, 0. With five
// or fewer friends the list order stands.
std::vector<std::int32_t> PopupFriendSelect::boxMembers(const std::vector<std::shared_ptr<Friend>>& list,
                                                        bool friends) {
    std::vector<std::int32_t> idx(list.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Empty entries go before the sort, because its comparison reads the genie of both entries.
    idx.erase(std::remove_if(idx.begin(), idx.end(), [&](std::int32_t i) { return !list[std::size_t(i)]; }), idx.end());
    // More friends than boxes: the highest genie levels; recommended users keep their order.
    if (friends && idx.size() > BOXES) {
        std::stable_sort(idx.begin(), idx.end(), [&](std::int32_t a, std::int32_t b) {
            return list[std::size_t(a)]->genie.level > list[std::size_t(b)]->genie.level;
        });
    }
    if (idx.size() > BOXES) idx.resize(BOXES);
    return idx;
}

PopupFriendSelect::PopupFriendSelect(Tamsel& tamsel) : tamsel_(tamsel), kit_(tamsel) {
    // Cleared before the early returns, so a popup that fails to open leaves no choice from an
    // earlier one.
    Tamsel::startFriendIdx = -1;
    if (!tamsel.popupManage) return;
    const std::int32_t index = tamsel.popupManage->createPopup(1, POPUP_ID, tamsel);
    popup_ = tamsel.popupManage->getPopup(index);
    if (!popup_) return;  // the popup flags hide it: the tap leads nowhere
    popup_->drawPopup();
    content_ = popup_->popup_mc;
    if (!content_) return;

    const bool friends = !Tamsel::friend_ar.empty();
    const auto& list = shownList();
    if (auto info = hub::clipAt(content_, "info_str"))
        info->gotoAndStop(friends ? FRIENDS_CAPTION : RECOMMENDED_CAPTION);
    fIdx_ar_ = boxMembers(list, friends);
    for (std::uint32_t b = 0; b < BOXES; ++b) {
        auto clip = hub::clipAt(content_, "friend_" + std::to_string(b));
        if (!clip) continue;
        // Boxes beyond the members found are hidden and get neither an entry in boxes_ nor a tap
        // listener.
        if (b >= fIdx_ar_.size()) {
            clip->setVisible(false);
            continue;
        }
        Box box{clip, fIdx_ar_[b], false};
        clip->setVisible(true);
        fillBox(box, *list[std::size_t(box.member)]);
        // Stored after fillBox(), since the vector takes a copy and showChosen() later needs the
        // badge flag that fillBox() sets.
        boxes_.push_back(box);
        kit_.listen(clip, ev::CLICK, this, &PopupFriendSelect::onBox);
    }
    if (Tamsel::genie_info) {
        if (auto leader = Tamsel::genie_info->getBossGenie())
            standOn(hub::clipAt(content_, "genie"), *leader, LEADER_SCALE);
    }
    if (auto close = hub::clipAt(content_, "btn_close")) close->gotoAndStop(CLOSE_READY_FRAME);
    kit_.listen(hub::clipAt(content_, "btn_close"), ev::CLICK, this, &PopupFriendSelect::onClose);
    kit_.listen(hub::clipAt(content_, "btn_alone"), ev::CLICK, this, &PopupFriendSelect::onAlone);
    kit_.listen(hub::clipAt(content_, "btn_together"), ev::CLICK, this, &PopupFriendSelect::onTogether);
}

PopupFriendSelect::~PopupFriendSelect() { end(); }

// Records in the box whether the member has a hero badge and picks the unchosen frame from it
// before filling in the children. The hero mark's frame is the hero number, held at
// MOST_HERO_FRAME: 15 shows frame 12.
void PopupFriendSelect::fillBox(Box& box, const Friend& member) {
    box.badge = member.heroNum >= 1;
    box.clip->gotoAndStop(box.badge ? BADGE_FRAME : NO_BADGE_FRAME);
    if (box.badge) {
        if (auto mark = hub::clipAt(box.clip, "heroMark_m"))
            mark->gotoAndStop(static_cast<int>(std::min(member.heroNum, MOST_HERO_FRAME)));
    }
    hub::setText(box.clip, "nickname", member.nickName);
    if (auto level = hub::clipAt(box.clip, "study_level")) level->gotoAndStop(static_cast<int>(member.studyLevel));
    hub::setText(box.clip, "num_txt", std::to_string(member.genie.level));
    // The box's own copy: the member's genie keeps no picture of this popup.
    Genie picture = member.genie;
    standOn(hub::clipAt(box.clip, "genie_m"), picture, BOX_GENIE_SCALE);
}

// Combines the badge and the choice into one frame, then writes the nickname again so that it
// applies to the frame now shown. The index is checked once more because the list is shared and
// may have changed since the box was filled.
void PopupFriendSelect::showChosen(const Box& box, bool chosen) {
    box.clip->gotoAndStop((box.badge ? BADGE_FRAME : NO_BADGE_FRAME) + (chosen ? CHOSEN_OFFSET : 0));
    const auto& list = shownList();
    if (box.member >= 0 && std::size_t(box.member) < list.size() && list[std::size_t(box.member)])
        hub::setText(box.clip, "nickname", list[std::size_t(box.member)]->nickName);
}

void PopupFriendSelect::onBox(platform::Event& e) {
    if (!isButtonEnabled_) return;
    auto it =
        std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.clip.get() == e.currentTarget(); });
    if (it == boxes_.end()) return;
    Tamsel::playChoiceSnd();
    if (it->member == Tamsel::startFriendIdx) {
        Tamsel::startFriendIdx = -1;
        showChosen(*it, false);
        return;
    }
    // The old choice must be redrawn before startFriendIdx is overwritten, as that index is the
    // sole record of which box was chosen. With -1 stored, no box matches.
    for (const Box& b : boxes_)
        if (b.member == Tamsel::startFriendIdx) showChosen(b, false);
    showChosen(*it, true);
    Tamsel::startFriendIdx = it->member;
}

void PopupFriendSelect::onAlone(platform::Event&) {
    if (!isButtonEnabled_) return;
    Tamsel::playTapSnd();
    Tamsel::startFriendIdx = -1;
    leave();
}

void PopupFriendSelect::onTogether(platform::Event&) {
    if (!isButtonEnabled_) return;
    Tamsel::playTapSnd();
    // Without a choice the popup stays open and its buttons stay enabled, so the member can still
    // pick a box.
    if (Tamsel::startFriendIdx < 0) {
        if (content_) com::tavrin::Toast::makeText(*content_, CHOOSE_TEXT);
        return;
    }
    leave();
}

void PopupFriendSelect::onClose(platform::Event&) {
    Tamsel::playTapSnd();
    Tamsel::startFriendIdx = -1;
    if (auto close = hub::clipAt(content_, "btn_close")) close->gotoAndStop(CLOSE_IDLE_FRAME);
    closeWindow();
}

// On to the valley's study-pack check, which ends the chooser and this popup with it.
void PopupFriendSelect::leave() {
    // The order matters: closing first empties popup_, so an end() that follows the page change
    // finds no open window and does not reset the companion just chosen.
    isButtonEnabled_ = false;
    closeWindow();
    tamsel_.go(Tamsel::VALLEY_FILECHECK);
}

// popup_ doubles as the open flag, which makes a second call, such as the destructor's after a
// close, do nothing. startFriendIdx is left alone here; callers settle it beforehand.
void PopupFriendSelect::closeWindow() {
    if (!popup_) return;
    popup_.reset();
    content_.reset();
    boxes_.clear();
    kit_.end();
    if (tamsel_.popupManage) tamsel_.popupManage->deletePopup(POPUP_ID);
}

void PopupFriendSelect::end() {
    if (popup_) Tamsel::startFriendIdx = -1;
    closeWindow();
}

}  // namespace kingOfvalley
