#pragma once
// Where the fixed-size stage sits in a window: scaled to fit with its proportions kept, and
// centred, leaving bars on two sides (left and right on a wide window, top and bottom on a
// tall one). Pointer positions from the window are mapped back to stage coordinates with it.
//
// The same math serves rendering (build it from the renderer's output size in pixels) and
// input (build it from the size the pointer events are given in; on high-density screens the
// two differ).
#include <algorithm>
#include <cmath>

#include "Geometry.h"

namespace platform {

struct Viewport {
    int windowWidth = 1080, windowHeight = 1920;
    int stageWidth = 1080, stageHeight = 1920;
    double scale = 1;
    double offsetX = 0, offsetY = 0;  // window position of the stage's top left corner

    static Viewport fit(int windowW, int windowH, int stageW = 1080, int stageH = 1920) {
        Viewport v;
        v.windowWidth = std::max(windowW, 0);
        v.windowHeight = std::max(windowH, 0);
        v.stageWidth = std::max(stageW, 1);
        v.stageHeight = std::max(stageH, 1);
        v.scale = std::min(static_cast<double>(v.windowWidth) / v.stageWidth,
                           static_cast<double>(v.windowHeight) / v.stageHeight);
        v.offsetX = (v.windowWidth - v.stageWidth * v.scale) / 2;
        v.offsetY = (v.windowHeight - v.stageHeight * v.scale) / 2;
        return v;
    }

    // Window pixel position to stage coordinates. Points in the bars map outside the stage
    // (below 0 or beyond its size); callers decide whether such a press counts.
    Point windowToStage(double wx, double wy) const {
        if (scale <= 0) return {0, 0};
        return {(wx - offsetX) / scale, (wy - offsetY) / scale};
    }
    Point stageToWindow(double sx, double sy) const { return {sx * scale + offsetX, sy * scale + offsetY}; }

    bool windowPointOnStage(double wx, double wy) const {
        const Point p = windowToStage(wx, wy);
        return p.x >= 0 && p.y >= 0 && p.x < stageWidth && p.y < stageHeight;
    }

    // Stage to window transform, for drawing.
    Matrix matrix() const { return {scale, 0, 0, scale, offsetX, offsetY}; }

    // The stage's area in window pixels (edges rounded to whole pixels).
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect stagePixels() const {
        const int l = static_cast<int>(std::lround(offsetX));
        const int t = static_cast<int>(std::lround(offsetY));
        const int r = static_cast<int>(std::lround(offsetX + stageWidth * scale));
        const int b = static_cast<int>(std::lround(offsetY + stageHeight * scale));
        return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
    }
};

}  // namespace platform
