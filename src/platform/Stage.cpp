/*
 * Turns raw pointer, key and text input into events on display objects. Pointer calls store the
 * position, find the object under it and compare that with the pressed and hovered ones to choose
 * the events. Keys and text go by the focus instead. Pressed, hovered, focused and dragged objects
 * are held weakly, so the stage does not keep them alive and each use locks them first.
 */
#include "Stage.h"

#include <algorithm>

#include "Sprite.h"
#include "TextField.h"

namespace platform {

Stage::Stage(int width, int height) : width_(width), height_(height) { setName("stage"); }

DisplayObject* Stage::objectUnder(double x, double y) {
    Hit h = findHit(x, y);
    return h.target ? h.target : this;
}

namespace {
void send(DisplayObject* target, const char* type, double x, double y) {
    if (!target) return;
    MouseEvent e(type, x, y, true);
    target->dispatchEvent(e);
}
}  // namespace

void Stage::pointerDown(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    pointerDown_ = true;
    DisplayObject* target = objectUnder(x, y);
    // Holds the target through the dispatches below, as a listener may drop the last other
    // reference to it.
    auto keep = target->sharedSelf();
    pressed_ = keep;
    hover_ = keep;
    // A press elsewhere than the focused input field takes the focus away.
    if (auto f = focus_.lock(); f && f.get() != target) {
        // When the press lands on another input field the focus is not cleared here: the setFocus
        // below moves it in one step, with a single FOCUS_OUT.
        if (!(target->asTextField() && target->asTextField()->isInput())) setFocus(nullptr);
    }
    if (auto* tf = target->asTextField(); tf && tf->isInput()) setFocus(keep);
    send(target, events::MOUSE_DOWN, x, y);
}

void Stage::pointerMove(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    DisplayObject* target = objectUnder(x, y);
    auto keep = target->sharedSelf();
    auto old = hover_.lock();
    if (old && old != keep) {
        // The pointer left the object (and every ancestor that does not hold the new one).
        send(old.get(), events::MOUSE_OUT, x, y);
    }
    if (old != keep) send(target, events::MOUSE_OVER, x, y);
    hover_ = keep;
    // The drag moves before MOUSE_MOVE is sent, so listeners read the sprite's new position; the
    // target was found before that move.
    updateDrag();
    send(target, events::MOUSE_MOVE, x, y);
}

void Stage::pointerUp(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    pointerDown_ = false;
    // The dragged sprite takes its final place before the hit test, so the release is judged
    // against where it ends up.
    updateDrag();
    DisplayObject* target = objectUnder(x, y);
    auto keep = target->sharedSelf();
    auto pressed = pressed_.lock();
    // Cleared before any event goes out; the local reference still decides between click and
    // releaseOutside after the MOUSE_UP listeners have run.
    pressed_.reset();
    send(target, events::MOUSE_UP, x, y);
    if (!pressed) return;
    if (pressed == keep) {
        send(target, events::CLICK, x, y);
    } else if (pressed->onStage()) {
        send(pressed.get(), events::RELEASE_OUTSIDE, x, y);
    }
}

bool Stage::keyDown(std::uint32_t keyCode, std::uint32_t charCode) {
    auto f = focus_.lock();
    if (f && f->onStage()) {
        // The focused text field gets the key first; if it handles it, no KEY_DOWN is sent and the
        // key counts as consumed.
        if (auto* tf = f->asTextField(); tf && tf->handleKey(keyCode)) return true;
    }
    KeyboardEvent e(events::KEY_DOWN, keyCode, charCode);
    EventDispatcher* target = (f && f->onStage()) ? static_cast<EventDispatcher*>(f.get()) : this;
    target->dispatchEvent(e);
    return e.isDefaultPrevented();
}

void Stage::keyUp(std::uint32_t keyCode) {
    KeyboardEvent e(events::KEY_UP, keyCode);
    auto f = focus_.lock();
    EventDispatcher* target = (f && f->onStage()) ? static_cast<EventDispatcher*>(f.get()) : this;
    target->dispatchEvent(e);
}

void Stage::textInput(const std::string& utf8) {
    if (auto f = focus_.lock(); f && f->onStage()) {
        if (auto* tf = f->asTextField()) tf->handleTextInput(utf8);
    }
}

void Stage::textEditing(const std::string& composition) {
    if (auto f = focus_.lock(); f && f->onStage()) {
        if (auto* tf = f->asTextField()) tf->handleComposition(composition);
    }
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& obj) {
    auto old = focus_.lock();
    if (old == obj) return;
    // The new focus is in place before the events, so a FOCUS_OUT listener asking for the focus
    // gets the new object. The old field's composition is emptied before it hears of the loss.
    focus_ = obj;
    if (old) {
        if (auto* tf = old->asTextField()) tf->handleComposition("");
        old->dispatchEvent(Event(events::FOCUS_OUT, true));
    }
    if (obj) obj->dispatchEvent(Event(events::FOCUS_IN, true));
}

bool Stage::textInputWanted() const {
    auto f = focus_.lock();
    if (!f || !f->onStage()) return false;
    auto* tf = f->asTextField();
    return tf && tf->isInput();
}

void Stage::beginDrag(Sprite* sprite, bool lockCenter, std::optional<Rect> bounds) {
    drag_ = sprite->sharedSelf();
    dragBounds_ = bounds;
    if (lockCenter || !sprite->parent()) {
        dragOffset_ = {0, 0};
    } else {
        const Point p = sprite->parent()->globalToLocal({mouseX_, mouseY_});
        // Keeps the grab point: a sprite at x 100 grabbed at 130 has offset -30, so a pointer at
        // 150 puts it at 120. With a zero offset its origin sits on the pointer.
        dragOffset_ = {sprite->x() - p.x, sprite->y() - p.y};
    }
    updateDrag();
}

void Stage::endDrag(Sprite* sprite) {
    // Another sprite's stopDrag leaves the current drag alone.
    if (drag_.lock().get() == sprite) drag_.reset();
}

void Stage::updateDrag() {
    auto d = drag_.lock();
    if (!d || !d->parent()) return;
    const Point p = d->parent()->globalToLocal({mouseX_, mouseY_});
    double nx = p.x + dragOffset_.x, ny = p.y + dragOffset_.y;
    if (dragBounds_) {
        // The width limits the sprite's x, not its right edge: x 50 and width 200 allow 50 to 250.
        // A negative width counts as 0, because std::clamp needs its low bound not above the high
        // one.
        nx = std::clamp(nx, dragBounds_->x, dragBounds_->x + std::max(0.0, dragBounds_->width));
        ny = std::clamp(ny, dragBounds_->y, dragBounds_->y + std::max(0.0, dragBounds_->height));
    }
    d->setX(nx);
    d->setY(ny);
}

}  // namespace platform
