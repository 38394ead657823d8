#pragma once
// The root of the display list: stage size, pointer and key input, focus and dragging.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DisplayObjectContainer.h"

namespace platform {

class Sprite;

class Stage : public DisplayObjectContainer {
public:
    explicit Stage(int width = 1080, int height = 1920);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    int frameRate() const { return 30; }

    // Pointer input in stage coordinates. Press sends mouseDown to the object under the
    // pointer; release sends mouseUp there, then click if it is the pressed object, otherwise
    // releaseOutside to the pressed object. Moving off an object sends it mouseOut.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool pointerIsDown() const { return pointerDown_; }

    // The interactive object a press at this point would reach (the stage when nothing else).
    DisplayObject* objectUnder(double x, double y);

    // Key input goes to the focused object (else the stage) and bubbles. Returns true when a
    // listener consumed it with preventDefault.
    bool keyDown(std::uint32_t keyCode, std::uint32_t charCode = 0);
    void keyUp(std::uint32_t keyCode);

    // Text from the keyboard or the IME for the focused input field.
    void textInput(const std::string& utf8);
    void textEditing(const std::string& composition);

    void setFocus(const std::shared_ptr<DisplayObject>& obj);
    std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
    // Whether an input field has focus (the app then turns the OS text input on).
    bool textInputWanted() const;

    // Dragging, driven by Sprite::startDrag.
    void beginDrag(Sprite* sprite, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(Sprite* sprite);

private:
    void updateDrag();
    int width_, height_;
    double mouseX_ = 0, mouseY_ = 0;
    bool pointerDown_ = false;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hover_;
    std::weak_ptr<DisplayObject> focus_;
    std::weak_ptr<DisplayObject> drag_;
    Point dragOffset_;
    std::optional<Rect> dragBounds_;
};

}  // namespace platform
