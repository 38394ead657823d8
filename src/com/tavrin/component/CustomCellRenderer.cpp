/*
 * Gives a list cell its default text format when built and shifts its text field after the
 * standard layout.
 */
#include "CustomCellRenderer.h"

#include "platform/TextField.h"

namespace com::tavrin::component {

CustomCellRenderer::CustomCellRenderer() {
    platform::TextFormat f;
    f.font = "$font2";
    f.size = kTextSize;
    f.color = kTextColor;
    setTextFormat(f);
}

void CustomCellRenderer::drawLayout() {
    // Must run first, since the shifts add to the position it leaves.
    ListCell::drawLayout();
    const auto& tf = textField();
    tf->setX(tf->x() + kShiftX);
    tf->setY(tf->y() + kShiftY);
}

}  // namespace com::tavrin::component
