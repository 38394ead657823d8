/*
 * Builds the level combo box from a style and reads the chosen level back from it. Both directions
 * share one convention: a row's value is its level as decimal text, written by makeLevelComboBox()
 * and compared by levelOf().
 */
#include "com/tavrin/component/LevelComboBox.h"

#include <string>

#include "com/tavrin/component/CustomCellRenderer.h"
#include "platform/ComboBox.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/Tamsel.h"

namespace com::tavrin::component {

std::shared_ptr<platform::ComboBox> makeLevelComboBox(const LevelComboStyle& style, std::uint32_t selLevel) {
    auto combo = std::make_shared<platform::ComboBox>();
    for (std::uint32_t l = 1; l <= 3; ++l) combo->addItem({Tamsel::levelName_ar[l], std::to_string(l)});
    // Rows count from 0 and levels from 1, so level 2 selects row 1.
    combo->setSelectedIndex(static_cast<int>(selLevel) - 1);
    platform::TextFormat text;
    text.font = "$font2";
    text.size = style.textSize;
    text.color = style.textColor;
    // Copied before the leading is set, so that only the face gets it and the rows keep the plain
    // format.
    platform::TextFormat face = text;
    face.leading = style.faceLeading;
    combo->setTextFormat(face);
    combo->setTextPadding(style.textPadding);
    combo->setSize(style.width, style.height);
    combo->setDropdownWidth(style.listWidth);
    combo->setRowHeight(style.rowHeight);
    combo->setRowCount(style.rows);
    combo->setCellRenderer([] { return std::make_shared<CustomCellRenderer>(); });
    combo->setRendererStyle("textFormat", text);
    return combo;
}

std::uint32_t levelOf(const platform::ComboBox& combo) {
    const std::string v = combo.value();
    // Any other value, an empty one included, counts as level 1.
    return v == "2" ? 2 : v == "3" ? 3 : 1;
}

void clearFocus() {
    if (platform::Runtime::exists()) platform::Runtime::current().stage().setFocus(nullptr);
}

}  // namespace com::tavrin::component
