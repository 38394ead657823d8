/*
 * Shows recommended users or search results as rows, each with a button that sends a friend
 * request. showKind_ decides where drawPage takes the rows from: recommendations are copied in on
 * each draw, while search results stay in rows_ until the next successful search. enabled_ is the
 * lock for the input handlers, and drawPage opens it again, so the recommendation and search paths
 * both end there.
 */
#include "FriendFindPage.h"

#include "FriendReplies.h"
#include "FriendRow.h"
#include "FriendRowButtons.h"
#include "FriendRules.h"
#include "FriendText.h"
#include "account/Friend_info.h"
#include "account/LoginReplyModels.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

using platform::Event;
namespace ev = platform::events;

namespace {
constexpr int TITLE_FRAME = 7;
constexpr double ROW_HEIGHT = 250;
constexpr const char* RECOM = "recom";
constexpr const char* SEARCH = "search";

std::string applyKey(std::uint32_t uIdx) { return "find" + std::to_string(uIdx); }
}  // namespace

// With "recom" the first drawPage fills the rows from the recommendations; with any other kind the
// page starts empty and puts the focus in the search field.
FriendFindPage::FriendFindPage(Tamsel& t, std::string kind)
    : FriendPageBase(t, "$m_friendFindPage", "friendFind_page", TITLE_FRAME), showKind_(std::move(kind)) {
    makeList();
    pageButton("btn_recomFriend", this, &FriendFindPage::btnRecomFriend);
    pageButton("btn_search", this, &FriendFindPage::btnSearch);
}

FriendFindPage::~FriendFindPage() = default;

std::shared_ptr<platform::TextField> FriendFindPage::field() const {
    return hub::textAt(page_mc.get(), "searchNickname_txt");
}

// Focus needs a stage, so nothing happens while the field is missing or not yet on display.
void FriendFindPage::focusField() {
    if (auto f = field(); f && f->stage()) f->stage()->setFocus(f);
}

void FriendFindPage::drawPage() {
    // A press made before the redraw is forgotten, so its release cannot act on a row of the new
    // list.
    list_->clearPress();
    if (showKind_ == RECOM) {
        // The list is copied, so the row handlers keep indexing the rows on screen even if the
        // recommendations are replaced later.
        rows_ = Tamsel::friendRecom_ar;
        if (auto f = field()) f->setText("");
        if (auto caption = child("nickname_str")) caption->setVisible(true);
    } else if (rows_.empty()) {
        focusField();
    }
    list_->clear();
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto row = assets.makeClip("$m_friendfindRow");
        row->setName(friends::rowName(i));
        friends::drawPerson(row, *rows_[i]);
        rowButton(hub::clipAt(row, "btn_apply"), this, &FriendFindPage::applyDown, &FriendFindPage::applyOut,
                  &FriendFindPage::applyUp);
        list_->add(row, ROW_HEIGHT * static_cast<double>(i));
    }
    list_->layout();
    enabled_ = true;
}

void FriendFindPage::btnRecomFriend(Event&) {
    if (!enabled_) return;
    enabled_ = false;
    showKind_ = RECOM;
    drawPage();
}

void FriendFindPage::btnSearch(Event&) {
    if (enabled_) searchFriend();
}

void FriendFindPage::pressEnter() {
    if (enabled_) searchFriend();
}

// Reading the text alone would lose a syllable still being composed, so it is handed to the field
// as typed input first. A missing field gives an empty string, which then goes through the same
// checks as typed text.
std::string FriendFindPage::committedText() {
    auto f = field();
    if (!f) return {};
    // A copy: committing empties the field's own composition.
    if (const std::string syllable = f->composition(); !syllable.empty()) f->handleTextInput(syllable);
    return f->text();
}

void FriendFindPage::searchFriend() {
    // Locked before the checks, so Enter cannot start a second search behind a refusal box;
    // closing that box unlocks the page.
    enabled_ = false;
    const std::string text = committedText();
    if (const auto refusal = friends::searchRefusal(text)) {
        kit_.okBox(*refusal, [this] { enabled_ = true; });
        focusField();
        return;
    }
    // Set before the request goes out: with the kind still at "recom", the drawPage after the
    // reply would overwrite the found users with the recommendations. A refused text returns
    // earlier and leaves the kind as it was.
    showKind_ = SEARCH;
    // No overlay: the page stays locked until the reply.
    send(
        {{"searchStr", text}}, Tamsel::FRIENDSEARCH_URL, [this](const platform::XmlNode& reply) { onSearch(reply); },
        false);
}

// Each outcome ends in drawPage, which unlocks the page. After a refusal or a reply without its
// list, the old rows are drawn again.
void FriendFindPage::onSearch(const platform::XmlNode& reply) {
    if (reply.child("RS").text() == "false") {
        kit_.box(reply.child("MSG").text());
    } else if (!reply.child("FRIEND_LIST").exists()) {
        // A reply without its list is no answer: the rows stay.
        kit_.box(friends::TRANSPORT_ERROR_TEXT);
    } else {
        rows_ = LoginReplyModels::readFriendList(reply.child("FRIEND_LIST"), reply.child("FRIEND_STUDY"),
                                                 LoginReplyModels::FriendKind::Friend);
    }
    drawPage();
}

void FriendFindPage::applyDown(Event& e) {
    const auto r = friends::rowIndex(e);
    auto* b = friends::buttonOf(e);
    // The row number is checked against rows_ before use, because it comes from the clip's place
    // and not from the data.
    if (!enabled_ || !r || !b || *r >= rows_.size()) return;
    b->gotoAndStop(2);
    Tamsel::playTapSnd();
    list_->press(applyKey(rows_[*r]->uIdx));
}

void FriendFindPage::applyOut(Event& e) {
    if (auto* b = friends::buttonOf(e)) b->gotoAndStop(1);
}

// The button returns to frame 1 even when the release is not accepted. The request goes out only
// if the last press was on the same user and the list has not moved.
void FriendFindPage::applyUp(Event& e) {
    applyOut(e);
    const auto r = friends::rowIndex(e);
    if (!enabled_ || !r || *r >= rows_.size()) return;
    const std::uint32_t uIdx = rows_[*r]->uIdx;
    if (list_->accepts(applyKey(uIdx))) apply(static_cast<std::int32_t>(uIdx));
}

void FriendFindPage::apply(std::int32_t uIdx) {
    sendFriend_uIdx = uIdx;
    send({{"f_uIdx", std::to_string(uIdx)}}, Tamsel::FRIENDAPPLY_URL,
         [this](const platform::XmlNode& reply) { onApply(reply); });
}

void FriendFindPage::onApply(const platform::XmlNode& reply) {
    // Lost, refused and accepted are kept apart: a lost answer gets the transport text, while the
    // other two show the server's MSG.
    const auto answer = friends::answerOf(reply);
    if (answer == friends::Answer::Lost) {
        kit_.box(friends::TRANSPORT_ERROR_TEXT);
    } else {
        kit_.box(reply.child("MSG").text());
        // The two are friends now: the hub loads again on its next entry.
        if (answer == friends::Answer::Accepted && reply.child("RSKIND").text() == "allow")
            Tamsel::friend_info->isLoading = false;
    }
    // Only the lock changes here: the rows stay as they are, so the applied user remains listed.
    enabled_ = true;
}

void FriendFindPage::end() {
    // Focus is given up only if this field holds it, so another field's focus is not taken away,
    // and this comes before the base class ends the page.
    if (auto f = field(); f && f->stage() && f->stage()->focus() == f) f->stage()->setFocus(nullptr);
    FriendPageBase::end();
}
