#pragma once
// The row of the level combo boxes' drop-down lists: the art's embedded font at size 30 in a
// soft grey, its text nudged 4 px right and 2 px down from the standard cell layout. The
// choosers set a format for all rows of their lists, which replaces this one; the cell's own
// size and colour show only in a list that sets none.
#include "platform/ListCell.h"

namespace com::tavrin::component {

class CustomCellRenderer : public platform::ListCell {
public:
    static constexpr double kTextSize = 30;
    static constexpr std::uint32_t kTextColor = 0x747070;
    static constexpr double kShiftX = 4;
    static constexpr double kShiftY = 2;

    CustomCellRenderer();

protected:
    void drawLayout() override;
};

}  // namespace com::tavrin::component
