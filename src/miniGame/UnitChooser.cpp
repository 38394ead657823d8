/*
 * Builds the page clip once and then redraws only the map under it when the level changes. A
 * drawing turns the level's unit rows into the look of the clips on a fresh map and keeps the open
 * ones in open_, which enable() hooks and the press and release handlers search for their unit.
 * Listeners therefore have to come off before a redraw and go back on after it. The choice leaves
 * through Tamsel's static fields, written before the game's callback runs.
 */
#include "miniGame/UnitChooser.h"

#include <algorithm>
#include <cmath>

#include "com/tavrin/component/LevelComboBox.h"
#include "hub/HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/ComboBox.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "shell/SlidingMovie3.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace miniGame {

namespace {
constexpr int NEW_MARK_FRAME = 2;
constexpr int NO_MARK_FRAME = 1;

// Takes a signed 64-bit value so that a level of -1 stays below the range and becomes MIN_LEVEL
// instead of wrapping to a huge number. The result also serves as an index into levelUnitNum_ar.
std::uint32_t heldToLevels(std::int64_t level) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(level, Jindo::MIN_LEVEL, Jindo::MAX_LEVEL));
}
}  // namespace

// The level must be known before the combo box and the map are made from it, and the map drawn
// before enable(true), which hooks the clips drawPage collected.
UnitChooser::UnitChooser(Tamsel& tamsel, ChooserGame game) : tamsel_(tamsel), game_(std::move(game)), kit_(tamsel) {
    p_mc = kit_.addClip(game_.pageSymbol, game_.pageSymbol);
    kit_.setBoxParent(p_mc);
    selLevel = openingLevel();
    unit_m = hub::clipAt(p_mc, "unit_m");
    if (unit_m) {
        // Each drawing starts again from this resting place, since scrolling and the opening jump
        // move unit_m itself.
        initX = unit_m->x();
        initY = unit_m->y();
    }
    if (auto gnb = hub::clipAt(p_mc, "gnb_m")) gnb->gotoAndStop(static_cast<int>(game_.gnbFrame));
    makeCombo();
    drawPage();
    enable(true);
}

UnitChooser::~UnitChooser() { end(); }

// After a run of this game: the run's level. Otherwise the game's current level, which the
// progress model sets when it first computes today's list; a level never computed, out of
// range, or left by the member signed in before is computed afresh for this member.
std::uint32_t UnitChooser::openingLevel() const {
    if (Tamsel::before_page == game_.runPage) return heldToLevels(Tamsel::startLevel);
    Jindo* jindo = tamsel_.jindo.get();
    if (!jindo || !game_.curLevel) return Jindo::MIN_LEVEL;
    // Held by reference, so a level set by the call below is seen at the return; if it stays -1,
    // the result is MIN_LEVEL.
    std::int32_t& level = jindo->*game_.curLevel;
    // A level with no recorded member is not taken for another's: it is kept and marked as this
    // member's below.
    const bool otherMember =
        game_.levelMember && (jindo->*game_.levelMember).has_value() && *(jindo->*game_.levelMember) != Tamsel::uIdx;
    if (level < static_cast<std::int32_t>(Jindo::MIN_LEVEL) || level > static_cast<std::int32_t>(Jindo::MAX_LEVEL) ||
        otherMember) {
        level = -1;
        if (game_.today) (jindo->*game_.today)(-1);
    }
    if (game_.levelMember) jindo->*game_.levelMember = Tamsel::uIdx;
    return heldToLevels(level);
}

void UnitChooser::makeCombo() {
    auto holder = hub::clipAt(p_mc, "ComboBoxClip");
    if (!holder) return;
    combo_ = com::tavrin::component::makeLevelComboBox(com::tavrin::component::LevelComboStyle::games(), selLevel);
    combo_->setName("combo");
    holder->addChild(combo_);
    kit_.own(combo_);
    kit_.listen(combo_, platform::ComboBox::OPEN, [](platform::Event&) { com::tavrin::component::clearFocus(); });
    kit_.listen(combo_, platform::ComboBox::CHANGE, this, &UnitChooser::onLevel);
}

void UnitChooser::onLevel(platform::Event&) {
    Tamsel::playChoiceSnd();
    // The listeners sit on the old map's clips and drawPage refills open_, so unhooking any later
    // would miss them.
    enable(false);
    selLevel = com::tavrin::component::levelOf(*combo_);
    isChangeLevel = true;
    drawPage();
    enable(true);
    com::tavrin::component::clearFocus();
}

void UnitChooser::drawPage() {
    if (!unit_m || ended_) return;
    unit_m->setX(initX);
    unit_m->setY(initY);
    if (map_) unit_m->removeChild(map_.get());
    jindo_ar = tamsel_.jindo && game_.rows ? game_.rows(*tamsel_.jindo, selLevel) : std::vector<Jindo::GameRow>(1);
    // Units count from 1 and row 0 is not drawn, so a single row means no units. At least one row
    // must exist, or the size less 1 below would wrap around.
    if (jindo_ar.empty()) jindo_ar.resize(1);
    map_ = platform::Runtime::current().assets().makeClip(game_.mapSymbol + std::to_string(selLevel));
    map_->setName("map_mc");
    map_->setX(0);
    map_->setY(0);
    unit_m->addChild(map_);

    open_.assign(jindo_ar.size(), nullptr);
    std::shared_ptr<platform::MovieClip> target;
    const std::uint32_t units =
        std::min<std::uint32_t>(Tamsel::levelUnitNum_ar[selLevel], static_cast<std::uint32_t>(jindo_ar.size()) - 1);
    for (std::uint32_t u = 1; u <= units; ++u) {
        auto c = hub::clipAt(map_, "unit_" + std::to_string(u));
        if (!c) continue;  // a unit the map lacks is left out
        const Jindo::GameRow& r = jindo_ar[u];
        c->gotoAndStop(static_cast<int>(r[0]));
        hub::setText(c, "unit_txt", "unit " + std::to_string(u));
        // A closed unit keeps its look and label but stays null in open_, so it gets no listeners.
        if (r[0] >= Jindo::STATE_CLOSED) continue;
        open_[u] = c;
        // Frame 1 means no stars: 2 stars give frame 3, and anything above 3 stays at frame 4.
        if (auto star = hub::clipAt(c, "star_m"))
            star->gotoAndStop(static_cast<int>(std::min<std::uint32_t>(r[1], 3)) + 1);
        // Shows one less than the stored count: 3 gives "2", while 1 and 0 both give "0".
        hub::setText(c, "reNum_m.txt", std::to_string(r[3] > 0 ? r[3] - 1 : 0));
        const bool isNew = r[2] == 0;
        if (auto mark = hub::clipAt(c, "new_m")) mark->gotoAndStop(isNew ? NEW_MARK_FRAME : NO_MARK_FRAME);
        if (isNew && !target) target = c;
    }
    // A target at y -2000 puts unit_m at 2900, so the unit shows at 900. With y at 0 or more the
    // map keeps its resting place.
    if (!target) target = hub::clipAt(map_, "unit_1");

    endScroller();
    // Measured with the new map in place: a height of 4000 gives 2500, and 1500 or less gives 0.
    const double range = std::max(0.0, unit_m->height() - MAP_FILL_FROM);
    scroller_ = std::make_shared<SlidingMovie3>(nullptr, unit_m, 0, -static_cast<std::int32_t>(range));
    // before_page still names the run page after a level change, so isChangeLevel has to rule out
    // the saved position.
    if (!isChangeLevel && Tamsel::before_page == game_.runPage) {
        // Once: a later drawing of the page (a level change) goes to that level's target.
        unit_m->setY(Tamsel::pageY);
        Tamsel::pageY = 0;
    } else if (target && target->y() < 0) {
        // Not held to the scroller's range: the first drag brings the map back into it.
        unit_m->setY(TARGET_FROM_TOP + std::abs(target->y()));
    }
    isChangeLevel = false;
}

void UnitChooser::enable(bool on) {
    // After end() hooking does nothing, while unhooking still goes through.
    if (on && ended_) return;
    enabled_ = on;
    if (auto gnb = hub::clipAt(p_mc, "gnb_m")) {
        kit_.button(on, hub::clipAt(gnb, "btn_menu"), this, &UnitChooser::onMenu);
        kit_.button(on, hub::clipAt(gnb, "btn_back"), this, &UnitChooser::onBack);
    }
    for (const auto& c : open_) {
        if (!c) continue;
        kit_.listen(on, c, ev::MOUSE_DOWN, this, &UnitChooser::onUnitDown);
        kit_.listen(on, c, ev::MOUSE_UP, this, &UnitChooser::onUnitUp);
    }
}

void UnitChooser::onMenu(platform::Event&) {
    Tamsel::playTapSnd();
    if (tamsel_.sideMenu) tamsel_.sideMenu->open();
}

void UnitChooser::onBack(platform::Event&) {
    Tamsel::playTapSnd();
    enable(false);
    kit_.go(Tamsel::MAIN_PAGE);
}

std::uint32_t UnitChooser::unitOf(const platform::Event& e) const {
    for (std::size_t u = 1; u < open_.size(); ++u)
        if (open_[u] && open_[u].get() == e.currentTarget()) return static_cast<std::uint32_t>(u);
    return 0;
}

void UnitChooser::onUnitDown(platform::Event& e) {
    if (!enabled_ || !unit_m) return;
    pressUnit = unitOf(e);
    startY = unit_m->y();
}

void UnitChooser::onUnitUp(platform::Event& e) {
    if (!enabled_ || !unit_m) return;
    const std::uint32_t unit = unitOf(e);
    // A map moved by 2.9 px still counts as a tap; 3 px makes it a drag.
    if (unit == 0 || unit != pressUnit || std::abs(unit_m->y() - startY) >= TAP_SLOP) return;
    Tamsel::playTapSnd();
    Tamsel::startLevel = selLevel;
    Tamsel::startUnit = unit;
    Tamsel::pageY = static_cast<std::int32_t>(unit_m->y());
    // The index is in range because open_ is sized from jindo_ar at each drawing.
    Tamsel::startRubyCoinIdx = jindo_ar[unit][0];
    if (game_.onTap) game_.onTap();
}

void UnitChooser::endScroller() {
    if (!scroller_) return;
    scroller_->end();
    // It may be the one sending the press being handled.
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(scroller_));
    // Matters when no runtime exists: the scroller was not handed over then and is dropped here.
    scroller_.reset();
}

// A second call returns at once, so the destructor may follow an explicit end(). The kit goes last
// because unhooking still works through it.
void UnitChooser::end() {
    if (ended_) return;
    endScroller();
    enable(false);
    ended_ = true;
    if (combo_) combo_->close();
    kit_.end();
}

}  // namespace miniGame
