/*
 * Shows the units of one level as a draggable list and starts the review of the unit that is
 * tapped. drawPage builds the cells from the progress rows and names them by block and slot;
 * unitOf reads those names back to find the unit under a press. A press always starts as a drag,
 * and the release decides between a tap, which stores the choice in static Tamsel fields and
 * leaves the page, and a fling. Choosing another level in the combo box rebuilds the list in
 * place.
 */
#include "VocaFinalStudyPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "com/tavrin/component/CustomCellRenderer.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/ComboBox.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "shell/Tamsel.h"

namespace vocaFinalStudyPac {

namespace {
constexpr int HEADER_FRAME = 4;
// How much of the mask the list's end may leave empty when pulled up.
constexpr double PULL_PAST = 0.3;

void clearFocus() {
    if (platform::Runtime::exists()) platform::Runtime::current().stage().setFocus(nullptr);
}
}  // namespace

VocaFinalStudyPage::VocaFinalStudyPage(Tamsel& t) : tamsel_(t), kit_(t) {
    p_mc = kit_.addClip("vocaFinalStudyPage_m", "vocaFinalStudyPage_m");
    kit_.setBoxParent(p_mc);
    if (t.jindo) {
        // A curFinalLevel of 0 still counts as set: it is taken here and then becomes 1 by the
        // range check below, without a look at curStudyLevel.
        selLevel =
            t.jindo->curFinalLevel >= 0 ? static_cast<std::uint32_t>(t.jindo->curFinalLevel) : t.jindo->curStudyLevel;
    }
    if (selLevel < 1 || selLevel > 3) selLevel = 1;
    unit_m = hub::clipAt(p_mc, "unit_m");
    mask_mc = hub::clipAt(p_mc, "mask_mc");
    if (unit_m) {
        // The list's resting place: drawPage returns to it, and both the drag range and the
        // fling's limits are measured from it.
        initX = unit_m->x();
        initY = unit_m->y();
    }
    if (auto gnb = hub::clipAt(p_mc, "gnb_m")) gnb->gotoAndStop(HEADER_FRAME);

    combo_mc = std::make_shared<platform::ComboBox>();
    combo_mc->setName("combo_mc");
    for (std::uint32_t l = 1; l <= 3; ++l) combo_mc->addItem({Tamsel::levelName_ar[l], std::to_string(l)});
    // Levels count from 1 and combo rows from 0, so level 3 is row 2.
    combo_mc->setSelectedIndex(static_cast<int>(selLevel) - 1);
    combo_mc->setSize(326, 90);
    platform::TextFormat face;
    face.size = 58;
    combo_mc->setTextFormat(face);
    combo_mc->setTextPadding(5);
    combo_mc->setDropdownWidth(276);
    combo_mc->setRowHeight(80);
    combo_mc->setRowCount(10);
    combo_mc->setCellRenderer([] { return std::make_shared<com::tavrin::component::CustomCellRenderer>(); });
    platform::TextFormat rows;
    rows.size = 55;
    combo_mc->setRendererStyle("textFormat", rows);
    combo_mc->setX(377);
    combo_mc->setY(35);
    p_mc->addChild(combo_mc);
    kit_.own(combo_mc);
    kit_.listen(combo_mc, platform::ComboBox::OPEN, [](platform::Event&) { clearFocus(); });
    kit_.listen(combo_mc, platform::ComboBox::CHANGE, [this](platform::Event&) {
        Tamsel::playChoiceSnd();
        clearFocus();
        // The list is off the listeners while its cells are replaced; arm(true) below puts them
        // back once the new rows are in.
        arm(false);
        const std::string v = combo_mc->value();
        selLevel = v == "2" ? 2 : v == "3" ? 3 : 1;
        drawPage();
        arm(true);
    });
    drawPage();
    arm(true);
}

VocaFinalStudyPage::~VocaFinalStudyPage() { end(); }

void VocaFinalStudyPage::drawPage() {
    if (!unit_m) return;
    // A fling still running would go on writing y after the reset to the top.
    if (page_tween) {
        page_tween->stop();
        page_tween.reset();
    }
    unit_m->setX(initX);
    unit_m->setY(initY);
    for (const auto& b : unitList_ar) unit_m->removeChild(b.get());
    unitList_ar.clear();
    jindo_ar = tamsel_.jindo ? tamsel_.jindo->getVocaFinalJindo(selLevel) : std::vector<Jindo::FinalRow>{};
    const std::uint32_t units = Tamsel::levelUnitNum_ar[selLevel];
    std::shared_ptr<platform::MovieClip> block;
    double blockY = 0;
    for (std::uint32_t u = 1; u <= units; ++u) {
        // The first unit of each block opens a new one; with 20 to a block these are units 1, 21,
        // 41. The height of the finished block is added first, so the new one starts right under
        // it.
        if (u % UNITS_PER_BLOCK == 1) {
            if (block) blockY += block->height();
            block = platform::Runtime::current().assets().makeClip("$vocafinal_unitList20_m");
            block->setName("unitList_" + std::to_string(unitList_ar.size()));
            block->setX(0);
            block->setY(blockY);
            unit_m->addChild(block);
            unitList_ar.push_back(block);
        }
        // Subtracting 1 before the remainder keeps slots in 1 to UNITS_PER_BLOCK: with 20 to a
        // block, unit 20 is slot 20 and unit 21 slot 1, where a plain remainder would give unit 20
        // slot 0.
        auto c = hub::clipAt(block, "unit_" + std::to_string((u - 1) % UNITS_PER_BLOCK + 1));
        if (!c) continue;
        // Rows are indexed by unit number, so row 0 is not read here. A unit beyond the rows is
        // drawn as closed, which also covers a missing progress object.
        const Jindo::FinalRow r = u < jindo_ar.size() ? jindo_ar[u] : Jindo::FinalRow{Jindo::STATE_CLOSED, 0, 0};
        hub::setText(c, "unit_txt", "unit " + std::to_string(u));
        // The state doubles as the cell's frame number; the star and new values below count from 0
        // and need 1 added.
        c->gotoAndStop(static_cast<int>(r[0]));
        if (r[0] < Jindo::STATE_CLOSED) {
            if (auto star = hub::clipAt(c, "star_m")) star->gotoAndStop(static_cast<int>(r[1]) + 1);
            if (auto mark = hub::clipAt(c, "new_m")) mark->gotoAndStop(static_cast<int>(r[2]) + 1);
        }
    }
    if (block && units % UNITS_PER_BLOCK != 0) {
        // Hides the slots after the last unit: 45 units at 20 to a block end in slot 5, and the
        // loop starts at 44 % 20 + 2 = 6.
        for (std::uint32_t s = (units - 1) % UNITS_PER_BLOCK + 2; s <= UNITS_PER_BLOCK; ++s) {
            if (auto c = hub::clipAt(block, "unit_" + std::to_string(s))) c->setVisible(false);
        }
    }
    // The list can be pulled up until its end stands 0.7 of the window below the top; a list
    // shorter than that does not move.
    const double maskHeight = mask_mc ? mask_mc->height() : 0;
    // The clamp comes before the unsigned cast, which has no defined result for a negative value.
    // With a mask of 1000, a list of 3000 may move 2300, while one of 600 gives -100 and so 0.
    moveHeight = static_cast<std::uint32_t>(std::max(0.0, unit_m->height() - maskHeight + PULL_PAST * maskHeight));
}

// Adds or removes the same set of listeners by the flag. The per-frame sampling of a drag is not
// among them and is ended by stopSampling.
void VocaFinalStudyPage::arm(bool on) {
    armed_ = on;
    kit_.listen(on, hub::clipAt(p_mc, "gnb_m.btn_menu"), platform::events::CLICK, this, &VocaFinalStudyPage::onMenu);
    kit_.listen(on, hub::clipAt(p_mc, "gnb_m.btn_back"), platform::events::CLICK, this, &VocaFinalStudyPage::onBack);
    kit_.listen(on, unit_m, platform::events::MOUSE_DOWN, this, &VocaFinalStudyPage::onListDown);
    kit_.listen(on, unit_m, platform::events::MOUSE_UP, this, &VocaFinalStudyPage::onListUp);
    kit_.listen(on, unit_m, platform::events::RELEASE_OUTSIDE, this, &VocaFinalStudyPage::onListUp);
}

void VocaFinalStudyPage::onMenu(platform::Event&) {
    Tamsel::playTapSnd();
    if (tamsel_.sideMenu) tamsel_.sideMenu->open();
}

void VocaFinalStudyPage::onBack(platform::Event&) {
    Tamsel::playTapSnd();
    arm(false);
    kit_.go(Tamsel::MAIN_PAGE);
}

// A press on the list drags it and a press on an open unit may become a tap: the unit under
// the finger is found from the press's target.
void VocaFinalStudyPage::onListDown(platform::Event& e) {
    if (!armed_ || !unit_m) return;
    if (const std::uint32_t u = unitOf(e); u != 0) onUnitDown(u);
    if (page_tween) {
        page_tween->stop();
        page_tween.reset();
    }
    // A zero width holds x in place, and y may run from initY - moveHeight to initY: with initY
    // 200 and moveHeight 2300, from -2100 to 200.
    unit_m->startDrag(false, platform::Rect{initX, initY - moveHeight, 0, static_cast<double>(moveHeight)});
    dragging_ = true;
    kit_.listen(unit_m, platform::events::ENTER_FRAME, this, &VocaFinalStudyPage::onFrame);
}

void VocaFinalStudyPage::onFrame(platform::Event&) {
    const auto y = static_cast<std::int32_t>(std::lround(unit_m->y()));
    // Overwritten every frame, so what counts at release is the last step and not the whole drag;
    // a finger that rests before lifting leaves 0 and no fling.
    if (saveY != 0) moveWeight = y - saveY;
    saveY = y;
}

void VocaFinalStudyPage::stopSampling() {
    kit_.unlisten(unit_m, platform::events::ENTER_FRAME, this, &VocaFinalStudyPage::onFrame);
}

void VocaFinalStudyPage::onListUp(platform::Event& e) {
    if (ended_ || !unit_m) return;
    if (e.type() == platform::events::MOUSE_UP) {
        // The tap is tried first because it ends the drag itself and leaves the page; the rest
        // must not run after it. A release outside the list skips this and can only end the drag.
        if (const std::uint32_t u = unitOf(e); u != 0 && onUnitUp(u)) return;
    }
    if (!dragging_) return;
    dragging_ = false;
    unit_m->stopDrag();
    stopSampling();
    fling();
}

// The list runs on by the square of its last per-frame move over 30, in a time that grows
// with the move (v / 900 s), easing out hard; it stops at either end.
void VocaFinalStudyPage::fling() {
    // Also keeps the duration below from dividing zero by zero.
    if (moveWeight == 0) return;
    const double v = std::abs(moveWeight);
    // A last move of 60 gives 3600 / 30 = 120 to run in 120 / 1800 s, about 0.07 s. The time comes
    // from this distance even where the target is cut short at an end of the list.
    const double d = v * v / 30;
    const double y = unit_m->y();
    const double target = moveWeight > 0 ? std::min(y + d, initY) : std::max(y - d, initY - moveHeight);
    if (page_tween) page_tween->stop();
    page_tween = kit_.tween(unit_m, "y", platform::easing::strongOut, y, target, d / (v * 30));
}

std::uint32_t VocaFinalStudyPage::unitOf(const platform::Event& e) const {
    // Climbs from the pressed object to the cell. The parent's name must be checked before the
    // digits are parsed: "unit_m" and "unit_txt" share the cell prefix but carry no number. With
    // 20 to a block, "unit_3" in "unitList_1" is unit 23.
    for (auto* o = dynamic_cast<const platform::DisplayObject*>(e.target()); o; o = o->parent()) {
        const std::string& n = o->name();
        if (n.rfind("unit_", 0) != 0 || !o->parent()) continue;
        const std::string& block = o->parent()->name();
        if (block.rfind("unitList_", 0) != 0) continue;
        const auto b = static_cast<std::uint32_t>(std::stoul(block.substr(9)));
        const auto slot = static_cast<std::uint32_t>(std::stoul(n.substr(5)));
        const std::uint32_t u = b * UNITS_PER_BLOCK + slot;
        // Returns 0, which is no unit's number, for closed units; the bound check also lets
        // onUnitUp index jindo_ar with the result.
        if (u >= jindo_ar.size() || jindo_ar[u][0] >= Jindo::STATE_CLOSED) return 0;
        return u;
    }
    return 0;
}

void VocaFinalStudyPage::onUnitDown(std::uint32_t unit) {
    pressUnit = unit;
    startY = unit_m->y();
}

bool VocaFinalStudyPage::onUnitUp(std::uint32_t unit) {
    // A tap needs the same unit at press and release, and it is the list's travel that is
    // measured, not the finger's. A list with no room to move therefore still takes taps from a
    // finger that slid within one cell.
    if (!armed_ || unit != pressUnit || std::abs(startY - unit_m->y()) >= TAP_SLOP) return false;
    Tamsel::playTapSnd();
    stopSampling();
    if (dragging_) unit_m->stopDrag();
    dragging_ = false;
    // Disarmed before go(), so a second release cannot start another unit while the page is
    // leaving.
    arm(false);
    Tamsel::startLevel = selLevel;
    Tamsel::startUnit = unit;
    Tamsel::startRubyCoinIdx = jindo_ar[unit][0];
    kit_.go(Tamsel::VOCAFINALSTUDY_FILECHECK);
    return true;
}

void VocaFinalStudyPage::end() {
    // The destructor calls this too, so the second call has to do nothing.
    if (ended_) return;
    ended_ = true;
    armed_ = false;
    if (dragging_ && unit_m) unit_m->stopDrag();
    dragging_ = false;
    if (page_tween) page_tween->stop();
    page_tween.reset();
    if (combo_mc) combo_mc->close();
    kit_.end();
}

}  // namespace vocaFinalStudyPac
