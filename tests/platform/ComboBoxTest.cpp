// The combo box: opening and closing by taps, choosing a row, presses outside, where the list
// goes, rows and scrolling, the rows' text format, the entries and the end of the box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComboBox.h"
#include "platform/Harness.h"
#include "platform/ListCell.h"
#include "platform/Screenshot.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

using namespace platform;

namespace {

// Each entry is a label and its value; the tests tell the two apart through label and value().
DataProvider levels() { return {{"Basic", "1"}, {"Intermediate", "2"}, {"Advanced", "3"}}; }

// Entries "item 0" to "item n-1", so a label shows its own index. Ten of them overflow the
// three-row window.
DataProvider numbered(int n) {
    DataProvider dp;
    for (int i = 0; i < n; ++i) dp.addItem(ListItem("item " + std::to_string(i)));
    return dp;
}

// Puts a 326 by 90 box at (100, 300) on a page, with three entries and a window of three 80 px
// rows. The tests drive it through the harness and compare the log of its events, which shows both
// what was sent and in which order.
struct ComboTest : ::testing::Test {
    ComboTest() {
        page = make<Sprite>();
        page->setName("page");
        page->graphics().beginFill(0xFFF6E5);
        // The bottom strip of the stage stays bare, for presses on the stage itself.
        page->graphics().drawRect(0, 0, 1080, 1800);
        page->graphics().endFill();
        h.stage().addChild(page);
        combo = make<ComboBox>();
        combo->setName("combo");
        combo->setSize(326, 90);
        combo->setRowHeight(80);
        combo->setRowCount(3);
        combo->setX(100);
        combo->setY(300);
        combo->setDataProvider(levels());
        page->addChild(combo);
        for (const char* t : {ComboBox::OPEN, ComboBox::CLOSE, ComboBox::CHANGE}) {
            // The event name's address serves as the second part of the key, which keeps the three
            // listeners apart. A change is logged with the index read during the event, so
            // "change:2" also proves that the selection was already updated when the listener ran.
            combo->addEventListener(t, ListenerKey::of(this, reinterpret_cast<std::uintptr_t>(t)), [this](Event& e) {
                log.push_back(e.type() +
                              (e.type() == ComboBox::CHANGE ? ":" + std::to_string(combo->selectedIndex()) : ""));
            });
        }
    }
    // Asks the display tree rather than the box, so a test can check that isOpen() and the list
    // really on show agree.
    bool listShown() const { return combo->dropdown()->parent() != nullptr; }
    // The middle of a row as the stage sees it.
    Point rowCentre(int index) const {
        // Rows are stacked from the list's top and move up by the scroll position. With 80 px
        // rows, row 2 has its centre at 200, or at 20 once scrolled by 180. The point goes stale
        // when the list scrolls.
        return combo->dropdown()->localToGlobal(
            {combo->dropdownWidth() / 2,
             index * combo->rowHeight() + combo->rowHeight() / 2 - combo->scrollPosition()});
    }

    // Before the harness: an open box closes (and logs) while the harness goes.
    std::vector<std::string> log;
    Harness h;
    std::shared_ptr<Sprite> page;
    std::shared_ptr<ComboBox> combo;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ComboTest, TapOpensTheListAndATapOnARowSelectsItAndCloses) {
    // Giving the box its entries already selected the first one.
    EXPECT_EQ(combo->selectedIndex(), 0);
    EXPECT_EQ(h.text("combo.label"), "Basic");

    ASSERT_TRUE(h.tap("combo")) << h.lastError();
    EXPECT_TRUE(combo->isOpen());
    EXPECT_EQ(log, Log{"open"});
    // On top of everything, right under the face.
    EXPECT_EQ(h.stage().getChildAt(h.stage().numChildren() - 1), combo->dropdown());
    EXPECT_FALSE(combo->listAbove());
    EXPECT_DOUBLE_EQ(combo->dropdown()->x(), 100);
    EXPECT_DOUBLE_EQ(combo->dropdown()->y(), 300 + 90 + ComboBox::kListGap);
    ASSERT_EQ(combo->numCells(), 3);
    EXPECT_TRUE(combo->cellAt(0)->selected());
    EXPECT_EQ(combo->cellAt(2)->label(), "Advanced");

    ASSERT_TRUE(h.tap("dropdown.list.row_2")) << h.lastError();
    EXPECT_FALSE(combo->isOpen());
    EXPECT_FALSE(listShown());
    // The list closes before the change is sent, so a change listener finds the box shut.
    EXPECT_EQ(log, (Log{"open", "close", "change:2"}));
    EXPECT_EQ(combo->selectedIndex(), 2);
    EXPECT_EQ(combo->selectedItem()->label, "Advanced");
    EXPECT_EQ(combo->value(), "3");
    EXPECT_EQ(h.text("combo.label"), "Advanced");

    // Opened again, the new selection is the highlighted row.
    ASSERT_TRUE(h.tap("combo"));
    EXPECT_TRUE(combo->cellAt(2)->selected());
    EXPECT_FALSE(combo->cellAt(0)->selected());
}

TEST_F(ComboTest, ClosingWithoutAChoiceSendsNoChange) {
    auto other = make<Sprite>();
    other->setName("other");
    other->graphics().beginFill(0x336699);
    other->graphics().drawRect(0, 0, 100, 100);
    other->setX(800);
    other->setY(1500);
    h.stage().addChild(other);

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The actions run while the list is open, and rowCentre must be called at that point. They
    // return void, as ASSERT_TRUE requires, and a failed one leaves only the lambda, not the test.
    const std::vector<Case> cases = {
        {"a press on another object", [&] { ASSERT_TRUE(h.tap("other")); }},
        {"a press on the bare stage",
         [&] {
             // The page is painted only down to y 1800, so this press lands on the stage itself.
             h.pressAt(50, 1900);
             h.releaseAt(50, 1900);
         }},
        {"a press that slides off the list",
         [&] {
             const Point p = rowCentre(1);
             h.pressAt(p.x, p.y);
             // The list spans x 100 to 426, so the release is well outside it.
             h.releaseAt(1000, 100);
         }},
        {"a tap on the face", [&] { ASSERT_TRUE(h.tap("combo")); }},
        {"a tap on the selected row", [&] { ASSERT_TRUE(h.tap("row_0")); }},
        {"close()", [&] { combo->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one box, so each starts with an empty log and must leave the box closed
        // with entry 0 selected.
        log.clear();
        ASSERT_TRUE(h.tap("combo"));
        ASSERT_TRUE(combo->isOpen());
        c.act();
        // Compared as a std::string because what is a plain pointer, where == would compare
        // addresses.
        const bool slidOff = std::string(c.what) == "a press that slides off the list";
        if (slidOff) {
            // Sliding off does not choose; the list stays until a press outside.
            EXPECT_TRUE(combo->isOpen());
            // Brings this case to the same end as the others, so that the checks below hold for it
            // too.
            combo->close();
        }
        EXPECT_FALSE(combo->isOpen());
        EXPECT_FALSE(listShown());
        EXPECT_EQ(log, (Log{"open", "close"}));
        EXPECT_EQ(combo->selectedIndex(), 0);
    }
}

// Closing on an outside press must not swallow it: one tap both shuts the list and clicks the
// button.
TEST_F(ComboTest, AnOutsidePressStillReachesWhatItLandsOn) {
    int clicks = 0;
    auto button = make<Sprite>();
    button->setName("button");
    button->graphics().beginFill(0x336699);
    button->graphics().drawRect(0, 1200, 200, 100);
    page->addChild(button);
    button->addEventListener(events::CLICK, ListenerKey::of(&clicks), [&](Event&) { ++clicks; });
    ASSERT_TRUE(h.tap("combo"));
    ASSERT_TRUE(h.tap("button"));
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboTest, TheListOpensAboveWhenThereIsNoRoomBelow) {
    // The face now ends at 1790, and three rows of 80 would run past 2030.
    combo->setY(1700);
    ASSERT_TRUE(h.tap("combo"));
    EXPECT_TRUE(combo->listAbove());
    const Rect b = combo->dropdown()->getBounds(nullptr);
    // The list's own box (the mask) ends just above the face.
    const Rect view = combo->dropdown()->getChildByName("mask")->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(view.bottom(), 1700 - ComboBox::kListGap);
    EXPECT_DOUBLE_EQ(view.height, 3 * 80);
    EXPECT_LT(b.y, 1700);
    EXPECT_TRUE(h.tap("row_1"));
    EXPECT_EQ(combo->selectedIndex(), 1);
}

// The list hangs on the stage, not on the page, so it does not inherit the page's scale and the
// box has to carry it over. At half scale the face starts at x 90 and ends at y 195, and the list
// is 163 by 120.
TEST_F(ComboTest, TheListFollowsAScaledParent) {
    page->setScaleX(0.5);
    page->setScaleY(0.5);
    page->setX(40);
    ASSERT_TRUE(h.tap("combo"));
    const Rect view = combo->dropdown()->getChildByName("mask")->getBounds(nullptr);
    const Rect face = combo->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(view.x, face.x);
    EXPECT_DOUBLE_EQ(view.y, face.bottom() + ComboBox::kListGap * 0.5);
    EXPECT_DOUBLE_EQ(view.width, 326 * 0.5);
    EXPECT_DOUBLE_EQ(view.height, 3 * 80 * 0.5);
    ASSERT_TRUE(h.tap("row_1"));
    EXPECT_EQ(combo->selectedIndex(), 1);
}

TEST_F(ComboTest, RowCountLimitsTheRowsShownAndDraggingScrolls) {
    combo->setDataProvider(numbered(10));
    ASSERT_TRUE(h.tap("combo"));
    ASSERT_EQ(combo->numCells(), 10);
    // The mask is measured because it is the visible window; the ten rows together are 800 px
    // high.
    const Rect view = combo->dropdown()->getChildByName("mask")->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(view.height, 3 * 80);
    // 800 px of rows less the 240 px window leaves 560.
    EXPECT_DOUBLE_EQ(combo->maxScrollPosition(), 7 * 80);
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), 0);
    // Rows below the window do not take presses.
    const Point hidden = rowCentre(5);
    // Row 5 has its centre 440 px down the list, outside the 240 px window, where the row must not
    // catch the mouse although its cell exists.
    EXPECT_NE(h.stage().objectUnder(hidden.x, hidden.y), combo->cellAt(5).get());
    const Point shown = rowCentre(2);
    EXPECT_EQ(h.stage().objectUnder(shown.x, shown.y), combo->cellAt(2).get());

    // A drag up by 180 px scrolls by 180 px and chooses nothing, even though it ends on the
    // row it started on.
    const Point start = rowCentre(2);
    // Row 2 moves from 200 to 20 within the list, exactly as far as the pointer. Press and release
    // therefore hit the same cell, and only the distance travelled tells the drag from a tap.
    h.swipe(start.x, start.y, start.x, start.y - 180, 300);
    ASSERT_TRUE(combo->isOpen());
    EXPECT_EQ(log, Log{"open"});
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), 180);
    EXPECT_EQ(h.stage().objectUnder(start.x, start.y - 180), combo->cellAt(2).get());
    EXPECT_FALSE(combo->cellAt(2)->pressed());
    // The picture is written only when the variable names a folder; an ordinary run leaves no
    // file.
    if (const char* dir = std::getenv("TAMSEL_SHOT_DIR")) {
        EXPECT_TRUE(writeScreenshot(h.stage(), std::string(dir) + "/combo_scrolled.png"));
    }

    // Now row 4 is in the window; a tap on it chooses entry 4.
    ASSERT_TRUE(h.tap("row_4")) << h.lastError();
    EXPECT_EQ(log, (Log{"open", "close", "change:4"}));

    // A long drag stops at the ends.
    log.clear();
    ASSERT_TRUE(h.tap("combo"));
    // Opening may have scrolled the list to show the selected row, so the point is worked out
    // afresh, as it is again after the first drag.
    const Point p = rowCentre(combo->selectedIndex());
    // 1500 px is far more than the 560 px there are to scroll, so the position has to stop at the
    // limit, and at 0 on the way back.
    h.swipe(p.x, p.y, p.x, p.y - 1500, 300);
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), combo->maxScrollPosition());
    const Point q = rowCentre(8);
    h.swipe(q.x, q.y, q.x, q.y + 1500, 300);
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), 0);
    EXPECT_EQ(log, Log{"open"});
}

TEST_F(ComboTest, ASmallWobbleIsStillATap) {
    combo->setDataProvider(numbered(10));
    ASSERT_TRUE(h.tap("combo"));
    const Point p = rowCentre(1);
    h.pressAt(p.x, p.y);
    EXPECT_TRUE(combo->cellAt(1)->pressed());
    // Stays two pixels short of the drag threshold, so the list does not scroll and the release
    // still chooses the pressed row.
    h.moveTo(p.x, p.y - (ComboBox::kDragThreshold - 2));
    h.releaseAt(p.x, p.y - (ComboBox::kDragThreshold - 2));
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), 0);
    EXPECT_EQ(log, (Log{"open", "close", "change:1"}));
}

TEST_F(ComboTest, OpeningShowsTheSelectedRow) {
    combo->setDataProvider(numbered(10));
    combo->setSelectedIndex(8);
    EXPECT_TRUE(log.empty());  // code's own selection sends nothing
    ASSERT_TRUE(h.tap("combo"));
    // The list scrolls just far enough for row 8 to be the last one in the window: its bottom edge
    // at 720 less the window's 240 gives 480.
    EXPECT_DOUBLE_EQ(combo->scrollPosition(), 9 * 80 - 3 * 80);
    EXPECT_TRUE(h.tap("row_8"));
    // The tapped row was already selected, so no change follows.
    EXPECT_EQ(log, (Log{"open", "close"}));
}

// A cell has a format of its own and may get one from the box. The box's wins while it is set, but
// it must not overwrite the cell's, which comes back when the style is cleared.
TEST_F(ComboTest, TheRendererStyleReplacesEveryCellsOwnFormat) {
    TextFormat own;
    own.size = 22;
    own.color = 0x112233;
    // The factory keeps its own copy of the format and returns a new cell on each call.
    combo->setCellRenderer([own] {
        auto c = make<ListCell>();
        c->setTextFormat(own);
        return c;
    });
    ASSERT_TRUE(h.tap("combo"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(combo->cellAt(i)->textField()->defaultTextFormat().size, 22);
        EXPECT_EQ(combo->cellAt(i)->textField()->defaultTextFormat().color, 0x112233u);
    }
    TextFormat style;
    style.size = 40;
    style.color = 0x4A3B2A;
    combo->setRendererStyle("textFormat", style);  // while open: the rows follow at once
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(combo->cellAt(i)->textField()->defaultTextFormat().size, 40);
        EXPECT_EQ(combo->cellAt(i)->textField()->defaultTextFormat().color, 0x4A3B2Au);
        // The shown format is now 40 while the cell still remembers its 22.
        EXPECT_EQ(combo->cellAt(i)->ownTextFormat().size, 22);
    }
    combo->close();
    ASSERT_TRUE(h.tap("combo"));  // new rows get it as well
    EXPECT_EQ(combo->cellAt(1)->textFormat().size, 40);
    // This passes the same size 40 format under another name. If the box took it for a text style,
    // the size below would not return to 22.
    combo->setRendererStyle("padding", style);  // not a row style
    combo->clearRendererStyle("textFormat");
    EXPECT_EQ(combo->cellAt(1)->textField()->defaultTextFormat().size, 22);
}

TEST_F(ComboTest, TheFaceTakesItsOwnFormatAndInset) {
    TextFormat f;
    f.size = 40;
    f.leading = 10;
    combo->setTextFormat(f);
    combo->setTextPadding(15);
    auto tf = combo->textField();
    EXPECT_EQ(tf->defaultTextFormat().size, 40);
    EXPECT_DOUBLE_EQ(tf->x(), 15);
    // Centred in the face, and the face is exactly its size.
    EXPECT_NEAR(tf->y() + tf->height() / 2, 45, 1);
    // Measured in the box's own coordinates: neither the larger text nor the inset may stretch the
    // face.
    EXPECT_DOUBLE_EQ(combo->getBounds(combo.get()).width, 326);
    EXPECT_DOUBLE_EQ(combo->getBounds(combo.get()).height, 90);
    EXPECT_DOUBLE_EQ(combo->width(), 326);
}

// The selection follows its entry when others come or go before it. If the selected entry itself
// is removed, the index stays and the next entry moves into it, or drops to the new last one. An
// empty list or an index outside gives -1 and an empty label.
TEST_F(ComboTest, EntriesKeepTheSelectionInStep) {
    struct Case {
        const char* what;
        int selectedBefore;
        std::function<void(ComboBox&)> change;
        int selectedAfter;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"insert before the selection", 1, [](ComboBox& c) { c.addItemAt(ListItem("New"), 0); }, 2, "Intermediate"},
        {"insert after the selection", 1, [](ComboBox& c) { c.addItemAt(ListItem("New"), 2); }, 1, "Intermediate"},
        {"remove before the selection", 2, [](ComboBox& c) { c.removeItemAt(0); }, 1, "Advanced"},
        {"remove the selection", 1, [](ComboBox& c) { c.removeItemAt(1); }, 1, "Advanced"},
        {"remove the selected last entry", 2, [](ComboBox& c) { c.removeItemAt(2); }, 1, "Intermediate"},
        {"a shorter list", 2, [](ComboBox& c) { c.setDataProvider({{"Only"}}); }, 0, "Only"},
        {"a list of the same length", 2, [](ComboBox& c) { c.setDataProvider(numbered(3)); }, 2, "item 2"},
        {"remove everything", 1, [](ComboBox& c) { c.removeAll(); }, -1, ""},
        {"an index outside", 1, [](ComboBox& c) { c.setSelectedIndex(7); }, -1, ""},
        {"adding to an empty box", 0,
         [](ComboBox& c) {
             // Emptying the box leaves nothing selected, and the first entry added afterwards is
             // then selected by itself.
             c.removeAll();
             c.addItem(ListItem("First", "x"));
         },
         0, "First"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the three entries and the starting selection, since the cases before may have
        // left the box empty or with none selected.
        combo->setDataProvider(levels());
        combo->setSelectedIndex(c.selectedBefore);
        c.change(*combo);
        EXPECT_EQ(combo->selectedIndex(), c.selectedAfter);
        EXPECT_EQ(h.text("combo.label"), c.label);
    }
    // Holds the value added by the last case in the table, so that case has to stay last.
    EXPECT_EQ(combo->value(), "x");
    // The log is not cleared between cases, so this covers the whole table: changes made by code
    // send no event.
    EXPECT_TRUE(log.empty());
}

TEST_F(ComboTest, ChangingEntriesWhileOpenRebuildsTheRows) {
    ASSERT_TRUE(h.tap("combo"));
    combo->addItem(ListItem("Expert", "4"));
    EXPECT_EQ(combo->numCells(), 4);
    // Four rows of 80 less the window's 240.
    EXPECT_EQ(combo->maxScrollPosition(), 80);
    ASSERT_TRUE(h.tap("row_2"));
    EXPECT_EQ(log, (Log{"open", "close", "change:2"}));
    // An empty list cannot stay open, nor open.
    ASSERT_TRUE(h.tap("combo"));
    // The box closes by itself here, since there is no row left to show.
    combo->removeAll();
    EXPECT_FALSE(combo->isOpen());
    h.tap("combo");
    EXPECT_FALSE(combo->isOpen());
}

TEST_F(ComboTest, LeavingTheStageClosesTheList) {
    ASSERT_TRUE(h.tap("combo"));
    // The fixture still holds the box, so it lives on and can be asked about its state after
    // leaving.
    page->removeChild(combo);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_FALSE(listShown());
    // Unlike dispose(), leaving the stage still sends the close event.
    EXPECT_EQ(log, (Log{"open", "close"}));
}

TEST_F(ComboTest, DisabledBoxIgnoresTaps) {
    ASSERT_TRUE(h.tap("combo"));
    // Disabling also closes a list that is already open.
    combo->setEnabled(false);
    EXPECT_FALSE(combo->isOpen());
    h.tap("combo");
    EXPECT_FALSE(combo->isOpen());
    combo->setEnabled(true);
    ASSERT_TRUE(h.tap("combo"));
    EXPECT_TRUE(combo->isOpen());
}

TEST_F(ComboTest, DisposeTakesTheListAwayAndEndsTheBox) {
    ASSERT_TRUE(h.tap("combo"));
    combo->dispose();
    EXPECT_FALSE(listShown());
    EXPECT_EQ(log, Log{"open"});  // no close event, and no listener is left
    // dispose() drops the listeners others added to the box as well as those the box put on the
    // stage.
    EXPECT_FALSE(combo->hasEventListener(ComboBox::CHANGE));
    for (const char* t : {events::MOUSE_DOWN, events::MOUSE_MOVE, events::MOUSE_UP})
        EXPECT_FALSE(h.stage().hasEventListener(t)) << t;
    h.tap("combo");
    EXPECT_FALSE(combo->isOpen());
    // Opening by code is refused too, not only by a tap.
    combo->open();
    EXPECT_FALSE(combo->isOpen());
}

TEST_F(ComboTest, AChangeListenerMayEndAndDropTheBox) {
    // The listener gives up the page's reference and the fixture's, so the box can lose its last
    // owners in the middle of sending its own event. The 99 keeps this key apart from the
    // fixture's change listener.
    combo->addEventListener(ComboBox::CHANGE, ListenerKey::of(this, 99), [this](Event&) {
        combo->dispose();
        page->removeChild(combo);
        combo.reset();
    });
    ASSERT_TRUE(h.tap("combo"));
    ASSERT_TRUE(h.tap("row_1"));
    EXPECT_EQ(combo, nullptr);
    h.frames(2);
    // The stage no longer calls into the box.
    h.pressAt(10, 10);
    h.moveTo(20, 20);
    h.releaseAt(20, 20);
}

TEST_F(ComboTest, AnOpenBoxThatLeavesAndGoesAwayLeavesNothingBehind) {
    auto other = make<ComboBox>();
    other->setDataProvider(levels());
    h.stage().addChild(other);
    other->open();
    ASSERT_TRUE(other->isOpen());
    // A weak pointer watches the list without keeping it alive, so it can show when the box lets
    // go of it.
    std::weak_ptr<Sprite> otherList = other->dropdown();
    h.stage().removeChild(other);  // leaving the stage closes it first
    // The list is off the stage but still exists, because the box keeps it while closed.
    EXPECT_EQ(otherList.lock()->parent(), nullptr);
    other->open();  // off the stage with no parent: nowhere to open
    EXPECT_FALSE(other->isOpen());
    other.reset();
    EXPECT_TRUE(otherList.expired());
    // The fixture's box is still on the stage but closed, so this also shows that a closed box
    // keeps no mouse listeners there.
    for (const char* t : {events::MOUSE_DOWN, events::MOUSE_MOVE, events::MOUSE_UP})
        EXPECT_FALSE(h.stage().hasEventListener(t)) << t;
}

TEST_F(ComboTest, OffTheStageTheListOpensOnTheParent) {
    auto holder = make<Sprite>();
    auto box = make<ComboBox>();
    box->setDataProvider(levels());
    holder->addChild(box);
    box->open();
    ASSERT_TRUE(box->isOpen());
    // Without a stage to hang on, the list becomes a sibling of the box.
    EXPECT_EQ(box->dropdown()->parent(), holder.get());
    // Destroyed while open, the box takes its list off the parent.
    std::weak_ptr<Sprite> list = box->dropdown();
    holder->removeChild(box);
    EXPECT_TRUE(box->isOpen());  // never on the stage: no removal from it
    // The holder still has the list as a child and would keep it alive, so the box must remove it
    // on its way out, although the box itself has already left the holder.
    box.reset();
    EXPECT_TRUE(list.expired());
    EXPECT_EQ(holder->numChildren(), 0);
}
