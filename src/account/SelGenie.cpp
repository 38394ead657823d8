/*
 * Lets the user pick a starter and a face, then either hands the pair to the registration page or
 * posts it to the server. drawPage() builds the clips and has to run first; after that taps change
 * selGenieID and selFaceSeq, and genie_changeInfo() and selFace() bring the art into line with
 * them. Both roads read the choice from those two fields, not from the clips. buttonEnable() shuts
 * the buttons while a page change or a save is under way, and end() takes the listeners off before
 * the clips go.
 */
#include "SelGenie.h"

#include <algorithm>

#include "Genie.h"
#include "Genie_info.h"
#include "Item_info.h"
#include "LoginReply.h"

using platform::Event;
using platform::ListenerKey;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {
// Listener keys of the genie and face buttons (one per button).
constexpr std::uintptr_t GENIE_TAG = 0x5E100;
// The button's index is added to its tag, so the two ranges must not meet: genies use 0x5E100 to
// 0x5E102, faces 0x5E200 to 0x5E204.
constexpr std::uintptr_t FACE_TAG = 0x5E200;

// Centres a clip's drawn bounds on a point of its parent.
void centreOn(platform::DisplayObject& clip, double cx, double cy) {
    // Measured in the parent's coordinates, so the difference can be added straight to x and y
    // wherever the clip's own origin lies. Bounds at x 100 with width 40 have their middle at 120;
    // for cx 540 the clip moves right by 420.
    const platform::Rect b = clip.getBounds(clip.parent());
    clip.setX(clip.x() + cx - (b.x + b.width / 2));
    clip.setY(clip.y() + cy - (b.y + b.height / 2));
}

// Clamped while still unsigned, so a huge value cannot turn negative in the cast: 0 gives frame 1,
// 9 gives frame 5.
int starFrame(std::uint32_t points) { return static_cast<int>(std::clamp<std::uint32_t>(points, 1, 5)); }
}  // namespace

SelGenie::SelGenie(Tamsel& tamsel) : kit_(tamsel) {}

SelGenie::~SelGenie() = default;

void SelGenie::drawPage() {
    page_mc_ = kit_.addClip("$m_memberReg_page", "selGenie");
    kit_.setBoxParent(page_mc_);
    // The genie buttons show their character, each with face 3.
    for (std::size_t i = 0; i < STARTERS.size(); ++i) {
        genieBtns_[i] = ui::mc(page_mc_, "btn_genie_" + std::to_string(i + 1));
        // A button the art lacks stays null here, and buttonEnable() passes over it.
        if (!genieBtns_[i]) continue;
        genieBtns_[i]->gotoAndStop(static_cast<int>(STARTERS[i]));
        if (auto face = genieBtns_[i]->find<platform::MovieClip>("_mc")) face->gotoAndStop(3);
    }
    for (std::size_t i = 0; i < faceBtns_.size(); ++i)
        faceBtns_[i] = ui::mc(page_mc_, "btn_face_" + std::to_string(i + 1));
    btn_memberReg_ = ui::mc(page_mc_, "btn_memberReg");
    // The three starters, one on top of the other where the art marks the spot; only the
    // chosen one shows.
    double cx = 540, cy = 760;
    if (auto spot = page_mc_->getChildByName("genie_pos")) {
        cx = spot->x();
        cy = spot->y();
    }
    for (std::size_t i = 0; i < STARTERS.size(); ++i) {
        genies_[i] = std::make_shared<Genie>(0, STARTERS[i], 0, 3, 1, 0, 20, 20, 20, 30);
        genies_[i]->drawGenie();
        auto& clip = genies_[i]->genie_mc;
        if (!clip) continue;
        clip->setName("genie_" + std::to_string(STARTERS[i]));
        // The art must not take taps meant for what lies beneath it.
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        page_mc_->addChild(clip);
        // Only after addChild(), since the centring measures against the parent.
        centreOn(*clip, cx, cy);
        clip->setVisible(i == 0);
    }
    // Set before genie_changeInfo(), whose selFace() call finds the genie through selGenieID.
    selGenieID = 4;
    selFaceSeq = 3;
    genie_changeInfo(4);
    // Comes last: buttons not yet looked up would be skipped, and a second call with true returns
    // at once.
    buttonEnable(true);
}

// The mapping must stay in step with the order of STARTERS (4, 1, 2) and with genie_changeInfo().
// Null before drawPage() and after end().
std::shared_ptr<Genie> SelGenie::shownGenie() const {
    // Character 1 is the second starter, 2 the third, any other the first.
    if (selGenieID == 1) return genies_[1];
    if (selGenieID == 2) return genies_[2];
    return genies_[0];
}

// Does not store charID: the caller sets selGenieID first, or selFace() would turn the wrong clip.
// Each call puts the face back to 3, even when the same genie is tapped again.
void SelGenie::genie_changeInfo(std::uint32_t charID) {
    const std::size_t shown = charID == 1 ? 1 : (charID == 2 ? 2 : 0);
    for (std::size_t i = 0; i < genies_.size(); ++i)
        if (genies_[i] && genies_[i]->genie_mc) genies_[i]->genie_mc->setVisible(i == shown);
    selFace(3);
    if (auto name = ui::tf(page_mc_, "genieName_txt")) name->setText(Genie_info::getGenieName(charID));
    if (auto s = ui::mc(page_mc_, "dex_star")) s->gotoAndStop(starFrame(Genie_info::getGeniePoint(charID, "dex")));
    if (auto s = ui::mc(page_mc_, "mana_star")) s->gotoAndStop(starFrame(Genie_info::getGeniePoint(charID, "mana")));
    if (auto s = ui::mc(page_mc_, "phy_star")) s->gotoAndStop(starFrame(Genie_info::getGeniePoint(charID, "phy")));
    // The favourite snack: its name, and its icon in the box just right of the name.
    const std::uint32_t snack = Genie_info::getLikeSnack(charID);
    auto snackName = ui::tf(page_mc_, "snackName_txt");
    auto itemBg = ui::mc(page_mc_, "itemBg_m");
    if (snackName) snackName->setText(Item_info::getItemName(snack));
    // Placed once the new name is set, so a width that follows the text is the new one: x 100 and
    // width 80 put the box at 200.
    if (itemBg && snackName) itemBg->setX(snackName->x() + snackName->width() + 20);
    // The old icon leaves before the box is measured, so that it cannot count in the box's bounds.
    ui::removeFromParent(selItem_);
    selItem_.reset();
    if (!itemBg) return;
    const platform::Rect box = itemBg->getBounds(itemBg.get());
    selItem_ = Item_info::getItemMc(snack);
    if (!selItem_) return;
    selItem_->setName("selItem");
    selItem_->setMouseEnabled(false);
    selItem_->setMouseChildren(false);
    itemBg->addChild(selItem_);
    // An icon larger than its box is shrunk to fit.
    const platform::Rect icon = selItem_->getBounds(itemBg.get());
    // An empty icon would divide by zero. In a 100 by 100 box, a 200 by 50 icon gets min(1, 0.43,
    // 1.72) = 0.43 and ends 86 wide; the 1.0 keeps small icons from growing.
    if (icon.width > 0 && icon.height > 0) {
        const double fit = std::min({1.0, box.width * 0.86 / icon.width, box.height * 0.86 / icon.height});
        selItem_->setScaleX(fit);
        selItem_->setScaleY(fit);
    }
    // Centred after the scaling, which changes the bounds.
    centreOn(*selItem_, box.x + box.width / 2, box.y + box.height / 2);
}

// Faces count from 1 and double as the genie clip's frame number; button i stands for face i + 1
// and shows frame 2 when chosen.
void SelGenie::selFace(std::uint32_t face) {
    selFaceSeq = face;
    for (std::size_t i = 0; i < faceBtns_.size(); ++i)
        if (faceBtns_[i]) faceBtns_[i]->gotoAndStop(i + 1 == face ? 2 : 1);
    if (auto g = shownGenie(); g && g->genie_mc) g->genie_mc->gotoAndStop(static_cast<int>(face));
}

void SelGenie::buttonEnable(bool on) {
    // Keeps a repeated call from adding or removing the listeners twice.
    if (on == buttonsOn_) return;
    buttonsOn_ = on;
    for (std::size_t i = 0; i < genieBtns_.size(); ++i) {
        if (!genieBtns_[i]) continue;
        // Built the same way for adding and removing, so the removal finds the listener that was
        // added.
        const ListenerKey key = ListenerKey::of(this, GENIE_TAG + i);
        if (on)
            genieBtns_[i]->addEventListener(ev::CLICK, key, [this, i](Event&) { onGenie(i); });
        else
            genieBtns_[i]->removeEventListener(ev::CLICK, key);
    }
    for (std::size_t i = 0; i < faceBtns_.size(); ++i) {
        if (!faceBtns_[i]) continue;
        const ListenerKey key = ListenerKey::of(this, FACE_TAG + i);
        const auto face = static_cast<std::uint32_t>(i + 1);
        if (on)
            faceBtns_[i]->addEventListener(ev::CLICK, key, [this, face](Event&) { onFace(face); });
        else
            faceBtns_[i]->removeEventListener(ev::CLICK, key);
    }
    kit_.button(on, btn_memberReg_, this, &SelGenie::onMemberReg);
}

void SelGenie::onGenie(std::size_t index) {
    if (kit_.ended()) return;
    Tamsel::playChoiceSnd();
    selGenieID = STARTERS[index];
    genie_changeInfo(selGenieID);
}

void SelGenie::onFace(std::uint32_t face) {
    if (kit_.ended()) return;
    Tamsel::playChoiceSnd();
    selFace(face);
}

void SelGenie::onMemberReg(Event&) {
    if (kit_.ended()) return;
    // Which road: the sign-up hands the choice on, a member saves it.
    if (Tamsel::before_page == Tamsel::MEMBER_AGREE_PAGE)
        goMemberReg();
    else
        goGenieSave();
}

// Gives the same pair whichever page comes next: the genie's id first, its face second, so an
// untouched page hands over 4 and 3.
HandOver SelGenie::handOver(std::uint32_t) const {
    HandOver h;
    h.first = static_cast<std::int32_t>(selGenieID);
    h.second = static_cast<std::int32_t>(selFaceSeq);
    return h;
}

void SelGenie::goMemberReg() {
    Tamsel::playTapSnd();
    buttonEnable(false);
    kit_.go(Tamsel::MEMBER_REG_PAGE);
}

void SelGenie::goGenieSave() {
    if (kit_.requestOut()) return;
    Tamsel::playTapSnd();
    buttonEnable(false);
    // The buttons stay off until the answer: a transport failure turns them on again through its
    // box, a refusal through saveEnd().
    kit_.request(
        {{"uid", Tamsel::uid}, {"charID", std::to_string(selGenieID)}, {"basicFace", std::to_string(selFaceSeq)}},
        Tamsel::SELGENIE_SAVE_URL, [this](const platform::XmlNode& root) { saveEnd(root); },
        PageKit::Failure::box(LoginReply::TRANSPORT_ERROR_TEXT, [this] { buttonEnable(true); }));
}

// Only the exact text "true" counts as saved. The buttons then stay off, as the page is left once
// the box is answered.
void SelGenie::saveEnd(const platform::XmlNode& root) {
    rootXML_ = root;
    if (rootXML_.child("RS").text() == "true") {
        // The login page sees before_page SELGENIE_PAGE and signs in again by itself.
        kit_.okBox(rootXML_.child("MSG").text(), [this] { kit_.go(Tamsel::LOGIN_PAGE); });
        return;
    }
    kit_.box(rootXML_.child("MSG").text());
    buttonEnable(true);
}

void SelGenie::end() {
    if (kit_.ended()) return;
    // Before kit_.end(), because taking the register button's listener off still goes through the
    // kit.
    buttonEnable(false);
    kit_.end();
    rootXML_ = {};
    ui::removeFromParent(selItem_);
    selItem_.reset();
    for (auto& g : genies_) {
        if (g && g->genie_mc) ui::removeFromParent(g->genie_mc);
        g.reset();
    }
    page_mc_.reset();
}
