#pragma once
// Vector drawing of a shape or sprite: filled and stroked rectangles, rounded rectangles,
// circles, ellipses and polygons, kept as a list of primitives in local coordinates.
#include <cstdint>
#include <vector>

#include "Geometry.h"

namespace platform {

struct GraphicsPrimitive {
    enum class Kind { Rect, RoundRect, Ellipse, Polygon };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, w = 0, h = 0;  // bounding box (ellipse: box of the ellipse)
    double radius = 0;  // corner radius of a rounded rectangle
    std::vector<Point> points;  // polygon vertices
    bool filled = false;
    std::uint32_t fillColor = 0;  // 0xRRGGBB
    double fillAlpha = 1;
    double lineWidth = 0;  // 0: no line
    std::uint32_t lineColor = 0;
    double lineAlpha = 1;
    bool operator==(const GraphicsPrimitive&) const = default;
};

class DisplayObject;

class Graphics {
public:
    // The object that draws it hears of every change (to keep its ancestors' bounds true).
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear() {
        prims_.clear();
        changed();
    }
    void beginFill(std::uint32_t color, double alpha = 1.0) {
        filled_ = true;
        fillColor_ = color;
        fillAlpha_ = alpha;
    }
    void endFill() { filled_ = false; }
    void lineStyle(double width, std::uint32_t color = 0, double alpha = 1.0) {
        lineWidth_ = width;
        lineColor_ = color;
        lineAlpha_ = alpha;
    }
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(std::vector<Point> points);

    const std::vector<GraphicsPrimitive>& primitives() const { return prims_; }
    bool empty() const { return prims_.empty(); }
    Rect bounds() const;
    // Whether a local point lies in a filled area (or on a line).
    bool hitTest(double x, double y) const;
    // Bumped on every change, so that a renderer can cache its triangles.
    std::uint64_t version() const { return version_; }

private:
    GraphicsPrimitive styled(GraphicsPrimitive::Kind kind) const;
    void changed();
    DisplayObject* owner_;
    std::vector<GraphicsPrimitive> prims_;
    bool filled_ = false;
    std::uint32_t fillColor_ = 0;
    double fillAlpha_ = 1;
    double lineWidth_ = 0;
    std::uint32_t lineColor_ = 0;
    double lineAlpha_ = 1;
    std::uint64_t version_ = 0;
    // The bounds of version boundsVersion_: every frame asks for them to cull.
    mutable Rect bounds_;
    mutable std::uint64_t boundsVersion_ = ~std::uint64_t{0};
};

}  // namespace platform
