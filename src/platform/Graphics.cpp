/*
 * Records drawing calls as a list of primitives and answers bounds and hit questions from that
 * list. A draw call copies the current fill and line style into its primitive, so a later style
 * change leaves earlier shapes alone. Storing a shape ends in changed(), which makes the cached
 * bounds stale and tells the owner, if there is one.
 */
#include "Graphics.h"

#include "DisplayObject.h"

#include <cmath>

namespace platform {

void Graphics::changed() {
    ++version_;
    if (owner_) owner_->drawingChanged();
}

GraphicsPrimitive Graphics::styled(GraphicsPrimitive::Kind kind) const {
    GraphicsPrimitive p;
    p.kind = kind;
    p.filled = filled_;
    p.fillColor = fillColor_;
    p.fillAlpha = fillAlpha_;
    p.lineWidth = lineWidth_;
    p.lineColor = lineColor_;
    p.lineAlpha = lineAlpha_;
    return p;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    auto p = styled(GraphicsPrimitive::Kind::Rect);
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    prims_.push_back(std::move(p));
    changed();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    auto p = styled(GraphicsPrimitive::Kind::RoundRect);
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    if (ellipseH < 0) ellipseH = ellipseW;
    // The ellipse sizes are diameters, hence the halves. The radius is capped at half of each
    // side: a 100 by 20 box with ellipseW 30 gets min(15, 15, 50, 10) = 10.
    p.radius = std::min({ellipseW / 2, ellipseH / 2, w / 2, h / 2});
    prims_.push_back(std::move(p));
    changed();
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    auto p = styled(GraphicsPrimitive::Kind::Ellipse);
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    prims_.push_back(std::move(p));
    changed();
}

void Graphics::drawPolygon(std::vector<Point> points) {
    if (points.size() < 2) return;
    auto p = styled(GraphicsPrimitive::Kind::Polygon);
    double l = points[0].x, t = points[0].y, r = l, b = t;
    for (auto& q : points) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        r = std::max(r, q.x);
        b = std::max(b, q.y);
    }
    p.x = l;
    p.y = t;
    p.w = r - l;
    p.h = b - t;
    p.points = std::move(points);
    prims_.push_back(std::move(p));
    changed();
}

Rect Graphics::bounds() const {
    // boundsVersion_ starts at the largest value while version_ starts at 0, so the first call
    // always computes.
    if (boundsVersion_ == version_) return bounds_;
    Rect r;
    for (const auto& p : prims_) {
        const double half = p.lineWidth / 2;
        // A line reaches half its width outside the box. The 1e-9 keeps a flat shape, such as a
        // horizontal two-point polygon, from being ignored by unite() as empty.
        r = r.unite({p.x - half, p.y - half, std::max(p.w, 1e-9) + 2 * half, std::max(p.h, 1e-9) + 2 * half});
    }
    bounds_ = r;
    boundsVersion_ = version_;
    return r;
}

namespace {
bool inPolygon(const std::vector<Point>& pts, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto& a = pts[i];
        const auto& b = pts[j];
        // Even-odd rule: each edge crossed to the right of the point flips the result. The first
        // test also rules out horizontal edges, which would divide by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool inPrimitive(const GraphicsPrimitive& p, double x, double y, double grow) {
    const double l = p.x - grow, t = p.y - grow, w = p.w + 2 * grow, h = p.h + 2 * grow;
    switch (p.kind) {
        case GraphicsPrimitive::Kind::Rect: return x >= l && x <= l + w && y >= t && y <= t + h;
        case GraphicsPrimitive::Kind::RoundRect: {
            if (!(x >= l && x <= l + w && y >= t && y <= t + h)) return false;
            const double r = p.radius + grow;
            // The nearest point of the inner box spanned by the corner centres; the point is
            // inside when it lies within r of it.
            const double cx = std::clamp(x, l + r, l + w - r), cy = std::clamp(y, t + r, t + h - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + 1e-9;
        }
        case GraphicsPrimitive::Kind::Ellipse: {
            // Shrinking by a line thicker than the ellipse leaves no interior.
            if (w <= 0 || h <= 0) return false;
            const double rx = w / 2, ry = h / 2, dx = x - (l + rx), dy = y - (t + ry);
            return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
        }
        case GraphicsPrimitive::Kind::Polygon: return inPolygon(p.points, x, y);
    }
    return false;
}
}  // namespace

bool Graphics::hitTest(double x, double y) const {
    for (const auto& p : prims_) {
        // An alpha-0 fill still takes hits; a line takes hits on its own width.
        if (p.filled && inPrimitive(p, x, y, 0)) return true;
        // Inside the outer edge but not the inner one: a 10 by 10 box with a line of 4 is hit at x
        // = -1 but not at its middle. inPolygon takes no grow, so both tests would agree for a
        // polygon; it is hit over its whole inside instead.
        if (p.lineWidth > 0 && inPrimitive(p, x, y, p.lineWidth / 2) &&
            (p.kind == GraphicsPrimitive::Kind::Polygon || !inPrimitive(p, x, y, -p.lineWidth / 2)))
            return true;
    }
    return false;
}

}  // namespace platform
