#pragma once
// A container with its own vector graphics (drawn below its children) and dragging.
#include <optional>

#include "DisplayObjectContainer.h"
#include "Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    const Graphics* vectorGraphics() const override { return &graphics_; }
    bool hitGraphics(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    // Follows the pointer until stopDrag, keeping x and y inside `bounds` (parent coordinates).
    void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

private:
    Graphics graphics_{this};
    bool buttonMode_ = false;
};

}  // namespace platform
