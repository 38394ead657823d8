// The level combo boxes' row: its own format, the list's format in its place, the nudge after
// the standard layout, and the level chooser's box as drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "com/tavrin/component/CustomCellRenderer.h"
#include "com/tavrin/component/LevelComboBox.h"
#include "platform/ComboBox.h"
#include "platform/ListCell.h"
#include "platform/Screenshot.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

using com::tavrin::component::CustomCellRenderer;
using platform::ComboBox;
using platform::ListCell;
using platform::ListItem;
using platform::TextFormat;

namespace {

TextFormat chooserFormat() {
    TextFormat f;
    f.font = "$font2";
    f.size = 40;
    f.color = 0x4A3B2A;
    return f;
}

// The level box of the unit choosers: 326 x 90, text at size 40 with leading 10 and 15 px in,
// a list 276 wide of three 80 px rows drawn by CustomCellRenderer at size 40.
std::shared_ptr<ComboBox> levelCombo() {
    auto combo = com::tavrin::component::makeLevelComboBox(com::tavrin::component::LevelComboStyle::games(), 1);
    combo->setName("combo");
    return combo;
}

}  // namespace

TEST(CustomCellRenderer, ShowsItsOwnFormatInAListThatSetsNone) {
    CustomCellRenderer cell;
    cell.setData(ListItem("Basic"), 0);
    for (const TextFormat& f : {cell.textField()->defaultTextFormat(), cell.textField()->getTextFormat()}) {
        EXPECT_EQ(f.font, "$font2");
        EXPECT_EQ(f.size, 30);
        EXPECT_EQ(f.color, 0x747070u);
    }
    EXPECT_EQ(cell.textField()->text(), "Basic");
}

TEST(CustomCellRenderer, TheListsFormatReplacesItsOwn) {
    CustomCellRenderer cell;
    cell.setData(ListItem("Intermediate"), 1);
    cell.setRendererTextFormat(chooserFormat());
    EXPECT_EQ(cell.textField()->getTextFormat().size, 40);
    EXPECT_EQ(cell.textField()->getTextFormat().color, 0x4A3B2Au);
    EXPECT_EQ(cell.ownTextFormat().size, 30);
    // Taken away again, the cell's own shows.
    cell.setRendererTextFormat(std::nullopt);
    EXPECT_EQ(cell.textField()->getTextFormat().size, 30);
    EXPECT_EQ(cell.textField()->getTextFormat().color, 0x747070u);
}

TEST(CustomCellRenderer, SitsFourRightAndTwoDownOfTheStandardLayout) {
    struct Case {
        const char* what;
        double w, h;
        std::optional<TextFormat> listFormat;
    };
    const Case cases[] = {
        {"own format, chooser row", 276, 80, std::nullopt},
        {"list format, chooser row", 276, 80, chooserFormat()},
        {"own format, small row", 180, 50, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CustomCellRenderer custom;
        ListCell plain;
        // The plain cell in the custom cell's own format, so only the layout differs.
        plain.setTextFormat(custom.ownTextFormat());
        for (ListCell* cell : {static_cast<ListCell*>(&custom), &plain}) {
            cell->setRendererTextFormat(c.listFormat);
            cell->setData(ListItem("Advanced"), 2);
            cell->setSize(c.w, c.h);
        }
        EXPECT_DOUBLE_EQ(custom.textField()->x(), plain.textField()->x() + 4);
        EXPECT_DOUBLE_EQ(custom.textField()->y(), plain.textField()->y() + 2);
        // Laid out again and again (selection, pressing, a new size), the nudge stays 4 and 2.
        for (int i = 0; i < 3; ++i) {
            custom.setSelected(i % 2 == 0);
            custom.setPressed(i % 2 == 1);
            plain.setSelected(i % 2 == 0);
            custom.setSize(c.w, c.h);
            custom.draw();
        }
        EXPECT_DOUBLE_EQ(custom.textField()->x(), plain.textField()->x() + 4);
        EXPECT_DOUBLE_EQ(custom.textField()->y(), plain.textField()->y() + 2);
    }
}

struct LevelComboTest : uitest::UiFixture {
    LevelComboTest() {
        root->graphics().beginFill(0xFFF6E5);
        root->graphics().drawRect(0, 0, 1080, 1920);
        root->graphics().endFill();
        combo = levelCombo();
        combo->setX(700);
        combo->setY(160);
        root->addChild(combo);
    }
    std::shared_ptr<ComboBox> combo;
};

TEST_F(LevelComboTest, TheChoosersRowsAreCustomCellsInTheListsFormat) {
    ASSERT_TRUE(h.tap("combo")) << h.lastError();
    ASSERT_EQ(combo->numCells(), 3);
    for (int i = 0; i < 3; ++i) {
        auto cell = std::dynamic_pointer_cast<CustomCellRenderer>(combo->cellAt(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textField()->getTextFormat().size, 40);
        EXPECT_EQ(cell->label(), Tamsel::levelName_ar[i + 1]);
        EXPECT_DOUBLE_EQ(cell->cellWidth(), 276);
        EXPECT_DOUBLE_EQ(cell->cellHeight(), 80);
    }
    // Without the list's format the rows fall back to their own.
    combo->clearRendererStyle("textFormat");
    EXPECT_EQ(combo->cellAt(0)->textField()->getTextFormat().size, 30);
    EXPECT_EQ(combo->cellAt(0)->textField()->getTextFormat().color, 0x747070u);

    ASSERT_TRUE(h.tap("row_1"));
    EXPECT_EQ(combo->value(), "2");
    EXPECT_EQ(h.text("combo.label"), "Intermediate");
}

TEST_F(LevelComboTest, AnOpenLevelBoxAsDrawn) {
    combo->setSelectedIndex(1);
    const char* dir = std::getenv("TAMSEL_SHOT_DIR");
    if (dir) {
        EXPECT_TRUE(platform::writeScreenshot(h.stage(), std::string(dir) + "/combo_closed.png"));
    }
    // The face's label fits beside the arrow button.
    EXPECT_LE(combo->textField()->x() + combo->textField()->textWidth(), 326 - 12 - 0.56 * 90);
    ASSERT_TRUE(h.tap("combo"));
    h.frames(1);
    if (dir) {
        EXPECT_TRUE(platform::writeScreenshot(h.stage(), std::string(dir) + "/combo_open.png"));
    }
    auto shot = platform::renderStageToSurface(h.stage());
    ASSERT_TRUE(shot);
    auto px = [&](double x, double y) {
        return platform::surfacePixel(shot.get(), static_cast<int>(x), static_cast<int>(y));
    };
    // The face is white inside its orange rim; its arrow button is orange.
    EXPECT_EQ(px(700 + 8, 160 + 45), 0xFFFFFFu);
    EXPECT_EQ(px(700 + 1, 160 + 45), 0xF2A93Bu);
    EXPECT_EQ(px(700 + 326 - 20, 160 + 45), 0xF2A93Bu);
    // The list hangs under the face; the selected row (the second) is highlighted, the first
    // is not.
    const double top = 160 + 90 + ComboBox::kListGap;
    const std::uint32_t plainRow = px(700 + 10, top + 40);
    const std::uint32_t chosenRow = px(700 + 10, top + 80 + 40);
    EXPECT_EQ(plainRow, 0xFFFDF7u);
    EXPECT_NE(chosenRow, plainRow);
    // Right of the 276 px list, under the face's far end: the page.
    EXPECT_EQ(px(700 + 300, top + 120), 0xFFF6E5u);
}
