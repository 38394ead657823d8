#pragma once
// A combo box: a closed face showing the selected entry's label and an arrow, and a drop-down
// list of the entries that a tap on the face opens.
//
// The list is put on top of the stage (or of the combo box's parent while the box is not on
// the stage), right under the face, or right above it when the stage has no room below. It
// shows rowCount rows and scrolls by dragging when there are more entries. A tap on a row
// selects it and closes the list; a press anywhere outside the list and the face closes it
// (the press still reaches what it landed on). Events, all sent on the combo box, not
// bubbling:
//   "open"   after the list has opened;
//   "close"  after the list has closed, for whatever reason (a row, a press outside, the face,
//            close(), the box leaving the stage), but not on dispose();
//   "change" after a tap on a row other than the selected one, after the list's "close".
// Code that sets the selection or the entries sends no change.
//
// Named children, for tests and tools: the face's label "label"; the list "dropdown" with the
// rows' container "list" and the rows "row_0", "row_1", ... (by entry index).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "DataProvider.h"
#include "ListCell.h"
#include "Sprite.h"
#include "Symbol.h"

namespace platform {

class Shape;
class Stage;
class TextField;
class MouseEvent;

class ComboBox : public Sprite {
public:
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* CHANGE = "change";
    // How far (list pixels) a finger moves on the list before it scrolls instead of tapping.
    static constexpr double kDragThreshold = 10;
    // Space between the face and the list.
    static constexpr double kListGap = 4;

    using CellFactory = std::function<std::shared_ptr<ListCell>()>;

    ComboBox();
    ~ComboBox() override;

    // Entries. A new list keeps the selected index when it is still inside, else selects the
    // first entry (none when empty). Adding to an empty box selects the first entry.
    void setDataProvider(DataProvider dp);
    const DataProvider& dataProvider() const { return data_; }
    void addItem(ListItem item);
    void addItemAt(ListItem item, int index);
    void removeItemAt(int index);
    void removeAll();
    int length() const { return data_.length(); }

    // -1: nothing selected. An index outside the entries selects nothing.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    // Null when nothing is selected.
    const ListItem* selectedItem() const { return data_.getItemAt(selectedIndex_); }
    // The selected entry's value, or its label when it has none; empty when nothing is selected.
    std::string value() const;

    // The face.
    void setSize(double w, double h);
    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    const std::shared_ptr<TextField>& textField() const { return textField_; }
    // The face label's format.
    void setTextFormat(const TextFormat& f);
    // Space between the face's left edge and its label.
    void setTextPadding(double px);
    double textPadding() const { return textPadding_; }
    // A disabled box ignores taps, is drawn faded, and closes its list.
    void setEnabled(bool v);
    bool enabled() const { return enabled_; }

    // The list.
    void setRowCount(int n);
    int rowCount() const { return rowCount_; }
    void setRowHeight(double h);
    double rowHeight() const { return rowHeight_; }
    // 0 (the default): as wide as the face.
    void setDropdownWidth(double w);
    double dropdownWidth() const;
    // Makes the rows of the list from the next opening on (null: plain ListCell).
    void setCellRenderer(CellFactory factory);
    // "textFormat": a format given to every row, in place of the row's own. Other names are
    // not styles of the rows and are ignored.
    void setRendererStyle(std::string_view name, const TextFormat& f);
    void clearRendererStyle(std::string_view name);
    const std::optional<TextFormat>& rendererTextFormat() const { return rendererFormat_; }

    void open();
    void close();
    bool isOpen() const { return open_; }
    // Whether the open list stands above the face (no room below).
    bool listAbove() const { return above_; }
    const std::shared_ptr<Sprite>& dropdown() const { return dropdown_; }
    // The rows of the open list (none while closed); null outside them.
    int numCells() const;
    std::shared_ptr<ListCell> cellAt(int index) const;
    // How far the list has been scrolled, from 0 to maxScrollPosition() (list pixels).
    double scrollPosition() const { return scroll_; }
    void setScrollPosition(double px);
    double maxScrollPosition() const;

    // The end of the box: closes the list without a close event, takes it off, and drops every
    // listener of the box; the box no longer opens. Taking the box itself off is the owner's.
    void dispose();

private:
    void drawFace();
    void layoutFace();
    // The arrow button's square in the face.
    Rect arrowBox() const;
    void buildRows();
    void drawDropdown();
    void placeDropdown();
    void applyScroll();
    void updateSelectionLook();
    void closeList(bool notify);
    void choose(int index);
    void listenStage(bool on);
    ListCell* cellOf(EventDispatcher* target) const;
    void endPress();
    int visibleRows() const;

    void onFaceClick(MouseEvent& e);
    void onRemovedFromStage(Event& e);
    void onListDown(MouseEvent& e);
    void onListClick(MouseEvent& e);
    void onStageDown(MouseEvent& e);
    void onStageMove(MouseEvent& e);
    void onStageUp(MouseEvent& e);

    DataProvider data_;
    int selectedIndex_ = -1;
    double faceW_ = 260, faceH_ = 72;
    double textPadding_ = 16;
    bool enabled_ = true;
    bool disposed_ = false;
    std::shared_ptr<TextField> textField_;

    int rowCount_ = 5;
    double rowHeight_ = 64;
    double dropdownWidth_ = 0;
    CellFactory factory_;
    std::optional<TextFormat> rendererFormat_;

    std::shared_ptr<Sprite> dropdown_;
    std::shared_ptr<Sprite> list_;
    std::shared_ptr<Shape> listMask_, frame_, scrollBar_;
    std::weak_ptr<DisplayObjectContainer> host_;
    std::weak_ptr<EventDispatcher> stage_;
    bool open_ = false;
    bool above_ = false;
    double scroll_ = 0;

    // The press on the list in progress.
    bool pressing_ = false;
    bool dragged_ = false;
    double pressY_ = 0, pressScroll_ = 0;
    std::weak_ptr<ListCell> pressedCell_;
};

}  // namespace platform
