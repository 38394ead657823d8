// The unit choosers of the two typing games (one chooser, the valley's and the beanstalk's
// records, maps and roads on): the rows, marks and counts of a level, where the map opens, what
// a tap stores and where it leads, and what is no tap.
#include <cmath>

#include "ValleyFixture.h"
#include "beanStalkPac/BeanGamePage.h"
#include "com/tavrin/component/CustomCellRenderer.h"
#include "kingOfvalley/PopupFriendSelect.h"
#include "kingOfvalley/ValleyGamePage.h"
#include "miniGame/UnitChooser.h"
#include "platform/AssetLibrary.h"
#include "platform/ComboBox.h"
#include "platform/Runtime.h"
#include "shell/SlidingMovie3.h"

namespace valleytest {
namespace {

using miniGame::UnitChooser;

// What differs between the two games, as a test sets them up and reads them.
struct Game {
    const char* name;
    std::uint32_t page, runPage, checkPage;
    const char* pageClip;
    int gnbFrame;
    void (Jindo::*setRecord)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                             std::uint32_t, std::uint32_t);
    void (Jindo::*setOther)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t);
    std::int32_t Jindo::*curLevel;
};

const Game kValley{
    "valley", Tamsel::VALLEY_PAGE,   Tamsel::VALLEY_RUNNING, Tamsel::VALLEY_FILECHECK, "valleyGamePage_m",
    2,        &Jindo::setValleyGame, &Jindo::setBeanGame,    &Jindo::curValleyLevel};
const Game kBean{"bean", Tamsel::BEANSTALK_PAGE, Tamsel::BEAN_RUNNING,  Tamsel::BEANSTALK_FILECHECK, "beanStalkPage_m",
                 3,      &Jindo::setBeanGame,    &Jindo::setValleyGame, &Jindo::curBeanLevel};

struct ChooserTest : ValleyFixture, ::testing::WithParamInterface<Game> {
    ChooserTest() {
        registerBeanGamePage();
        Tamsel::before_page = Tamsel::MAIN_PAGE;
        Tamsel::pageY = 0;
        auto& j = *doc->jindo;
        j.initJindo();
        j.curStudyLevel = 1;
        j.curValleyLevel = j.curBeanLevel = 1;
        // Level 1: units 1 to 4 studied; the game cleared unit 1 once (3 stars) and unit 2 three
        // times (1 star); units 3 and 4 are on today's list; unit 5 is not open.
        for (std::uint32_t u = 1; u <= 4; ++u) j.setVocaStudy(1, u, 3, 261101, 10, 0, 1, 1, 1);
        (j.*game().setRecord)(1, 1, 3, 261110, 5, 0, 1, 1);
        (j.*game().setRecord)(1, 2, 1, 261111, 5, 0, 1, 3);
        // The other game's record of unit 3 changes nothing here.
        (j.*game().setOther)(1, 3, 2, 261112, 5, 0, 1, 1);
    }
    static const Game& game() { return GetParam(); }
    UnitChooser* chooser() const {
        if (auto* v = dynamic_cast<kingOfvalley::ValleyGamePage*>(doc->currentPage().get())) return &v->chooser();
        if (auto* b = dynamic_cast<beanStalkPac::BeanGamePage*>(doc->currentPage().get())) return &b->chooser();
        return nullptr;
    }
    void open() {
        Tamsel::cur_page = Tamsel::MAIN_PAGE;
        doc->changePage(game().page);
        h.frames(1);
    }
    std::string unitPath(std::uint32_t u) const {
        return std::string(game().pageClip) + ".unit_m.map_mc.unit_" + std::to_string(u);
    }
    std::shared_ptr<platform::MovieClip> unit(std::uint32_t u) { return h.find<platform::MovieClip>(unitPath(u)); }
    int frameOf(const std::string& path) {
        auto c = h.find<platform::MovieClip>(path);
        return c ? c->currentFrame() : -1;
    }
    // The middle of a unit on the stage.
    platform::Point middle(std::uint32_t u) {
        auto c = unit(u);
        const auto b = c->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // A finger pressed on unit `from`, moved by dy (the map follows it), released there.
    void drag(std::uint32_t from, double dy) {
        const auto p = middle(from);
        h.pressAt(p.x, p.y);
        h.frames(1);
        h.moveTo(p.x, p.y + dy);
        h.frames(1);
        h.releaseAt(p.x, p.y + dy);
        h.frames(1);
    }
    // Where a tap led: the companion popup for the valley, the pack check and the run for the
    // beanstalk.
    bool tapLedOn() {
        if (game().page == Tamsel::VALLEY_PAGE) {
            auto* v = dynamic_cast<kingOfvalley::ValleyGamePage*>(doc->currentPage().get());
            return v && v->companion() && v->companion()->isOpen();
        }
        return Tamsel::cur_page == Tamsel::BEAN_RUNNING;
    }
};

TEST_P(ChooserTest, RowsMarksAndCountsOfALevel) {
    Tamsel::isTutorial_bean = true;
    open();
    auto* c = chooser();
    ASSERT_TRUE(c);
    // The beanstalk's chooser shows no hint and leaves none for later.
    EXPECT_EQ(Tamsel::isTutorial_bean, game().page != Tamsel::BEANSTALK_PAGE);
    EXPECT_EQ(c->selLevel, 1u);
    EXPECT_EQ(frameOf(std::string(game().pageClip) + ".gnb_m"), game().gnbFrame);
    struct Row {
        std::uint32_t unit;
        int state, starFrame;
        const char* count;
        int mark;
    };
    // Cleared once shows 0, three times 2; today's units are new with no stars, as is unit 3,
    // which only the other game cleared.
    const Row rows[] = {{1, 1, 4, "0", 1}, {2, 1, 2, "2", 1}, {3, 2, 1, "0", 2}, {4, 2, 1, "0", 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit);
        EXPECT_EQ(frameOf(unitPath(r.unit)), r.state);
        EXPECT_EQ(h.text(unitPath(r.unit) + ".unit_txt"), "unit " + std::to_string(r.unit));
        EXPECT_EQ(frameOf(unitPath(r.unit) + ".star_m"), r.starFrame);
        EXPECT_EQ(h.text(unitPath(r.unit) + ".reNum_m.txt"), r.count);
        EXPECT_EQ(frameOf(unitPath(r.unit) + ".new_m"), r.mark);
    }
    EXPECT_EQ(frameOf(unitPath(5)), 4);
    EXPECT_EQ(h.text(unitPath(200) + ".unit_txt"), "unit 200");
    // The scroller's range: the map can come down by its height less 1500 px.
    ASSERT_TRUE(c->scroller());
    EXPECT_EQ(c->scroller()->limitHeight, -static_cast<std::int32_t>(c->container()->height() - 1500));
}

// The four states: what a tap on each leads to and the reward mode it stores; a unit not open
// takes no tap at all.
TEST_P(ChooserTest, ATapStoresTheRunAndLeadsOnByTheUnitsState) {
    struct Case {
        std::uint32_t state;
        bool leads;
    };
    for (const Case& k : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(k.state);
        Tamsel::cur_page = Tamsel::MAIN_PAGE;
        Tamsel::startRubyCoinIdx = 0;
        Tamsel::startUnit = 0;
        miniGame::ChooserGame g;
        g.pageSymbol = game().pageClip;
        g.gnbFrame = static_cast<std::uint32_t>(game().gnbFrame);
        g.mapSymbol = game().page == Tamsel::VALLEY_PAGE ? "$valleyMap_" : "$beanstalkMap_";
        g.runPage = game().runPage;
        // Every unit in the state of the case (state 3 comes only from a list with presents).
        g.rows = [&](Jindo&, std::uint32_t) {
            return std::vector<Jindo::GameRow>(201, Jindo::GameRow{k.state, 2, 1, 4});
        };
        bool tapped = false;
        g.onTap = [&] { tapped = true; };
        UnitChooser c(*doc, g);
        h.frames(1);
        ASSERT_TRUE(h.tap(unitPath(3))) << h.lastError();
        EXPECT_EQ(tapped, k.leads);
        if (k.leads) {
            EXPECT_EQ(Tamsel::startLevel, 1u);
            EXPECT_EQ(Tamsel::startUnit, 3u);
            EXPECT_EQ(Tamsel::startRubyCoinIdx, k.state);
            EXPECT_EQ(Tamsel::pageY, static_cast<std::int32_t>(c.container()->y()));
            EXPECT_EQ(h.text(unitPath(3) + ".reNum_m.txt"), "3");
        }
        c.end();
    }
}

// A map without some of the units: they are left out, the others drawn and open as ever.
TEST_P(ChooserTest, AUnitTheMapLacksIsLeftOut) {
    platform::Runtime::current().assets().loadSymbols(
        "<symbols><symbol name=\"$gapMap_1\">"
        "<clip name=\"unit_1\" symbol=\"$ch_valleyUnit\" x=\"0\" y=\"1600\"/>"
        "<clip name=\"unit_4\" symbol=\"$ch_valleyUnit\" x=\"600\" y=\"1600\"/>"
        "</symbol></symbols>",
        "test");
    miniGame::ChooserGame g;
    g.pageSymbol = game().pageClip;
    g.mapSymbol = "$gapMap_";
    g.runPage = game().runPage;
    g.rows = [](Jindo& j, std::uint32_t level) { return j.getValleyJindo(level); };
    bool tapped = false;
    g.onTap = [&] { tapped = true; };
    UnitChooser c(*doc, g);
    h.frames(1);
    EXPECT_FALSE(h.exists(unitPath(3)));
    EXPECT_EQ(frameOf(unitPath(4)), 2);
    EXPECT_EQ(frameOf(unitPath(4) + ".new_m"), 2);
    ASSERT_TRUE(h.tap(unitPath(4))) << h.lastError();
    EXPECT_TRUE(tapped);
    EXPECT_EQ(Tamsel::startUnit, 4u);
    c.end();
}

TEST_P(ChooserTest, ATapOnAClearedUnitIsAReplayAndOnTodaysUnitAGiftRun) {
    for (const auto& [u, mode] : {std::pair{1u, 1u}, std::pair{4u, 2u}}) {
        SCOPED_TRACE(u);
        open();
        ASSERT_TRUE(h.tap(unitPath(u))) << h.lastError();
        EXPECT_EQ(Tamsel::startUnit, u);
        EXPECT_EQ(Tamsel::startRubyCoinIdx, mode);
        EXPECT_TRUE(tapLedOn());
        EXPECT_TRUE(playedSound("$v_snd_tap"));
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
    }
}

// A press on one unit and a release on another, or a drag of 3 px, is no tap; 2 px is one.
TEST_P(ChooserTest, OnlyAStillPressAndReleaseOnOneUnitIsATap) {
    open();
    auto* c = chooser();
    ASSERT_TRUE(c);
    auto u3 = unit(3), u4 = unit(4);
    u3->dispatchEvent(platform::Event(platform::events::MOUSE_DOWN, true));
    u4->dispatchEvent(platform::Event(platform::events::MOUSE_UP, true));
    EXPECT_FALSE(tapLedOn());
    EXPECT_EQ(Tamsel::cur_page, game().page);

    const double rest = c->container()->y();
    drag(3, 3);
    EXPECT_DOUBLE_EQ(c->container()->y(), rest + 3);
    EXPECT_FALSE(tapLedOn());
    EXPECT_EQ(Tamsel::cur_page, game().page);

    drag(3, 2);
    EXPECT_TRUE(tapLedOn());
    EXPECT_EQ(Tamsel::startUnit, 3u);
    EXPECT_EQ(Tamsel::pageY, static_cast<std::int32_t>(rest + 5));
}

TEST_P(ChooserTest, TheMapOpensAtTheFirstNewUnitOrUnitOne) {
    auto& j = *doc->jindo;
    // Nothing new at level 2: unit 1 lies below the map's origin, so the map stays put.
    for (std::uint32_t u = 1; u <= 3; ++u) j.setVocaStudy(2, u, 3, 261101, 10, 0, 1, 1, 1);
    for (std::uint32_t u = 1; u <= 3; ++u) (j.*game().setRecord)(2, u, 2, 261110, 5, 0, 1, 1);
    // Level 3: units 1 to 40 cleared, 41 new, far above the origin.
    for (std::uint32_t u = 1; u <= 41; ++u) j.setVocaStudy(3, u, 3, 261101, 10, 0, 1, 1, 1);
    for (std::uint32_t u = 1; u <= 40; ++u) (j.*game().setRecord)(3, u, 2, 261110, 5, 0, 1, 1);
    for (std::uint32_t level : {2u, 3u}) {
        SCOPED_TRACE(level);
        j.*game().curLevel = static_cast<std::int32_t>(level);
        open();
        auto* c = chooser();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->selLevel, level);
        if (level == 2) {
            EXPECT_DOUBLE_EQ(c->container()->y(), 0);
        } else {
            ASSERT_LT(unit(41)->y(), 0);
            EXPECT_DOUBLE_EQ(c->container()->y(), 900 + std::abs(unit(41)->y()));
            EXPECT_TRUE(h.inSight(unitPath(41)));
            // It is there for a tap at once.
            ASSERT_TRUE(h.tap(unitPath(41))) << h.lastError();
            EXPECT_EQ(Tamsel::startUnit, 41u);
        }
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
    }
}

// Back from the game's run: the run's level and saved position, once. A level chosen in the
// combo box afterwards goes to that level's first new unit; the next opening from elsewhere
// is at the current level again.
TEST_P(ChooserTest, TheSavedPositionIsRestoredOnceAfterARun) {
    (*doc->jindo).*game().curLevel = 2;
    Tamsel::startLevel = 1;
    Tamsel::pageY = 321;
    Tamsel::cur_page = game().runPage;
    doc->changePage(game().page);
    h.frames(1);
    EXPECT_EQ(Tamsel::before_page, game().runPage);
    auto* c = chooser();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->selLevel, 1u);
    EXPECT_DOUBLE_EQ(c->container()->y(), 321);
    EXPECT_EQ(Tamsel::pageY, 0);

    // Level 3 from the combo box: its rows, its map, and the map at its origin (unit 1 new).
    ASSERT_TRUE(h.tap(std::string(game().pageClip) + ".ComboBoxClip.combo")) << h.lastError();
    ASSERT_TRUE(c->combo()->isOpen());
    EXPECT_EQ(c->combo()->numCells(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<com::tavrin::component::CustomCellRenderer>(c->combo()->cellAt(2)));
    ASSERT_TRUE(h.tap("row_2")) << h.lastError();
    EXPECT_EQ(c->selLevel, 3u);
    EXPECT_EQ(c->rows().size(), 201u);
    EXPECT_DOUBLE_EQ(c->container()->y(), 0);
    EXPECT_EQ(frameOf(unitPath(1)), 4);
    EXPECT_TRUE(playedSound("$v_snd_choice"));
    ASSERT_TRUE(h.tap(unitPath(1)));  // not open at level 3
    EXPECT_EQ(Tamsel::cur_page, game().page);
    EXPECT_FALSE(tapLedOn());
}

// A level never computed (-1), one out of range, or one the member signed in before left:
// today's list is computed for this member first, and the level held to 1..3.
TEST_P(ChooserTest, ALevelNotOfThisMemberIsComputedFirst) {
    auto& j = *doc->jindo;
    j.curStudyLevel = 2;
    struct Case {
        std::int32_t level;
        std::uint32_t member;
        std::uint32_t opens;
    };
    Tamsel::uIdx = 42;
    const Case cases[] = {{-1, 42, 2}, {3, 42, 3}, {7, 42, 2}, {3, 43, 2}, {1, 43, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        j.*game().curLevel = k.level;
        Tamsel::uIdx = k.member;
        open();
        ASSERT_TRUE(chooser());
        EXPECT_EQ(chooser()->selLevel, k.opens);
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
    }
}

TEST_P(ChooserTest, BackAndTheBackKeyGoHomeAndLeaveNothing) {
    open();
    ASSERT_TRUE(h.tap(std::string(game().pageClip) + ".gnb_m.btn_back")) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_FALSE(h.exists(game().pageClip));
    open();
    // A fling under way when the key comes.
    drag(3, 40);
    ASSERT_TRUE(chooser()->scroller()->page_tween() || chooser()->container()->y() > 0);
    ASSERT_TRUE(h.back());
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_FALSE(h.exists(game().pageClip));
    EXPECT_FALSE(h.exists("row_0"));
}

INSTANTIATE_TEST_SUITE_P(BothGames, ChooserTest, ::testing::Values(kValley, kBean),
                         [](const ::testing::TestParamInfo<Game>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace valleytest
