/*
 * Lets the member write a note to one friend, choose the genie and face that go with it, and add a
 * snack. drawPage has to run once after construction: it finds the friend, settles whether a snack
 * can be given, builds the strip of genies and unlocks the page. The choices are kept in itemID,
 * itemNum, genieID and genieFace until sendNote puts them into the form. onSent changes the models
 * only after an accepted reply.
 */
#include "FriendSendPage.h"

#include "FriendReplies.h"
#include "FriendRow.h"
#include "FriendRowButtons.h"
#include "FriendRules.h"
#include "FriendText.h"
#include "account/Friend_info.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"

using platform::Event;
namespace ev = platform::events;

namespace {
constexpr int TITLE_FRAME = 7;
constexpr int MAX_LINES = 2;
// Frames of a strip cell.
constexpr int CELL_PLAIN = 1, CELL_CHOSEN = 2;
// Frames of the buttons face_1 to face_5.
constexpr int FACE_OFF = 1, FACE_ON = 2;
constexpr int FACES = 5;
constexpr double SNACK_SCALE = 0.7;
// The snack's picture sits in the round window of the present button.
constexpr double SNACK_CX = 420, SNACK_CY = 100;
constexpr const char* TWO_LINES_TEXT = "쪽지는 두 줄 까지만 작성할 수 있어요.";
constexpr const char* EMPTY_TEXT = "내용을 작성해주세요.";

// Ties a release on the strip to its press, by the cell's place.
std::string cellKey(std::size_t i) { return std::to_string(i); }
}  // namespace

FriendSendPage::FriendSendPage(Tamsel& t, std::int32_t uIdx)
    : FriendPageBase(t, "$m_friendWritenotePage", "friendWritenote_page", TITLE_FRAME), f_uIdx(uIdx) {}

FriendSendPage::~FriendSendPage() = default;

// Looked up on each call and possibly null, so callers check it.
std::shared_ptr<platform::TextField> FriendSendPage::field() const { return hub::textAt(page_mc.get(), "note_txt"); }

void FriendSendPage::drawPage() {
    // Null when no friend has this uIdx. The page still draws, but with an empty name, a hidden
    // icon and no send button.
    friend_ = Tamsel::friend_info->getFriend(f_uIdx);
    hub::setText(page_mc, "nickname_txt", friend_ ? friend_->nickName : std::string());
    friends::showFrame(child("genie_icon"), friend_ ? friend_->genie.charID : 1);
    if (auto icon = child("genie_icon")) icon->setVisible(friend_ != nullptr);
    friends::showFrame(hub::clipAt(child("genie_icon"), "_mc"), friend_ ? friend_->genie.basicFace : 1);

    if (auto f = field()) {
        f->setWordWrap(true);
        f->setMultiline(true);
        f->setAutoSize(platform::TextField::AutoSize::Left);
        kit_.listen(f, ev::CHANGE, this, &FriendSendPage::noteWriteHandler);
        // Focus needs the stage, which the field has only while it is on display.
        if (f->stage()) f->stage()->setFocus(f);
    }
    // Comes before setGiveSnack, which reads it. The value is taken once, so onSent settles the
    // present on the same terms that were shown here.
    isFreePresent = friend_ && Tamsel::friend_info->isTodayPresent(f_uIdx);
    if (auto notice = child("freePresentNotice_m")) notice->setVisible(isFreePresent);
    // Tries to switch the present on; isSendSnack then tells whether it worked.
    setGiveSnack(true);
    // A present that cannot be given on entry stays so for the life of the page.
    if (isSendSnack) {
        auto give = child("btn_giveSnack");
        // Not bound with pageButton, whose pressed look uses frame 2: this button's frames show
        // the state of the present.
        kit_.listen(give, ev::MOUSE_DOWN, [this](Event&) {
            if (enabled_) Tamsel::playTapSnd();
        });
        kit_.listen(give, ev::CLICK, this, &FriendSendPage::giveSnack);
    }
    drawStrip();
    if (auto send = child("btn_send")) send->setVisible(friend_ != nullptr);
    if (friend_) pageButton("btn_send", this, &FriendSendPage::sendNote);
    pageButton("btn_leftMove", this, &FriendSendPage::arrow);
    pageButton("btn_rightMove", this, &FriendSendPage::arrow);
    for (int i = 1; i <= FACES; ++i) {
        auto face = child("face_" + std::to_string(i));
        // Not bound with pageButton either, as frame 2 means "chosen" on a face.
        kit_.listen(face, ev::MOUSE_DOWN, this, &FriendSendPage::faceDown);
        kit_.listen(face, ev::CLICK, this, &FriendSendPage::changeFace);
    }
    enabled_ = true;
}

// Has three outcomes. With a snack to give the button shows PRESENT_ON and one snack is set; asked
// for but not possible shows PRESENT_NONE; switched off shows PRESENT_OFF. The last two both clear
// itemID, itemNum and isSendSnack, so those three always change together.
void FriendSendPage::setGiveSnack(bool send) {
    auto give = child("btn_giveSnack");
    if (send && friend_) {
        // Set before it is known whether the snack can be given; the end of the method puts it
        // back to 0 if not.
        itemID = static_cast<std::int32_t>(Genie_info::getLikeSnack(friend_->genie.charID));
        const auto owned = Tamsel::item_info->getItem(static_cast<std::uint32_t>(itemID));
        // A free present needs none in stock.
        if ((owned && owned->itemNum() > 0) || isFreePresent) {
            friends::showFrame(give, PRESENT_ON);
            itemNum = 1;
            // The picture is made once and later only shown or hidden. If no clip comes back, the
            // present still counts, without a picture.
            if (!snack_mc && (snack_mc = Item_info::getItemMc(static_cast<std::uint32_t>(itemID)))) {
                snack_mc->setName("snack_mc");
                snack_mc->setScaleX(SNACK_SCALE);
                snack_mc->setScaleY(SNACK_SCALE);
                // Lets taps on the picture reach the button under it.
                snack_mc->setMouseEnabled(false);
                if (give) give->addChild(snack_mc);
                // Done after scaling, since the size on display depends on the scale.
                hub::centreOn(*snack_mc, SNACK_CX, SNACK_CY);
            }
            if (snack_mc) snack_mc->setVisible(true);
            isSendSnack = true;
            return;
        }
    }
    friends::showFrame(give, send ? PRESENT_NONE : PRESENT_OFF);
    if (snack_mc) snack_mc->setVisible(false);
    itemID = 0;
    itemNum = 0;
    isSendSnack = false;
}

void FriendSendPage::giveSnack(Event&) {
    // itemID 0 stands for "off", so 0 switches the present on and another value switches it off.
    if (enabled_) setGiveSnack(itemID == 0);
}

void FriendSendPage::drawStrip() {
    // A list of its own beside the base class's list_, so this page has to stop and end it itself.
    strip_ = std::make_unique<friends::FriendList>(page_mc, friends::FriendList::Axis::Horizontal, false);
    kit_.own(strip_->content());
    strip_->content()->setName("strip_mc");
    const auto& genies = Tamsel::genie_info->genie_ar;
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < genies.size(); ++i) {
        auto cell = assets.makeClip("$gnlevel_icon");
        // Named by its place in genie_ar, which cellIndex reads back.
        cell->setName(friends::rowName(i));
        cell->gotoAndStop(CELL_PLAIN);
        friends::showGenie(cell, genies[i]->charID, genies[i]->basicFace);
        hub::setText(cell, "genie_level", "Level " + std::to_string(genies[i]->level));
        rowButton(cell, this, &FriendSendPage::cellDown, &FriendSendPage::cellUp);
        strip_->add(cell, CELL_WIDTH * static_cast<double>(i));
    }
    strip_->layout();
    // Runs after the cells are added, because selGenie marks them. The first genie with boss 1 is
    // chosen; without one, nothing is chosen here.
    for (std::size_t i = 0; i < genies.size(); ++i)
        if (genies[i]->boss == 1) {
            selGenie(i);
            break;
        }
}

// Marks the cell and takes over the genie's ID and basicFace. Choosing a genie again therefore
// undoes a face picked for it before.
void FriendSendPage::selGenie(std::size_t index) {
    const auto& genies = Tamsel::genie_info->genie_ar;
    if (index >= genies.size()) return;
    const auto& cells = strip_->content();
    // Child c is genie c, as drawStrip adds one cell per genie in order.
    for (int c = 0; c < cells->numChildren(); ++c)
        if (auto cell = std::dynamic_pointer_cast<platform::MovieClip>(cells->getChildAt(c)))
            cell->gotoAndStop(static_cast<std::size_t>(c) == index ? CELL_CHOSEN : CELL_PLAIN);
    // Set before setFaceBtn, which draws the face on the cell at curGenieIdx.
    curGenieIdx = static_cast<std::int32_t>(index);
    setFaceBtn(static_cast<std::int32_t>(genies[index]->basicFace));
    genieID = static_cast<std::int32_t>(genies[index]->charID);
}

void FriendSendPage::setFaceBtn(std::int32_t face) {
    // Keeps the face within the buttons there are: 0 becomes 1 and 9 becomes 5.
    face = std::clamp(face, 1, FACES);
    for (int i = 1; i <= FACES; ++i)
        friends::showFrame(child("face_" + std::to_string(i)), i == face ? FACE_ON : FACE_OFF);
    genieFace = face;
    // Before a genie is chosen there is no cell to draw the face on.
    if (curGenieIdx >= 0) {
        auto cell = std::dynamic_pointer_cast<platform::MovieClip>(strip_->content()->getChildAt(curGenieIdx));
        friends::showFrame(hub::clipAt(hub::clipAt(cell, "genie_icon"), "_mc"), face);
    }
}

namespace {
// The cells of the strip are its rows.
std::optional<std::size_t> cellIndex(Event& e) {
    // The cell is the button itself, so its own name is read; rowIndex would look at its parent.
    auto* cell = friends::buttonOf(e);
    return cell ? friends::rowNumber(cell->name()) : std::nullopt;
}
}  // namespace

void FriendSendPage::cellDown(Event& e) {
    const auto i = cellIndex(e);
    if (!enabled_ || !i) return;
    Tamsel::playTapSnd();
    strip_->press(cellKey(*i));
}

void FriendSendPage::cellUp(Event& e) {
    const auto i = cellIndex(e);
    // A release on another cell than the pressed one has a different key, which is how the strip
    // can tell them apart.
    if (!enabled_ || !i || !strip_->accepts(cellKey(*i))) return;
    selGenie(*i);
}

void FriendSendPage::faceDown(Event&) {
    if (enabled_) Tamsel::playTapSnd();
}

void FriendSendPage::changeFace(Event& e) {
    auto* b = friends::buttonOf(e);
    if (!enabled_ || !b) return;
    const std::string& name = b->name();
    // "face_3" gives 3. "face_x" gives 'x' - '0' = 72, which the range check drops, and a name of
    // another length gives 0.
    const int face = name.size() == 6 && name.rfind("face_", 0) == 0 ? name[5] - '0' : 0;
    if (face >= 1 && face <= FACES) setFaceBtn(face);
}

void FriendSendPage::arrow(Event& e) {
    auto* b = friends::buttonOf(e);
    // With no range there is nothing to scroll.
    if (!enabled_ || !b || strip_->range() <= 0) return;
    // Both arrows share this handler; the button's name is passed on to tell them apart.
    hub::stepStrip(*strip_->content(), strip_->scroller(), b->name(), CELL_WIDTH, strip_->rest(), strip_->range());
}

void FriendSendPage::noteWriteHandler(Event&) {
    auto f = field();
    if (!f || f->numLines() <= MAX_LINES) return;
    friends::keepLines(*f, MAX_LINES);
    f->setVisible(false);
    if (kit_.boxOpen()) return;
    // The field stays hidden until this box is confirmed, and is then looked up again.
    kit_.okBox(TWO_LINES_TEXT, [this] {
        if (auto shown = field()) shown->setVisible(true);
    });
}

// Puts the box on the document instead of the page clip. With `ok` set, confirming it leaves for
// the page before.
std::shared_ptr<AlertPopup> FriendSendPage::documentBox(const std::string& text, bool ok) {
    auto doc = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(tamsel.shared_from_this());
    kit_.setBoxParent(doc);
    auto box = ok ? kit_.okBox(text, [this] { leave(Tamsel::before_page); }) : kit_.box(text);
    // Put back at once, or later boxes of this page would also go to the document.
    kit_.setBoxParent(page_mc, 0, -static_cast<std::int32_t>(PAGE_Y));
    return box;
}

void FriendSendPage::sendNote(Event&) {
    if (!enabled_ || !friend_) return;
    auto f = field();
    // A syllable still being composed is not yet part of text(), so it is added here; otherwise
    // the last one typed could be missing.
    const std::string content = f ? f->text() + f->composition() : std::string();
    // Text or a present is enough; only a note with neither is held back.
    if (content.empty() && !isSendSnack) {
        kit_.box(EMPTY_TEXT);
        return;
    }
    // The base class's send stops list_ but does not know the strip.
    strip_->stop();
    // Without a present itemID and itemNum both go out as 0.
    send(
        {{"f_uIdx", std::to_string(f_uIdx)},
         {"itemID", std::to_string(itemID)},
         {"itemNum", std::to_string(itemNum)},
         {"content", content},
         {"genieID", std::to_string(genieID)},
         {"genieFace", std::to_string(genieFace)}},
        Tamsel::FRIENDNOTEWRITE_URL, [this](const platform::XmlNode& reply) { onSent(reply); }, true,
        PageKit::Failure::call([this] {
            // Takes the place of the default failure handler, so it has to unlock the page as
            // well.
            documentBox(friends::TRANSPORT_ERROR_TEXT, false);
            enabled_ = true;
        }));
}

// Refused and lost replies unlock the page and leave the models alone, so the note can be sent
// again.
void FriendSendPage::onSent(const platform::XmlNode& reply) {
    switch (friends::answerOf(reply)) {
        case friends::Answer::Refused:
            documentBox(reply.child("MSG").text(), false);
            enabled_ = true;
            return;
        case friends::Answer::Lost:
            documentBox(friends::TRANSPORT_ERROR_TEXT, false);
            enabled_ = true;
            return;
        case friends::Answer::Accepted: break;
    }
    // The page stays locked from here: confirming the box is what leaves it.
    documentBox(reply.child("MSG").text(), true);
    // The snack comes out of the stock only when it was not free; a free one is recorded under the
    // friend's uIdx instead.
    if (isSendSnack && !isFreePresent) Tamsel::item_info->useItem(static_cast<std::uint32_t>(itemID), itemNum);
    if (isSendSnack && isFreePresent) Tamsel::friend_info->todayPresent_ar.push_back(f_uIdx);
    // A reply without a gain adds 0.
    if (friend_) friends::addFriendship(*friend_, friends::friendshipGain(reply));
}

void FriendSendPage::end() {
    // Gives up the focus only if this field has it, so focus held elsewhere is left alone.
    if (auto f = field(); f && f->stage() && f->stage()->focus() == f) f->stage()->setFocus(nullptr);
    // Ended before the base class ends the kit, which was given the strip's content.
    if (strip_) strip_->end();
    FriendPageBase::end();
}
