#pragma once
// The level combo box of the unit choosers: one row a level, 1 to 3, labelled with the level's
// name and carrying its number, the shown level selected; its rows drawn by the choosers' cell
// renderer. The choosers differ only in sizes and type, given by a style.
#include <cstdint>
#include <memory>

namespace platform {
class ComboBox;
}

namespace com::tavrin::component {

struct LevelComboStyle {
    double width = 326, height = 90;
    double textSize = 40;  // the face and the rows, in the art's embedded font
    double faceLeading = 10;  // sets the face's label down into the middle of the box
    std::uint32_t textColor = 0x4A3B2A;
    double textPadding = 15;
    double listWidth = 276;
    double rowHeight = 80;
    int rows = 3;

    // The typing games' choosers.
    static LevelComboStyle games() { return {}; }
};

std::shared_ptr<platform::ComboBox> makeLevelComboBox(const LevelComboStyle& style, std::uint32_t selLevel);
// The level of the selected row, held to 1..3.
std::uint32_t levelOf(const platform::ComboBox& combo);
// Takes the keyboard focus from any field (opening the list, choosing a level).
void clearFocus();

}  // namespace com::tavrin::component
