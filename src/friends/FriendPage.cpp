/*
 * Shows the member's friends as list rows and leads from there to the other friend pages.
 * loadFriendData either draws at once from the models or starts the base class's load, which
 * returns through onFriendData; both ways end in drawPage, which rebuilds the rows and sets
 * enabled_. The row handlers go from a row's number through rows_ to an index into
 * Tamsel::friend_ar, so rows_ must match what was last drawn. A tap that leaves stores its
 * argument first, and handOver passes it to the next page.
 */
#include "FriendPage.h"

#include "FriendRow.h"
#include "FriendRowButtons.h"
#include "FriendText.h"
#include "account/Friend_info.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/PopupGuide.h"
#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;

namespace {
constexpr int TITLE_FRAME = 6;
constexpr double ROW_HEIGHT = 250;
// More friends than this, blocked ones included, and the recommendations button goes.
constexpr std::size_t MAX_FRIENDS_FOR_RECOMMENDATIONS = 4;
// Frames of a row's btn_goNote, chosen by Friend_info::isTodayPresent.
constexpr int NOTE_PLAIN = 1, NOTE_PRESENT = 2;
// Frames of the _mc inside btn_goNote: down on the press, up again on out or release.
constexpr int FACE_UP = 1, FACE_DOWN = 2;
constexpr std::uint32_t GUIDE_FRIENDS = 4;

// The key that ties a release to its press. It comes from the friend's uIdx, not from the row:
// uIdx 42 gives "n42".
std::string noteKey(std::uint32_t uIdx) { return "n" + std::to_string(uIdx); }
}  // namespace

FriendPage::FriendPage(Tamsel& t) : FriendPageBase(t, "$m_friendPage", "friend_page", TITLE_FRAME) {
    // Needed before the first drawPage, which uses list_ without a null check.
    makeList();
    pageButton("btn_refresh", this, &FriendPage::btnRefresh);
    pageButton("btn_note", this, &FriendPage::btnNote);
    pageButton("btn_allowFriend", this, &FriendPage::btnAllowFriend);
    pageButton("btn_friendList", this, &FriendPage::btnFriendList);
    pageButton("btn_searchFriend", this, &FriendPage::btnSearchFriend);
    pageButton("btn_goSearchFriend", this, &FriendPage::btnGoSearchFriend);
    pageButton("btn_guideFriend", this, &FriendPage::btnGuide);
    // Each frame of the counters holds its own field: the text follows every change of frame
    // (these listeners come after the pressed look's).
    for (const char* b : {"btn_note", "btn_allowFriend"})
        for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_UP, ev::MOUSE_OUT, ev::RELEASE_OUTSIDE})
            kit_.listen(child(b), type, [this](Event&) { drawBtnText(); });
}

FriendPage::~FriendPage() = default;

// Fixed, where the base class takes Tamsel::before_page, so back leads to the main page whichever
// page opened the hub.
std::uint32_t FriendPage::backPage() const { return Tamsel::MAIN_PAGE; }

void FriendPage::loadFriendData(const std::string& kind) {
    // isLoading is set after a successful load, so here it means "loaded", not "in progress".
    // "start" then draws at once, while "refresh" goes on to a new load.
    if (Tamsel::friend_info->isLoading && kind != "refresh") {
        drawPage();
        return;
    }
    // Mask and rows stay hidden during the load; drawPage shows them again, and it runs after a
    // failure too.
    if (auto mask = child("mask_mc")) mask->setVisible(false);
    if (list_) list_->content()->setVisible(false);
    FriendPageBase::loadFriendData();
}

void FriendPage::onFriendData(bool ok) {
    // A failure leaves the flag as it was: after a failed first load the next "start" loads again.
    if (ok) Tamsel::friend_info->isLoading = true;
    // A failed load shows what the models hold (nothing before the first load).
    drawPage();
}

void FriendPage::drawPage() {
    if (auto mask = child("mask_mc")) mask->setVisible(true);
    list_->content()->setVisible(true);
    // Null and blocked entries are left out, so places shift: with entry 1 of three blocked, rows_
    // is {0, 2} and row 1 stands for friend_ar[2].
    rows_.clear();
    for (std::size_t i = 0; i < Tamsel::friend_ar.size(); ++i)
        if (Tamsel::friend_ar[i] && !Tamsel::friend_ar[i]->isBan) rows_.push_back(i);
    drawBtnText();
    list_->clearPress();
    if (Tamsel::friend_ar.size() > MAX_FRIENDS_FOR_RECOMMENDATIONS)
        if (auto b = child("btn_searchFriend")) b->setVisible(false);

    list_->clear();
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Friend& f = *Tamsel::friend_ar[rows_[r]];
        auto row = assets.makeClip("$m_friendRow");
        // The name carries the place in rows_, not the index in friend_ar; rowIndex reads it back
        // on a tap.
        row->setName(friends::rowName(r));
        friends::drawPerson(row, f);
        if (auto note = hub::clipAt(row, "btn_goNote")) {
            note->gotoAndStop(Tamsel::friend_info->isTodayPresent(static_cast<std::int32_t>(f.uIdx)) ? NOTE_PRESENT
                                                                                                     : NOTE_PLAIN);
            friends::showFrame(hub::clipAt(note, "_mc"), FACE_UP);
            note->setName("btn_goNote");
            // The listeners sit on the button itself, whose parent is the row that rowIndex looks
            // for.
            kit_.listen(note, ev::MOUSE_DOWN, this, &FriendPage::rowNoteDown);
            kit_.listen(note, ev::MOUSE_OUT, this, &FriendPage::rowNoteOut);
            kit_.listen(note, ev::CLICK, this, &FriendPage::rowNoteUp);
        }
        // Row 3, for example, lies at 3 * 250 = 750.
        list_->add(row, ROW_HEIGHT * static_cast<double>(r));
    }
    list_->layout();
    // Lifts the lock that loadFriendData set, once the rows and rows_ agree again.
    enabled_ = true;
}

void FriendPage::drawBtnText() {
    if (!Tamsel::friend_info) return;
    hub::setText(child("btn_note"), "txt", "쪽지/선물(" + std::to_string(Tamsel::friend_info->note_ar.size()) + ")");
    hub::setText(child("btn_allowFriend"), "txt",
                 "친구신청(" + std::to_string(Tamsel::friend_info->allowFriend_ar.size()) + ")");
}

// True means the tap is used up by the box, and the caller must return. The page stays enabled, as
// nothing has been left yet.
bool FriendPage::refusedSignedOut() {
    if (!Tamsel::isLogout) return false;
    kit_.box(friends::LOGIN_FIRST_TEXT);
    return true;
}

void FriendPage::btnRefresh(Event&) {
    if (!enabled_) return;
    loadFriendData("refresh");
}

void FriendPage::btnNote(Event&) {
    if (enabled_) leave(Tamsel::FRIEND_NOTE_PAGE);
}

void FriendPage::btnAllowFriend(Event&) {
    if (enabled_) leave(Tamsel::FRIEND_ALLOW_PAGE);
}

void FriendPage::btnFriendList(Event&) {
    if (!enabled_ || refusedSignedOut()) return;
    leave(Tamsel::FRIEND_BAN_PAGE);
}

void FriendPage::btnSearchFriend(Event&) {
    if (!enabled_ || refusedSignedOut()) return;
    // Set before leave(), since handOver reads it for the find page.
    searchFriend_kind = "recom";
    leave(Tamsel::FRIEND_FIND_PAGE);
}

void FriendPage::btnGoSearchFriend(Event&) {
    if (!enabled_ || refusedSignedOut()) return;
    // An empty kind opens the plain search, so an earlier "recom" must not remain.
    searchFriend_kind.clear();
    leave(Tamsel::FRIEND_FIND_PAGE);
}

void FriendPage::btnGuide(Event&) {
    if (!enabled_) return;
    // The running guide is ended before its pointer is replaced, so two are not up together.
    if (guide_) guide_->end();
    guide_ = std::make_shared<PopupGuide>(tamsel, GUIDE_FRIENDS);
}

void FriendPage::rowNoteDown(Event& e) {
    if (!enabled_) return;
    const auto r = friends::rowIndex(e);
    // The number comes from a clip's name, so it is checked against rows_ before use.
    if (!r || *r >= rows_.size()) return;
    Tamsel::playTapSnd();
    if (auto* note = friends::buttonOf(e)) friends::showFrame(hub::clipAt(note, "_mc"), FACE_DOWN);
    list_->press(noteKey(Tamsel::friend_ar[rows_[*r]]->uIdx));
}

// Does not look at enabled_: a page locked between press and release still gets its button face
// back.
void FriendPage::rowNoteOut(Event& e) {
    if (auto* note = friends::buttonOf(e)) friends::showFrame(hub::clipAt(note, "_mc"), FACE_UP);
}

void FriendPage::rowNoteUp(Event& e) {
    // Comes before the checks, so the face goes up even when the tap is not accepted.
    rowNoteOut(e);
    if (!enabled_) return;
    const auto r = friends::rowIndex(e);
    if (!r || *r >= rows_.size()) return;
    const Friend& f = *Tamsel::friend_ar[rows_[*r]];
    // The release counts only if the list accepts the key given to press() on the way down.
    if (!list_->accepts(noteKey(f.uIdx))) return;
    sendFriend_uIdx = static_cast<std::int32_t>(f.uIdx);
    leave(Tamsel::FRIEND_SEND_PAGE);
}

// The fields of HandOver keep their defaults for a target page that takes nothing from the hub.
HandOver FriendPage::handOver(std::uint32_t nextPage) const {
    HandOver h;
    if (nextPage == Tamsel::FRIEND_SEND_PAGE) h.first = sendFriend_uIdx;
    if (nextPage == Tamsel::FRIEND_FIND_PAGE) h.firstText = searchFriend_kind;
    return h;
}

void FriendPage::end() {
    // The guide is not given to kit_, so it is ended here before the base class closes the rest.
    if (guide_) guide_->end();
    guide_.reset();
    FriendPageBase::end();
}
