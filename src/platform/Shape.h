#pragma once
// A display object that only draws vector graphics; hits on it go to its parent.
#include "DisplayObject.h"
#include "Graphics.h"

namespace platform {

class Shape : public DisplayObject {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    const Graphics* vectorGraphics() const override { return &graphics_; }
    bool hitContent(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }
    bool isInteractive() const override { return false; }

private:
    Graphics graphics_{this};
};

}  // namespace platform
