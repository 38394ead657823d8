/*
 * Draws the face and runs the drop-down list, which is a separate sprite placed in the stage or
 * the parent while open and kept for the next opening. Entries and the selected index are the
 * shared state: changes to them go through layoutFace() for the label and, while the list is open,
 * through the rows. Showing a list means building rows, drawing the panel, placing it and setting
 * the scroll, since each later step uses sizes from the entries. A tap on a row runs choose(),
 * which closes the list before it reports a change. Stage listeners exist only between opening and
 * closing.
 */
#include "ComboBox.h"

#include <algorithm>
#include <cmath>

#include "Shape.h"
#include "Stage.h"
#include "TextField.h"

namespace platform {

namespace {
constexpr std::uint32_t kCreamLight = 0xFFFDF7;
constexpr std::uint32_t kOrange = 0xF2A93B;
constexpr std::uint32_t kOrangeDark = 0xD68C1F;
constexpr std::uint32_t kBrown = 0x4A3B2A;
constexpr std::uint32_t kGrey = 0xD9D1C4;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kRim = 4;
constexpr double kListRadius = 16;
constexpr double kArrowInsetRight = 12;

// A stage listener sees a press on a descendant in the capture phase and a press on the stage
// itself at the target; the bubble phase of the first would be a second sighting.
bool firstSighting(const Event& e) { return e.eventPhase() != EventPhase::Bubbling; }

// Gives null for a null dispatcher or one that is not a display object, which the callers test
// for.
DisplayObject* asObject(EventDispatcher* d) { return dynamic_cast<DisplayObject*>(d); }
}  // namespace

ComboBox::ComboBox() {
    textField_ = make<TextField>();
    textField_->setName("label");
    textField_->setSelectable(false);
    TextFormat f = ListCell::defaultTextFormat();
    textField_->setDefaultTextFormat(f);
    addChild(textField_);
    setMouseChildren(false);
    setButtonMode(true);

    dropdown_ = make<Sprite>();
    dropdown_->setName("dropdown");
    list_ = make<Sprite>();
    list_->setName("list");
    listMask_ = make<Shape>();
    listMask_->setName("mask");
    scrollBar_ = make<Shape>();
    scrollBar_->setName("scrollBar");
    frame_ = make<Shape>();
    frame_->setName("frame");
    dropdown_->addChild(list_);
    dropdown_->addChild(listMask_);
    dropdown_->addChild(scrollBar_);
    dropdown_->addChild(frame_);
    // Rows scrolled out of view are cut off by this mask, which drawDropdown() keeps at the size
    // of the visible rows.
    list_->setMask(listMask_);

    addEventListener(events::CLICK, this, &ComboBox::onFaceClick);
    addEventListener(events::REMOVED_FROM_STAGE, this, &ComboBox::onRemovedFromStage);
    // Attached once for the life of the box, because the drop-down sprite is reused and just its
    // rows are rebuilt.
    dropdown_->addEventListener(events::MOUSE_DOWN, this, &ComboBox::onListDown);
    dropdown_->addEventListener(events::CLICK, this, &ComboBox::onListClick);
    drawFace();
}

ComboBox::~ComboBox() {
    // No events from here on: the box is going, and nobody may be called back about it.
    listenStage(false);
    // The drop-down is not a child of the box and others may hold a reference to it through
    // dropdown(), so it is detached by hand; its listeners would otherwise point at a destroyed
    // box.
    dropdown_->removeAllEventListeners();
    if (auto* p = dropdown_->parent()) p->removeChild(dropdown_.get());
}

// ---- entries and selection ----

void ComboBox::setDataProvider(DataProvider dp) {
    data_ = std::move(dp);
    // With entry 4 selected, a new list of 3 entries selects entry 0. A box with nothing selected
    // also gets entry 0 as soon as the list is not empty.
    if (selectedIndex_ < 0 || selectedIndex_ >= data_.length()) selectedIndex_ = data_.empty() ? -1 : 0;
    layoutFace();
    if (open_) {
        if (data_.empty()) {
            close();
            return;
        }
        buildRows();
        drawDropdown();
        placeDropdown();
        // Comes last, so that the old scroll position is clamped to the range of the new entries.
        setScrollPosition(scroll_);
    }
}

void ComboBox::addItem(ListItem item) { addItemAt(std::move(item), data_.length()); }

// Works on a copy and corrects the selection first, because setDataProvider() checks the index
// against the new list. With entry 2 selected, inserting at 1 makes it 3, while inserting at 5
// leaves it at 2.
void ComboBox::addItemAt(ListItem item, int index) {
    const bool wasEmpty = data_.empty();
    const int at = std::clamp(index, 0, data_.length());
    DataProvider dp = data_;
    dp.addItemAt(std::move(item), at);
    // The selected entry stays selected when one is put in front of it.
    if (wasEmpty)
        selectedIndex_ = 0;
    else if (selectedIndex_ >= at)
        ++selectedIndex_;
    setDataProvider(std::move(dp));
}

// An index outside the entries is ignored. Removing selected entry 3 of 4 gives min(3, 2) = 2;
// removing the sole entry gives min(0, -1) = -1, which means no selection.
void ComboBox::removeItemAt(int index) {
    if (index < 0 || index >= data_.length()) return;
    DataProvider dp = data_;
    dp.removeItemAt(index);
    // The entry after a removed selected one takes its place (the last one when it was last).
    if (index < selectedIndex_)
        --selectedIndex_;
    else if (index == selectedIndex_)
        selectedIndex_ = std::min(index, dp.length() - 1);
    setDataProvider(std::move(dp));
}

void ComboBox::removeAll() {
    selectedIndex_ = -1;
    // An open list is closed by this call, with its close event, since no entries are left.
    setDataProvider(DataProvider{});
}

void ComboBox::setSelectedIndex(int index) {
    selectedIndex_ = (index >= 0 && index < data_.length()) ? index : -1;
    layoutFace();
    updateSelectionLook();
}

std::string ComboBox::value() const {
    const ListItem* item = selectedItem();
    if (!item) return {};
    return item->value ? *item->value : item->label;
}

// ---- the face ----

void ComboBox::setSize(double w, double h) {
    faceW_ = std::max(0.0, w);
    faceH_ = std::max(0.0, h);
    drawFace();
    if (open_) {
        drawDropdown();
        placeDropdown();
    }
}

// The size seen from outside is the face size times the scale; the absolute value keeps it
// positive for a mirrored box. setWidth() and setHeight() undo this: at scale 2, a width of 520
// gives a face of 260. At scale 0 there is no such face size, so they do nothing.
double ComboBox::width() const { return faceW_ * std::abs(scaleX()); }
double ComboBox::height() const { return faceH_ * std::abs(scaleY()); }
void ComboBox::setWidth(double w) {
    if (scaleX() != 0) setSize(w / std::abs(scaleX()), faceH_);
}
void ComboBox::setHeight(double h) {
    if (scaleY() != 0) setSize(faceW_, h / std::abs(scaleY()));
}

void ComboBox::setTextFormat(const TextFormat& f) {
    textField_->setDefaultTextFormat(f);
    layoutFace();
}

void ComboBox::setTextPadding(double px) {
    textPadding_ = std::max(0.0, px);
    layoutFace();
}

void ComboBox::setEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    setButtonMode(v);
    // enabled_ is already false here, so a close listener that calls open() is turned away.
    if (!v) close();
    drawFace();
}

void ComboBox::drawFace() {
    Graphics& g = graphics();
    g.clear();
    const double w = faceW_, h = faceH_;
    // A face too small for its rim shows no shapes, but its label is still laid out.
    if (w <= 2 * kRim || h <= 2 * kRim) {
        layoutFace();
        return;
    }
    // The rim is drawn inside the face's box, so the face is exactly w x h.
    const double r = std::min(h / 3, 32.0);
    g.lineStyle(kRim, enabled_ ? kOrange : kGrey);
    g.beginFill(enabled_ ? kWhite : kCreamLight);
    // The path runs half a rim inside the edge because the stroke lies on both sides of it. The
    // corner argument is twice the radius: a face 72 high has r = 24 and passes 48.
    g.drawRoundRect(kRim / 2, kRim / 2, w - kRim, h - kRim, 2 * r);
    g.endFill();
    g.lineStyle(0);

    // The arrow button at the right end: a rounded orange square with a white triangle that
    // points down while the list is closed and up while it is open.
    const Rect arrow = arrowBox();
    // The arrow is left out when the face cannot hold it with the inset on both sides: a 40 pixel
    // arrow needs a face wider than 64.
    if (arrow.width > 0 && w > arrow.width + 2 * kArrowInsetRight) {
        const double s = arrow.width;
        g.beginFill(enabled_ ? kOrange : kGrey);
        g.drawRoundRect(arrow.x, arrow.y, s, s, 2 * std::round(s * 0.3));
        g.endFill();
        const double cx = arrow.x + s / 2, cy = arrow.y + s / 2, tw = s * 0.5, th = s * 0.28;
        g.beginFill(kWhite);
        if (open_) {
            g.drawPolygon({{cx - tw / 2, cy + th / 2}, {cx + tw / 2, cy + th / 2}, {cx, cy - th / 2}});
        } else {
            g.drawPolygon({{cx - tw / 2, cy - th / 2}, {cx + tw / 2, cy - th / 2}, {cx, cy + th / 2}});
        }
        g.endFill();
    }
    layoutFace();
}

Rect ComboBox::arrowBox() const {
    // On whole pixels: the software renderer leaves seams between the parts of a rounded
    // rectangle at fractional edges.
    const double s = std::max(0.0, std::round(std::min(faceH_ - 16, faceH_ * 0.56)));
    // For the default 260 x 72 face the side is round(min(56, 40.32)) = 40, at x = 208 and y = 16.
    // A face 16 or less high gives side 0, and drawFace() then draws no arrow.
    return {std::round(faceW_ - kArrowInsetRight - s), std::round((faceH_ - s) / 2), s, s};
}

// Copies the selected entry's label to the face and fits it in. Whatever changes the selection,
// the entries, the format or the face size has to end up here.
void ComboBox::layoutFace() {
    const ListItem* item = selectedItem();
    textField_->setText(item ? item->label : std::string());
    // Measured after the text is set, since the height is used below to centre the label; the
    // gutter is added for top and bottom.
    const double textH = textField_->textHeight() + 2 * TextField::kGutter;
    textField_->setX(textPadding_);
    // The label ends a little short of the arrow button.
    textField_->setWidth(std::max(0.0, arrowBox().x - 6 - textPadding_));
    textField_->setHeight(textH);
    textField_->setY(std::round((faceH_ - textH) / 2));
    textField_->setAlpha(enabled_ ? 1.0 : 0.5);
}

// ---- the list ----

void ComboBox::setRowCount(int n) {
    // The rows are not rebuilt, because each entry has a row whether it is in view or not; the
    // panel size, the placement and the scroll range do change.
    rowCount_ = std::max(1, n);
    if (open_) {
        drawDropdown();
        placeDropdown();
        setScrollPosition(scroll_);
    }
}

void ComboBox::setRowHeight(double h) {
    rowHeight_ = std::max(1.0, h);
    if (open_) {
        buildRows();
        drawDropdown();
        placeDropdown();
        setScrollPosition(scroll_);
    }
}

void ComboBox::setDropdownWidth(double w) {
    dropdownWidth_ = std::max(0.0, w);
    if (open_) {
        buildRows();
        drawDropdown();
    }
}

double ComboBox::dropdownWidth() const { return dropdownWidth_ > 0 ? dropdownWidth_ : faceW_; }

void ComboBox::setCellRenderer(CellFactory factory) { factory_ = std::move(factory); }

void ComboBox::setRendererStyle(std::string_view name, const TextFormat& f) {
    if (name != "textFormat") return;
    rendererFormat_ = f;
    // Updates the rows of an open list; rows made later take the stored format in buildRows().
    for (const auto& c : list_->children())
        if (auto* cell = dynamic_cast<ListCell*>(c.get())) cell->setRendererTextFormat(rendererFormat_);
}

void ComboBox::clearRendererStyle(std::string_view name) {
    if (name != "textFormat") return;
    rendererFormat_.reset();
    for (const auto& c : list_->children())
        if (auto* cell = dynamic_cast<ListCell*>(c.get())) cell->setRendererTextFormat(std::nullopt);
}

int ComboBox::visibleRows() const { return std::max(0, std::min(rowCount_, data_.length())); }

int ComboBox::numCells() const { return open_ ? list_->numChildren() : 0; }

std::shared_ptr<ListCell> ComboBox::cellAt(int index) const {
    if (!open_) return nullptr;
    return std::dynamic_pointer_cast<ListCell>(list_->getChildAt(index));
}

double ComboBox::maxScrollPosition() const {
    // With 12 entries, 5 visible rows and a row height of 64, this is 768 - 320 = 448. A list that
    // fits gives 0.
    return std::max(0.0, data_.length() * rowHeight_ - visibleRows() * rowHeight_);
}

void ComboBox::setScrollPosition(double px) {
    scroll_ = std::clamp(px, 0.0, maxScrollPosition());
    applyScroll();
}

void ComboBox::buildRows() {
    // The press in progress may refer to a row that is about to be dropped.
    endPress();
    list_->removeChildren();
    const double w = dropdownWidth();
    for (int i = 0; i < data_.length(); ++i) {
        std::shared_ptr<ListCell> cell = factory_ ? factory_() : nullptr;
        // A factory that returns null falls back to the plain row, so each entry still gets one.
        if (!cell) cell = make<ListCell>();
        cell->setName("row_" + std::to_string(i));
        cell->setSize(w, rowHeight_);
        cell->setRendererTextFormat(rendererFormat_);
        cell->setData(*data_.getItemAt(i), i);
        cell->setSelected(i == selectedIndex_);
        cell->setX(0);
        cell->setY(i * rowHeight_);
        list_->addChild(cell);
    }
}

void ComboBox::drawDropdown() {
    // The height follows the visible rows, so two entries with a row count of 5 give a panel two
    // rows high.
    const double w = dropdownWidth(), h = visibleRows() * rowHeight_;
    Graphics& g = dropdown_->graphics();
    g.clear();
    g.beginFill(kBrown, 0.15);
    g.drawRoundRect(0, 6, w, h, 2 * kListRadius);
    g.endFill();
    g.beginFill(kCreamLight);
    g.drawRoundRect(0, 0, w, h, 2 * kListRadius);
    g.endFill();

    Graphics& m = listMask_->graphics();
    m.clear();
    m.beginFill(kWhite);
    m.drawRect(0, 0, w, h);
    m.endFill();

    Graphics& f = frame_->graphics();
    f.clear();
    if (w > kRim && h > kRim) {
        f.lineStyle(kRim, kOrange);
        f.drawRoundRect(kRim / 2, kRim / 2, w - kRim, h - kRim, 2 * kListRadius);
    }
    // The scroll bar depends on the panel's width and height, so it is redrawn with them.
    applyScroll();
}

void ComboBox::applyScroll() {
    list_->setY(-scroll_);
    Graphics& g = scrollBar_->graphics();
    g.clear();
    const double maxScroll = maxScrollPosition();
    // The bar was cleared above, so a list that fits shows none.
    if (maxScroll <= 0) return;
    const double viewH = visibleRows() * rowHeight_, contentH = data_.length() * rowHeight_;
    const double track = viewH - 2 * 10;
    if (track <= 0) return;
    // The bar is to the track as the view is to the content, but at least 24 long. With 12 rows of
    // 64 and 5 visible, the track is 300 and the bar 300 * 320 / 768 = 125; at scroll 224 of 448
    // it starts at 10 + 175 * 0.5 = 97.5.
    const double barH = std::max(24.0, track * viewH / contentH);
    const double y = 10 + (track - barH) * (scroll_ / maxScroll);
    g.beginFill(kOrangeDark, 0.7);
    g.drawRoundRect(dropdownWidth() - 14, y, 6, barH, 6);
    g.endFill();
}

void ComboBox::placeDropdown() {
    auto host = host_.lock();
    if (!host) return;
    // The candidate corners are worked out in global coordinates, where they can be compared with
    // the stage height, and turned into the host's coordinates at the end.
    const Matrix m = concatenatedMatrix();
    const Matrix hm = host->concatenatedMatrix();
    const double viewH = visibleRows() * rowHeight_;
    const Point belowTop = m.apply({0, faceH_ + kListGap});
    const Point aboveTop = m.apply({0, -kListGap - viewH});
    above_ = false;
    // Without a stage there is no height to compare with, and the list stays below the face.
    if (const Stage* st = stage()) {
        const double belowBottom = m.apply({0, faceH_ + kListGap + viewH}).y;
        if (belowBottom > st->stageHeight()) {
            // Above only when there is more room there; a list that fits nowhere goes where
            // more of it shows.
            const double roomBelow = st->stageHeight() - belowTop.y;
            const double roomAbove = m.apply({0, -kListGap}).y;
            // An unscaled face 72 high at y = 600 on a stage 800 high, with a 320 high list, would
            // reach 996 below. There is room for 124 below and 596 above, so the list goes above,
            // with its top at 276.
            above_ = roomAbove > roomBelow;
        }
    }
    const Point p = host->globalToLocal(above_ ? aboveTop : belowTop);
    dropdown_->setX(p.x);
    dropdown_->setY(p.y);
    // The list sits in the host, not in the box, so the box's scale relative to the host is
    // carried over; a zero host scale falls back to 1.
    dropdown_->setScaleX(hm.a != 0 ? m.a / hm.a : 1);
    dropdown_->setScaleY(hm.d != 0 ? m.d / hm.d : 1);
}

void ComboBox::updateSelectionLook() {
    if (!open_) return;
    for (const auto& c : list_->children())
        if (auto* cell = dynamic_cast<ListCell*>(c.get())) cell->setSelected(cell->index() == selectedIndex_);
}

void ComboBox::open() {
    if (open_ || disposed_ || !enabled_ || data_.empty()) return;
    DisplayObjectContainer* host = stage();
    if (!host) host = parent();
    if (!host) return;
    // Held until the end, because a listener called from here may drop the last outside reference
    // to the box.
    auto keep = weak_from_this().lock();
    // Kept as a weak reference, so an open list does not keep its host alive.
    host_ = std::static_pointer_cast<DisplayObjectContainer>(host->sharedSelf());
    buildRows();
    open_ = true;
    drawDropdown();
    // The selected row is in view when the list opens.
    double pos = 0;
    if (selectedIndex_ >= 0) {
        const double viewH = visibleRows() * rowHeight_;
        // Puts the selected row at the bottom of the view: entry 7 with 5 rows of 64 gives 512 -
        // 320 = 192. Entry 2 would give a negative value and stays at 0.
        pos = std::max(0.0, (selectedIndex_ + 1) * rowHeight_ - viewH);
    }
    setScrollPosition(pos);
    host->addChild(dropdown_);
    placeDropdown();
    listenStage(true);
    drawFace();
    // Sent last, so a listener finds the list complete and may close it at once.
    dispatchEvent(Event(OPEN));
}

void ComboBox::close() { closeList(true); }

void ComboBox::closeList(bool notify) {
    if (!open_) return;
    auto keep = weak_from_this().lock();
    // Cleared first, so a close() reached from one of the steps below returns at once, and
    // drawFace() turns the arrow back down.
    open_ = false;
    listenStage(false);
    endPress();
    // The sprite may have been taken off its host already, hence the test for a parent.
    if (auto* p = dropdown_->parent()) p->removeChild(dropdown_.get());
    list_->removeChildren();
    host_.reset();
    drawFace();
    if (notify) dispatchEvent(Event(CLOSE));
}

void ComboBox::dispose() {
    auto keep = weak_from_this().lock();
    closeList(false);
    disposed_ = true;
    removeAllEventListeners();
    // The drop-down dispatches its own events, so clearing the box's listeners does not cover it.
    dropdown_->removeAllEventListeners();
}

void ComboBox::choose(int index) {
    auto keep = weak_from_this().lock();
    // Compared before the index is overwritten. The new selection is stored before the list
    // closes, so a close listener already reads the new value.
    const bool changed = index != selectedIndex_;
    selectedIndex_ = index;
    layoutFace();
    closeList(true);
    // A close listener may have disposed of the box, in which case no change is sent.
    if (changed && !disposed_) dispatchEvent(Event(CHANGE));
}

void ComboBox::listenStage(bool on) {
    if (on) {
        Stage* st = stage();
        // A list opened in a parent without a stage gets no stage listeners, so it neither scrolls
        // by dragging nor closes on a press outside.
        if (!st) return;
        // Remembered because the listeners must come off the same stage they were added to, even
        // when stage() no longer returns it.
        stage_ = st->weak_from_this();
        for (bool capture : {true, false}) {
            st->addEventListener(events::MOUSE_DOWN, this, &ComboBox::onStageDown, capture);
            st->addEventListener(events::MOUSE_MOVE, this, &ComboBox::onStageMove, capture);
            st->addEventListener(events::MOUSE_UP, this, &ComboBox::onStageUp, capture);
        }
        return;
    }
    if (auto st = stage_.lock()) {
        for (bool capture : {true, false}) {
            st->removeEventListener(events::MOUSE_DOWN, this, &ComboBox::onStageDown, capture);
            st->removeEventListener(events::MOUSE_MOVE, this, &ComboBox::onStageMove, capture);
            st->removeEventListener(events::MOUSE_UP, this, &ComboBox::onStageUp, capture);
        }
    }
    stage_.reset();
}

ListCell* ComboBox::cellOf(EventDispatcher* target) const {
    // The target may be something inside a row, so this climbs until it meets a direct child of
    // the row container. A press on the panel itself reaches the top and gives null.
    for (DisplayObject* o = asObject(target); o; o = o->parent()) {
        if (o->parent() == list_.get()) return dynamic_cast<ListCell*>(o);
    }
    return nullptr;
}

void ComboBox::endPress() {
    pressing_ = false;
    // The reference is weak, so a row that has been destroyed meanwhile is simply skipped.
    if (auto c = pressedCell_.lock()) c->setPressed(false);
    pressedCell_.reset();
}

// ---- pointer ----

void ComboBox::onFaceClick(MouseEvent&) {
    if (!enabled_ || disposed_) return;
    if (open_)
        close();
    else
        open();
}

void ComboBox::onRemovedFromStage(Event& e) {
    if (e.target() == this) close();
}

void ComboBox::onListDown(MouseEvent& e) {
    if (!open_) return;
    endPress();
    pressing_ = true;
    dragged_ = false;
    // Measured in the list's own coordinates, so the drag threshold and the scroll distance mean
    // list pixels at any scale.
    pressY_ = dropdown_->globalToLocal({e.stageX(), e.stageY()}).y;
    pressScroll_ = scroll_;
    if (ListCell* cell = cellOf(e.target())) {
        auto shared = std::static_pointer_cast<ListCell>(cell->sharedSelf());
        pressedCell_ = shared;
        shared->setPressed(true);
    }
}

void ComboBox::onListClick(MouseEvent& e) {
    // A click that ends a drag must not select the row under the finger.
    if (!open_ || dragged_) return;
    if (ListCell* cell = cellOf(e.target())) choose(cell->index());
}

void ComboBox::onStageDown(MouseEvent& e) {
    if (!open_ || !firstSighting(e)) return;
    DisplayObject* t = asObject(e.target());
    // Presses on the face are left to onFaceClick(): closing here would make the click that
    // follows open the list again.
    if (t && (dropdown_->contains(t) || contains(t))) return;
    close();
}

void ComboBox::onStageMove(MouseEvent& e) {
    if (!open_ || !pressing_ || !firstSighting(e)) return;
    const double dy = dropdown_->globalToLocal({e.stageX(), e.stageY()}).y - pressY_;
    // Movement counts as a drag just when there is something to scroll, so on a short list a
    // wobbling finger still taps. Once set, dragged_ stays set even if the finger returns to where
    // it started.
    if (!dragged_ && std::abs(dy) >= kDragThreshold && maxScrollPosition() > 0) {
        dragged_ = true;
        if (auto c = pressedCell_.lock()) c->setPressed(false);
    }
    // Worked out from the start of the press, not from the last move, so clamping at an end adds
    // no drift. Moving up by 30 from scroll 100 gives 130.
    if (dragged_) setScrollPosition(pressScroll_ - dy);
}

void ComboBox::onStageUp(MouseEvent& e) {
    if (!firstSighting(e)) return;
    // The click that may follow still reads dragged_; the next press resets it.
    endPress();
}

}  // namespace platform
