#pragma once
// One row of a drop-down list: a label field inside a row sprite. The owning list gives each
// cell its size, its entry and whether it is the selected one; a text format the list sets for
// all its cells replaces the cell's own. Subclasses change the look by overriding drawLayout()
// (call the standard layout first, then move things) or drawBackground().
#include <memory>
#include <optional>
#include <string>

#include "DataProvider.h"
#include "Sprite.h"
#include "Symbol.h"

namespace platform {

class TextField;

class ListCell : public Sprite {
public:
    // Space between the cell's left and right edges and its label in the standard layout.
    static constexpr double kTextPadding = 12;
    // The cell's own text format until a subclass or the code sets another: the art's font in
    // the palette's text brown.
    static TextFormat defaultTextFormat();

    ListCell();
    ~ListCell() override;

    const std::shared_ptr<TextField>& textField() const { return textField_; }

    // The cell's own format: what it shows while the list sets none.
    void setTextFormat(const TextFormat& f);
    const TextFormat& ownTextFormat() const { return ownFormat_; }
    // The list's format for all its cells; nullopt gives the cell's own format back.
    void setRendererTextFormat(std::optional<TextFormat> f);
    const std::optional<TextFormat>& rendererTextFormat() const { return rendererFormat_; }
    // The format the label is drawn in.
    const TextFormat& textFormat() const { return rendererFormat_ ? *rendererFormat_ : ownFormat_; }

    // The entry the row shows and its position in the list.
    void setData(const ListItem& item, int index);
    const ListItem& data() const { return item_; }
    const std::string& label() const { return item_.label; }
    int index() const { return index_; }

    void setSize(double w, double h);
    double cellWidth() const { return width_; }
    double cellHeight() const { return height_; }

    // The selected row is highlighted; a pressed row (finger down on it) more strongly.
    void setSelected(bool v);
    bool selected() const { return selected_; }
    void setPressed(bool v);
    bool pressed() const { return pressed_; }

    // Applies the label and its format, draws the background and lays the cell out. Every
    // setter above calls it, so a cell is always drawn for its current state.
    void draw();

protected:
    // The standard layout: the label kTextPadding in from the left, as wide as the cell less
    // both paddings, as high as its text and centred vertically (on whole pixels).
    virtual void drawLayout();
    // A transparent fill over the whole row (so every point of it takes the press), a rounded
    // highlight when selected or pressed, and a thin separator above every row but the first.
    virtual void drawBackground();

private:
    std::shared_ptr<TextField> textField_;
    TextFormat ownFormat_;
    std::optional<TextFormat> rendererFormat_;
    ListItem item_;
    int index_ = -1;
    double width_ = 200, height_ = 60;
    bool selected_ = false, pressed_ = false;
};

}  // namespace platform
