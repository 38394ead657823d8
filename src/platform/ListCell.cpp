/*
 * Draws a list row from its stored state: label, format, size, index and the selected and pressed
 * flags. The setters store their value and call draw(), which fills the label, clears the graphics
 * and then runs the two virtual steps, background before layout. Since everything is redrawn from
 * the fields, the setters can be called in any order.
 */
#include "ListCell.h"

#include <algorithm>
#include <cmath>

#include "TextField.h"

namespace platform {

namespace {
constexpr std::uint32_t kBrown = 0x4A3B2A;
constexpr std::uint32_t kOrange = 0xF2A93B;
constexpr std::uint32_t kGrey = 0xD9D1C4;
}  // namespace

TextFormat ListCell::defaultTextFormat() {
    TextFormat f;
    f.size = 36;
    f.color = kBrown;
    return f;
}

ListCell::ListCell() : ownFormat_(defaultTextFormat()) {
    textField_ = make<TextField>();
    textField_->setName("textField");
    textField_->setSelectable(false);
    textField_->setMouseEnabled(false);
    addChild(textField_);
    // The row takes the press wherever it lands, the label included.
    setMouseChildren(false);
    // Virtual calls made in a constructor stay in this class, so a subclass's drawLayout() or
    // drawBackground() first runs at the next draw().
    draw();
}

ListCell::~ListCell() = default;

void ListCell::setTextFormat(const TextFormat& f) {
    ownFormat_ = f;
    draw();
}

void ListCell::setRendererTextFormat(std::optional<TextFormat> f) {
    rendererFormat_ = std::move(f);
    draw();
}

void ListCell::setData(const ListItem& item, int index) {
    item_ = item;
    index_ = index;
    draw();
}

void ListCell::setSize(double w, double h) {
    width_ = std::max(0.0, w);
    height_ = std::max(0.0, h);
    draw();
}

void ListCell::setSelected(bool v) {
    // An unchanged flag costs no redraw.
    if (selected_ == v) return;
    selected_ = v;
    draw();
}

void ListCell::setPressed(bool v) {
    if (pressed_ == v) return;
    pressed_ = v;
    draw();
}

void ListCell::draw() {
    // Format and text are set before drawLayout(), which measures the text height.
    textField_->setDefaultTextFormat(textFormat());
    textField_->setText(item_.label);
    graphics().clear();
    drawBackground();
    drawLayout();
}

void ListCell::drawLayout() {
    const double textH = textField_->textHeight() + 2 * TextField::kGutter;
    textField_->setWidth(std::max(0.0, width_ - 2 * kTextPadding));
    textField_->setHeight(textH);
    textField_->setX(kTextPadding);
    // With a height of 60 and a textH of 45 the label sits at 7.5, rounded to 8. Text taller than
    // the cell gets a negative y and sticks out at both ends.
    textField_->setY(std::round((height_ - textH) / 2));
}

void ListCell::drawBackground() {
    Graphics& g = graphics();
    g.beginFill(0xFFFFFF, 0);
    g.drawRect(0, 0, width_, height_);
    g.endFill();
    if (selected_ || pressed_) {
        const double inset = 6, vInset = 4;
        const double hw = width_ - 2 * inset, hh = height_ - 2 * vInset;
        // A row no higher than 8 or no wider than 12 has no room left inside the insets and gets
        // no highlight.
        if (hw > 0 && hh > 0) {
            g.beginFill(kOrange, pressed_ ? 0.55 : 0.25);
            g.drawRoundRect(inset, vInset, hw, hh, std::min(24.0, hh));
            g.endFill();
        }
    }
    // index_ is -1 until setData(), so an unfilled cell has no separator either.
    if (index_ > 0 && width_ > 32) {
        g.beginFill(kGrey);
        g.drawRect(16, 0, width_ - 32, 2);
        g.endFill();
    }
}

}  // namespace platform
