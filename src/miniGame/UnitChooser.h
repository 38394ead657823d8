#pragma once
// The unit chooser of a typing game (the valley and the beanstalk share it): the scrolling map
// of one level's 200 units with each unit's state, stars and repeat count and the "new" mark,
// a combo box for the level, the menu and back buttons, and the tap that stores the next run.
//
// Where it opens: at the run's level and saved map position once after that game's run,
// else at the game's current level with the first new unit 900 px below the top (unit 1 when
// nothing is new). A tap needs the press and the release on the same open unit and the map
// moved less than TAP_SLOP px between them; it stores the level, the unit, the map position
// and the unit's state (the run's reward mode) in the document, then hands on to the game.
//
// It never changes the page itself except for its back button; the game's `onTap` decides
// where a tap leads. Everything it starts is ended by end(): the scroller, the listeners, the
// combo box's list and the page clip.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/Jindo.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class ComboBox;
class Event;
class MovieClip;
}  // namespace platform
class SlidingMovie3;
class Tamsel;

namespace miniGame {

// What a game gives its chooser.
struct ChooserGame {
    std::string pageSymbol;  // "valleyGamePage_m"
    std::uint32_t gnbFrame = 2;  // the top bar's look
    std::string mapSymbol;  // "$valleyMap_": the level's number follows
    std::uint32_t runPage = 0;  // the game's run page: coming back from it restores the map
    std::int32_t Jindo::*curLevel = nullptr;  // the level the chooser opens at
    std::optional<std::uint32_t> Jindo::*levelMember = nullptr;  // whose that level is
    std::vector<TodayUnit> (Jindo::*today)(std::int32_t) = nullptr;  // today's list of the game
    std::function<std::vector<Jindo::GameRow>(Jindo&, std::uint32_t level)> rows;  // the unit rows
    std::function<void()> onTap;  // after a tap has stored the run
};

class UnitChooser : public platform::Lifetime {
public:
    static constexpr double TAP_SLOP = 3;
    // The map may be pulled down until only this much of its height is left above the top.
    static constexpr double MAP_FILL_FROM = 1500;
    // How far below the page's top a scroll target comes to lie.
    static constexpr double TARGET_FROM_TOP = 900;

    UnitChooser(Tamsel& tamsel, ChooserGame game);
    ~UnitChooser();
    UnitChooser(const UnitChooser&) = delete;
    UnitChooser& operator=(const UnitChooser&) = delete;

    // Draws the map of selLevel and sets its scroll position.
    void drawPage();
    // Hooks (or unhooks) the top bar's buttons and the press and release of every open unit.
    void enable(bool on);
    void end();

    std::uint32_t selLevel = 1;
    const std::vector<Jindo::GameRow>& rows() const { return jindo_ar; }
    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }
    const std::shared_ptr<platform::MovieClip>& container() const { return unit_m; }
    const std::shared_ptr<platform::MovieClip>& map() const { return map_; }
    const std::shared_ptr<platform::ComboBox>& combo() const { return combo_; }
    const std::shared_ptr<SlidingMovie3>& scroller() const { return scroller_; }
    PageKit& kit() { return kit_; }

private:
    std::uint32_t openingLevel() const;
    void makeCombo();
    void onLevel(platform::Event& e);
    void onMenu(platform::Event& e);
    void onBack(platform::Event& e);
    void onUnitDown(platform::Event& e);
    void onUnitUp(platform::Event& e);
    // The open unit a unit event was sent to; 0 for none.
    std::uint32_t unitOf(const platform::Event& e) const;
    void endScroller();

    Tamsel& tamsel_;
    ChooserGame game_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc, unit_m, map_;
    std::shared_ptr<platform::ComboBox> combo_;
    std::shared_ptr<SlidingMovie3> scroller_;
    std::vector<Jindo::GameRow> jindo_ar;
    // The open units' clips of the map shown, by unit number (null for units not open).
    std::vector<std::shared_ptr<platform::MovieClip>> open_;
    std::uint32_t pressUnit = 0;
    double startY = 0;
    double initX = 0, initY = 0;
    bool isChangeLevel = false;
    bool enabled_ = false;
    bool ended_ = false;
};

}  // namespace miniGame
