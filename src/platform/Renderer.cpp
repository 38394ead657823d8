#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "SurfaceTurn.h"
#include "DisplayObjectContainer.h"
#include "FontEngine.h"
#include "Shape.h"
#include "Sprite.h"
#include "Stage.h"
#include "TextField.h"

namespace platform {

namespace {

// Largest distance (output pixels) between a curve and the chords that stand for it.
constexpr double kCurveTolerance = 0.3;
// A mitred corner of a polygon's line reaches at most this many half widths out.
constexpr double kMiterLimit = 4.0;
// Cached things not drawn for this many frames are dropped (30 s at 30 frames a second).
constexpr std::uint64_t kIdleFrames = 900;
constexpr std::uint64_t kSweepEvery = 60;
// Bytes of turned text pictures kept (a few thousand short words at whole degrees).
constexpr std::size_t kTurnedTextBudget = std::size_t{96} << 20;

SDL_Color color(std::uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
            static_cast<Uint8>(rgb & 0xFF), static_cast<Uint8>(std::lround(a * 255))};
}

// Chords for an arc of `sweep` radians at radius `r` (local units).
int arcSegments(double r, double pixelScale, double sweep) {
    const double rp = r * pixelScale;
    if (rp <= kCurveTolerance) return 1;
    const double step = 2 * std::acos(std::max(-1.0, 1 - kCurveTolerance / rp));
    const int n = static_cast<int>(std::ceil(sweep / std::max(step, 1e-3)));
    return std::clamp(n, 2, 256);
}

void addVertex(Mesh& m, double x, double y, SDL_Color c) {
    m.vertices.push_back({{static_cast<float>(x), static_cast<float>(y)}, c, {0, 0}});
}

// Closes the part made of the vertices and indices added since `firstVertex` and
// `firstIndex`. Triangles of one opacity that follow each other are one part.
void endPart(Mesh& m, Mesh::Part::Kind kind, int firstVertex, int firstIndex, SDL_Color c) {
    Mesh::Part p;
    p.kind = kind;
    p.opaque = c.a == 255;
    p.first = firstVertex;
    p.count = static_cast<int>(m.vertices.size()) - firstVertex;
    p.firstIndex = firstIndex;
    p.indexCount = static_cast<int>(m.indices.size()) - firstIndex;
    if (p.indexCount <= 0) return;
    if (!p.opaque) m.opaque = false;
    if (kind == Mesh::Part::Kind::Triangles && !m.parts.empty()) {
        Mesh::Part& last = m.parts.back();
        if (last.kind == kind && last.when == p.when && last.opaque == p.opaque &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.count += p.count;
            last.indexCount += p.indexCount;
            return;
        }
    }
    m.parts.push_back(p);
}

int vertexCount(const Mesh& m) { return static_cast<int>(m.vertices.size()); }
int indexCount(const Mesh& m) { return static_cast<int>(m.indices.size()); }

// Closed outlines, clockwise on screen (y down).
void roundRectPath(double x, double y, double w, double h, double r, int segs, std::vector<Point>& out) {
    out.clear();
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
    for (int k = 0; k < 4; ++k) {
        const double a0 = M_PI + k * M_PI / 2;
        for (int i = 0; i <= segs; ++i) {
            const double a = a0 + (M_PI / 2) * i / segs;
            out.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    }
}

// Starts at the top.
void ellipsePath(double cx, double cy, double rx, double ry, int segs, std::vector<Point>& out) {
    out.clear();
    for (int i = 0; i < segs; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / segs;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

// A convex outline cut zigzag from both ends of the path into bands. Unlike a fan, whose
// long thin triangles make a rasteriser walk large empty boxes, each band covers little more
// than its own box. A 4-point outline becomes the two triangles (0 1 2) (0 2 3), which the
// software renderer fills as a rectangle when it is upright.
void fillConvex(const std::vector<Point>& path, SDL_Color c, Mesh& m) {
    const int n = static_cast<int>(path.size());
    if (n < 3) return;
    const int base = vertexCount(m), firstIndex = indexCount(m);
    for (const auto& p : path) addVertex(m, p.x, p.y, c);
    bandConvex(m.vertices.data(), base, n, m.indices);
    endPart(m, Mesh::Part::Kind::Convex, base, firstIndex, c);
}

void fillRect(double x, double y, double w, double h, SDL_Color c, Mesh& m) {
    if (w <= 0 || h <= 0) return;
    const int base = vertexCount(m), firstIndex = indexCount(m);
    addVertex(m, x, y, c);
    addVertex(m, x + w, y, c);
    addVertex(m, x + w, y + h, c);
    addVertex(m, x, y + h, c);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    endPart(m, Mesh::Part::Kind::Rect, base, firstIndex, c);
}

// The band between an upright outer rectangle and the inner one `w` inside it, as four
// rectangles (the same area as the mitred ring of the two outlines).
void fillFrame(double x, double y, double w, double h, double width, SDL_Color c, Mesh& m) {
    fillRect(x, y, w, width, c, m);
    fillRect(x, y + h - width, w, width, c, m);
    fillRect(x, y + width, width, h - 2 * width, c, m);
    fillRect(x + w - width, y + width, width, h - 2 * width, c, m);
}

// A filled rounded rectangle: one convex outline, filled row by row like any other, so that
// turned it has no seams (pieces cut apart and rasterised each by its own rule leave gaps).
void fillRoundRect(double x, double y, double w, double h, double r, int segs, SDL_Color c, Mesh& m) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0) {
        fillRect(x, y, w, h, c, m);
        return;
    }
    std::vector<Point> path;
    roundRectPath(x, y, w, h, r, segs, path);
    fillConvex(path, c, m);
}

// The band between two closed outlines of the same number of points (outer points first,
// then the inner ones). Between two convex outlines it is a Ring part, drawn row by row.
void fillRing(const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c, Mesh& m,
              bool convex = true) {
    const int n = static_cast<int>(outer.size());
    if (n < 2 || inner.size() != outer.size()) return;
    const int base = vertexCount(m), firstIndex = indexCount(m);
    for (const auto& p : outer) addVertex(m, p.x, p.y, c);
    for (const auto& p : inner) addVertex(m, p.x, p.y, c);
    for (int i = 0; i < n; ++i) {
        const int o0 = base + i, i0 = o0 + n;
        const int o1 = base + (i + 1) % n, i1 = o1 + n;
        m.indices.insert(m.indices.end(), {o0, i0, o1, i0, i1, o1});
    }
    endPart(m, convex && n >= 3 ? Mesh::Part::Kind::Ring : Mesh::Part::Kind::Triangles, base, firstIndex, c);
    if (convex && n >= 3) m.parts.back().count = n;  // the outer outline; the inner one follows it
}

void drawnWhenFaded(Mesh& m, std::size_t firstPart) {
    for (std::size_t i = firstPart; i < m.parts.size(); ++i) m.parts[i].when = Mesh::Part::When::Faded;
}

// Gives a filled outline with an opaque band of line round it (the parts from `firstPart` on,
// the ring last) its unfaded form: the ring's outer outline in the line's colour, then its inner
// outline `inner` in the fill's colour. The fill covers the inner outline, so the pixels are
// the fill's and the line's as drawn one over the other.
void addSolidForm(Mesh& m, std::size_t firstPart, const std::vector<Point>& inner, SDL_Color fill) {
    if (m.parts.size() <= firstPart || m.parts.back().kind != Mesh::Part::Kind::Ring) return;
    drawnWhenFaded(m, firstPart);
    const Mesh::Part ring = m.parts.back();
    Mesh::Part outer = ring;
    outer.kind = Mesh::Part::Kind::Convex;
    outer.when = Mesh::Part::When::Unfaded;
    outer.firstIndex = indexCount(m);
    bandConvex(m.vertices.data(), ring.first, ring.count, m.indices);
    outer.indexCount = indexCount(m) - outer.firstIndex;
    m.parts.push_back(outer);
    fillConvex(inner, fill, m);
    m.parts.back().when = Mesh::Part::When::Unfaded;
}

void fillQuad(Point a, Point b, Point c, Point d, SDL_Color col, Mesh& m) {
    const int base = vertexCount(m), firstIndex = indexCount(m);
    addVertex(m, a.x, a.y, col);
    addVertex(m, b.x, b.y, col);
    addVertex(m, c.x, c.y, col);
    addVertex(m, d.x, d.y, col);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    endPart(m, Mesh::Part::Kind::Triangles, base, firstIndex, col);
}

bool samePoint(const Point& a, const Point& b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void cleanPolygon(const std::vector<Point>& in, std::vector<Point>& out) {
    out.clear();
    for (const auto& p : in)
        if (out.empty() || !samePoint(out.back(), p)) out.push_back(p);
    while (out.size() > 1 && samePoint(out.front(), out.back())) out.pop_back();
}

// The outline of a closed polygon's line: each vertex pushed out and in along its mitre.
void polygonStroke(const std::vector<Point>& pts, double hw, SDL_Color c, Mesh& m, std::vector<Point>& outer,
                   std::vector<Point>& inner) {
    const int n = static_cast<int>(pts.size());
    outer.clear();
    inner.clear();
    auto normal = [&](int i) {  // left normal of edge i -> i+1
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        return len > 0 ? Point{-dy / len, dx / len} : Point{0, 0};
    };
    for (int i = 0; i < n; ++i) {
        const Point n0 = normal((i + n - 1) % n), n1 = normal(i);
        Point dir{n0.x + n1.x, n0.y + n1.y};
        const double dl = std::hypot(dir.x, dir.y);
        double len = hw;
        if (dl < 1e-9) {
            dir = n1;
        } else {
            dir = {dir.x / dl, dir.y / dl};
            const double cosHalf = dir.x * n1.x + dir.y * n1.y;
            len = cosHalf > 1e-9 ? std::min(hw / cosHalf, hw * kMiterLimit) : hw * kMiterLimit;
        }
        outer.push_back({pts[i].x + dir.x * len, pts[i].y + dir.y * len});
        inner.push_back({pts[i].x - dir.x * len, pts[i].y - dir.y * len});
    }
    fillRing(outer, inner, c, m, false);
}

void tessellatePrimitive(const GraphicsPrimitive& p, double pixelScale, Mesh& m, std::vector<Point>& a,
                         std::vector<Point>& b, std::vector<int>& tri) {
    using K = GraphicsPrimitive::Kind;
    const bool line = p.lineWidth > 0;
    const double hw = p.lineWidth / 2;
    const SDL_Color fill = color(p.fillColor, p.fillAlpha);
    const SDL_Color stroke = color(p.lineColor, p.lineAlpha);
    switch (p.kind) {
        case K::Rect: {
            if (p.w < 0 || p.h < 0) return;
            const std::size_t firstPart = m.parts.size();
            if (p.filled) fillRect(p.x, p.y, p.w, p.h, fill, m);
            if (line) {
                if (p.w > 2 * hw && p.h > 2 * hw) {
                    fillFrame(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, 2 * hw, stroke, m);
                    if (p.filled && fill.a == 255 && stroke.a == 255) {
                        // Unfaded: the frame's outer rectangle, and the fill's inside it.
                        drawnWhenFaded(m, firstPart);
                        fillRect(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, stroke, m);
                        fillRect(p.x + hw, p.y + hw, p.w - 2 * hw, p.h - 2 * hw, fill, m);
                        m.parts[m.parts.size() - 2].when = m.parts.back().when = Mesh::Part::When::Unfaded;
                    }
                } else
                    fillRect(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, stroke, m);
            }
            return;
        }
        case K::RoundRect: {
            if (p.w < 0 || p.h < 0) return;
            const int segs = std::max(1, arcSegments(p.radius + hw, pixelScale, M_PI / 2));
            const std::size_t firstPart = m.parts.size();
            if (p.filled) fillRoundRect(p.x, p.y, p.w, p.h, p.radius, segs, fill, m);
            if (line) {
                roundRectPath(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, p.radius + hw, segs, a);
                if (p.w > 2 * hw && p.h > 2 * hw) {
                    roundRectPath(p.x + hw, p.y + hw, p.w - 2 * hw, p.h - 2 * hw, std::max(0.0, p.radius - hw), segs,
                                  b);
                    fillRing(a, b, stroke, m);
                    if (p.filled && fill.a == 255 && stroke.a == 255) addSolidForm(m, firstPart, b, fill);
                } else {
                    fillRoundRect(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, p.radius + hw, segs, stroke, m);
                }
            }
            return;
        }
        case K::Ellipse: {
            if (p.w <= 0 || p.h <= 0) return;
            const double rx = p.w / 2, ry = p.h / 2, cx = p.x + rx, cy = p.y + ry;
            const int segs = std::max(8, arcSegments(std::max(rx, ry) + hw, pixelScale, 2 * M_PI));
            const std::size_t firstPart = m.parts.size();
            if (p.filled) {
                ellipsePath(cx, cy, rx, ry, segs, a);
                fillConvex(a, fill, m);
            }
            if (line) {
                ellipsePath(cx, cy, rx + hw, ry + hw, segs, a);
                if (rx > hw && ry > hw) {
                    ellipsePath(cx, cy, rx - hw, ry - hw, segs, b);
                    fillRing(a, b, stroke, m);
                    if (p.filled && fill.a == 255 && stroke.a == 255) addSolidForm(m, firstPart, b, fill);
                } else {
                    fillConvex(a, stroke, m);
                }
            }
            return;
        }
        case K::Polygon: {
            cleanPolygon(p.points, a);
            if (p.filled && a.size() >= 3) {
                tri.clear();
                triangulatePolygon(a, tri);
                const int base = vertexCount(m), firstIndex = indexCount(m);
                for (const auto& q : a) addVertex(m, q.x, q.y, fill);
                for (int i : tri) m.indices.push_back(base + i);
                endPart(m, Mesh::Part::Kind::Triangles, base, firstIndex, fill);
            }
            if (line) {
                if (a.size() == 2) {
                    // A single segment: a bar of the line's width.
                    const double dx = a[1].x - a[0].x, dy = a[1].y - a[0].y, len = std::hypot(dx, dy);
                    const Point nrm{-dy / len * hw, dx / len * hw};
                    fillQuad({a[0].x + nrm.x, a[0].y + nrm.y}, {a[1].x + nrm.x, a[1].y + nrm.y},
                             {a[1].x - nrm.x, a[1].y - nrm.y}, {a[0].x - nrm.x, a[0].y - nrm.y}, stroke, m);
                } else if (a.size() >= 3) {
                    std::vector<Point> src(a);  // outlines below reuse a and b
                    polygonStroke(src, hw, stroke, m, a, b);
                }
            }
            return;
        }
    }
}

// The cache entry at this object's address was made for this object, not for one that lived
// there before. While the entry's owner lives it is this object (two live objects never share
// an address), which spares taking a weak reference on every draw.
bool sameOwner(const std::weak_ptr<const void>& cached, const EventDispatcher& owner) {
    if (!cached.expired()) return true;
    const std::weak_ptr<const void> self = owner.weak_from_this();
    return !cached.owner_before(self) && !self.owner_before(cached);
}

const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Asks for the memory that drawing reads of an object (its first lines hold what the walk and
// the shapes and texts read).
void prefetchObject(const DisplayObject* o) {
    const auto* p = reinterpret_cast<const char*>(o);
    for (int line = 0; line < 7; ++line) __builtin_prefetch(p + 64 * line);
}

void prefetchChildren(DisplayObject& obj) {
    if (const DisplayObjectContainer* box = obj.asContainer()) {
        const auto& kids = box->children();
        for (std::size_t i = 0; i < kids.size() && i < 4; ++i) prefetchObject(kids[i].get());
    }
}

// Upright and not mirrored: a texture over the quad (x, y, w, h) is a plain copy, the software
// renderer's fastest way.
bool isUprightCopy(const Matrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

SDL_Rect uprightQuad(const Matrix& m, float x, float y, float w, float h) {
    const Point p0 = m.apply({x, y}), p1 = m.apply({x + w, y + h});
    return pixelRect({static_cast<float>(p0.x), static_cast<float>(p0.y)},
                     {static_cast<float>(p1.x), static_cast<float>(p1.y)});
}

Uint8 alphaByte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

std::size_t hashOf(const std::vector<GraphicsPrimitive>& prims, double scale) {
    std::size_t h = std::hash<double>{}(scale);
    auto mix = [&h](auto v) { h ^= std::hash<decltype(v)>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const auto& p : prims) {
        mix(static_cast<int>(p.kind));
        for (double v : {p.x, p.y, p.w, p.h, p.radius, p.fillAlpha, p.lineWidth, p.lineAlpha}) mix(v);
        mix(p.filled);
        mix(p.fillColor);
        mix(p.lineColor);
        for (const auto& q : p.points) {
            mix(q.x);
            mix(q.y);
        }
    }
    return h;
}

}  // namespace

// --- tessellation -------------------------------------------------------------------------

void triangulatePolygon(const std::vector<Point>& pts, std::vector<int>& out) {
    std::vector<int> idx;
    idx.reserve(pts.size());
    for (int i = 0; i < static_cast<int>(pts.size()); ++i)
        if (idx.empty() || !samePoint(pts[idx.back()], pts[i])) idx.push_back(i);
    while (idx.size() > 1 && samePoint(pts[idx.front()], pts[idx.back()])) idx.pop_back();
    if (idx.size() < 3) return;

    double area = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        const Point& p = pts[idx[i]];
        const Point& q = pts[idx[(i + 1) % idx.size()]];
        area += p.x * q.y - q.x * p.y;
    }
    if (std::abs(area) < 1e-12) return;
    if (area < 0) std::reverse(idx.begin(), idx.end());

    auto inTriangle = [](const Point& p, const Point& a, const Point& b, const Point& c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };

    size_t i = 0;
    while (idx.size() > 3) {
        const size_t n = idx.size();
        bool cut = false;
        for (size_t tries = 0; tries < n; ++tries, i = (i + 1) % n) {
            const int ip = idx[(i + n - 1) % n], ic = idx[i], in = idx[(i + 1) % n];
            const Point &a = pts[ip], &b = pts[ic], &c = pts[in];
            const double turn = cross(a, b, c);
            if (std::abs(turn) < 1e-12) {  // collinear: the vertex adds no area
                idx.erase(idx.begin() + static_cast<long>(i));
                cut = true;
                break;
            }
            if (turn < 0) continue;  // reflex
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                const int j = idx[k];
                if (j == ip || j == ic || j == in) continue;
                const Point& p = pts[j];
                if (samePoint(p, a) || samePoint(p, b) || samePoint(p, c)) continue;
                if (inTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ip, ic, in});
            idx.erase(idx.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) {
            // No ear: the outline crosses itself. Cut a vertex anyway so the loop ends; the
            // result covers roughly the right area.
            const size_t k = i % n;
            out.insert(out.end(), {idx[(k + n - 1) % n], idx[k], idx[(k + 1) % n]});
            idx.erase(idx.begin() + static_cast<long>(k));
        }
        if (i >= idx.size()) i = 0;
    }
    if (std::abs(cross(pts[idx[0]], pts[idx[1]], pts[idx[2]])) >= 1e-12)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
}

void tessellate(const Graphics& g, double pixelScale, Mesh& out) {
    out.clear();
    std::vector<Point> a, b;
    std::vector<int> tri;
    for (const auto& p : g.primitives()) tessellatePrimitive(p, pixelScale, out, a, b, tri);
}

void bandConvex(const SDL_Vertex* vertices, int first, int count, std::vector<int>& out) {
    const int n = count;
    if (n < 3) return;
    const SDL_Vertex* v = vertices + first;
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (v[i].position.y < v[top].position.y) top = i;
    auto at = [&](int i) { return first + (top + i) % n; };
    // Down both sides from the top at once, always taking the higher of the two next
    // vertices, so that every triangle spans as few rows as the outline allows.
    int lo = 0, hi = n - 1;
    while (hi - lo >= 2) {
        if (v[at(lo + 1) - first].position.y <= v[at(hi - 1) - first].position.y) {
            out.insert(out.end(), {at(lo), at(lo + 1), at(hi)});
            ++lo;
        } else {
            out.insert(out.end(), {at(lo), at(hi - 1), at(hi)});
            --hi;
        }
    }
}

SDL_Rect pixelRect(SDL_FPoint a, SDL_FPoint b) {
    const long x0 = std::lround(std::min(a.x, b.x)), x1 = std::lround(std::max(a.x, b.x));
    const long y0 = std::lround(std::min(a.y, b.y)), y1 = std::lround(std::max(a.y, b.y));
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

bool keepsUpright(const Matrix& m) { return (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0); }

std::optional<int> turnDegrees(const Matrix& m) {
    const double k = std::hypot(m.a, m.b);
    if (!(k > 0)) return std::nullopt;
    // Only a turn with one scale for both axes (no mirror, no skew) is a turned copy of the
    // upright picture.
    const double tolerance = 1e-6 * k;
    if (std::abs(m.a - m.d) > tolerance || std::abs(m.b + m.c) > tolerance) return std::nullopt;
    int degrees = static_cast<int>(std::lround(std::atan2(m.b, m.a) * 180 / M_PI)) % 360;
    if (degrees < 0) degrees += 360;
    return degrees;
}

namespace {

// A whole row or column number, held far outside any output: a vertex of a huge or far-off
// shape may lie beyond the range of int, and converting it would be undefined.
int pixelIndex(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

// Walks one side of a convex outline down from its top vertex to its bottom one, giving the
// side's x at the centres of pixel rows asked for from the top down: edge by edge, each edge's
// slope worked out once and its rows in one tight loop.
class SideWalk {
public:
    SideWalk(const SDL_Vertex* v, int n, int top, int bottom, int step)
        : v_(v), n_(n), bottom_(bottom), step_(step), at_(top) {
        aim();
    }
    // The side's x at the centres of rows [r0, r1) into xs; each call's rows follow the last's.
    void rows(int r0, int r1, double* xs) {
        int r = r0;
        while (r < r1) {
            if (at_ == bottom_) {
                for (; r < r1; ++r) *xs++ = x(bottom_);
                return;
            }
            // This edge serves the rows whose centres lie at or above its end.
            const int last = std::min(r1, pixelIndex(std::floor(y(next_) - 0.5)) + 1);
            if (flat_) {
                for (; r < last; ++r) *xs++ = x(next_);
            } else {
                for (; r < last; ++r) *xs++ = x0_ + (r + 0.5 - y0_) * slope_;
            }
            if (r < r1) {
                at_ = next_;
                aim();
            }
        }
    }

private:
    double x(int i) const { return v_[i].position.x; }
    double y(int i) const { return v_[i].position.y; }
    void aim() {
        next_ = at_ + step_;
        if (next_ < 0) next_ += n_;
        if (next_ >= n_) next_ -= n_;
        x0_ = x(at_);
        y0_ = y(at_);
        const double dy = y(next_) - y0_;
        flat_ = !(dy > 0);
        slope_ = flat_ ? 0 : (x(next_) - x0_) / dy;
    }

    const SDL_Vertex* v_;
    int n_, bottom_, step_;
    int at_, next_ = 0;
    double x0_ = 0, y0_ = 0, slope_ = 0;
    bool flat_ = false;
};

// A convex outline's pixel rows: for each row, the columns whose centres lie inside.
class OutlineRows {
public:
    OutlineRows(const SDL_Vertex* v, int first, int count)
        : OutlineRows(v + first, count, extreme(v + first, count, -1), extreme(v + first, count, +1)) {}
    int firstRow() const { return firstRow_; }
    int endRow() const { return endRow_; }
    // The columns [x0s[i], x1s[i]) of rows r0 + i up to r1 (at most kBlock rows, each call's
    // rows below the last's).
    static constexpr int kBlock = 64;
    void columns(int r0, int r1, int* x0s, int* x1s) {
        double xa[kBlock], xb[kBlock];
        a_.rows(r0, r1, xa);
        b_.rows(r0, r1, xb);
        for (int i = 0; i < r1 - r0; ++i) {
            x0s[i] = pixelIndex(std::ceil(std::min(xa[i], xb[i]) - 0.5));
            x1s[i] = pixelIndex(std::ceil(std::max(xa[i], xb[i]) - 0.5));
        }
    }
    void columns(int row, int& x0, int& x1) { columns(row, row + 1, &x0, &x1); }

private:
    OutlineRows(const SDL_Vertex* v, int n, int top, int bottom)
        : a_(v, n, top, bottom, +1), b_(v, n, top, bottom, -1),
          firstRow_(pixelIndex(std::ceil(v[top].position.y - 0.5))),
          endRow_(pixelIndex(std::ceil(v[bottom].position.y - 0.5))) {}
    // The first topmost (sign -1) or bottommost (+1) vertex.
    static int extreme(const SDL_Vertex* v, int n, int sign) {
        int k = 0;
        for (int i = 1; i < n; ++i)
            if (sign * v[i].position.y > sign * v[k].position.y) k = i;
        return k;
    }

    SideWalk a_, b_;
    int firstRow_ = 0, endRow_ = 0;
};

// A span with the same columns as one of the last two of the row above makes that one a row
// taller: the software renderer pays mostly by rectangle, and the straight sides and the middle
// rows of an outline repeat their columns. (The pixels covered are the same either way.)
void addSpan(int row, int x0, int x1, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
    x0 = std::max(x0, clip.x);
    x1 = std::min(x1, clip.x + clip.w);
    if (x1 <= x0) return;
    for (std::size_t k = out.size(), seen = 0; k > 0 && seen < 2; --k, ++seen) {
        SDL_Rect& r = out[k - 1];
        if (r.y + r.h == row && r.x == x0 && r.w == x1 - x0) {
            ++r.h;
            return;
        }
    }
    out.push_back({x0, row, x1 - x0, 1});
}

}  // namespace

void convexSpans(const SDL_Vertex* v, int first, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
    if (count < 3) return;
    OutlineRows rows(v, first, count);
    const int from = std::max(rows.firstRow(), clip.y), to = std::min(rows.endRow(), clip.y + clip.h);
    int x0[OutlineRows::kBlock], x1[OutlineRows::kBlock];
    for (int r0 = from; r0 < to; r0 += OutlineRows::kBlock) {
        const int r1 = std::min(to, r0 + OutlineRows::kBlock);
        rows.columns(r0, r1, x0, x1);
        for (int row = r0; row < r1; ++row) addSpan(row, x0[row - r0], x1[row - r0], clip, out);
    }
}

void ringSpans(const SDL_Vertex* v, int first, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
    if (count < 3) return;
    OutlineRows outer(v, first, count), inner(v, first + count, count);
    const int from = std::max(outer.firstRow(), clip.y), to = std::min(outer.endRow(), clip.y + clip.h);
    for (int row = from; row < to; ++row) {
        int o0, o1;
        outer.columns(row, o0, o1);
        if (row >= inner.firstRow() && row < inner.endRow()) {
            int i0, i1;
            inner.columns(row, i0, i1);
            if (i1 > i0) {
                addSpan(row, o0, std::min(i0, o1), clip, out);
                addSpan(row, std::max(i1, o0), o1, clip, out);
                continue;
            }
        }
        addSpan(row, o0, o1, clip, out);
    }
}

void cutForSoftwareFill(const std::vector<SDL_Rect>& rects, std::vector<SDL_Rect>& out) {
    // Measured on 540x960 and 1080x1920 targets: pieces win from 17 pixels up to about 256 for
    // rectangles of many rows and up to about 100 for single rows.
    constexpr int kPiece = 15;
    out.clear();
    for (const SDL_Rect& r : rects) {
        if (r.w <= kPiece + 1 || r.w >= (r.h > 1 ? 256 : 112)) {
            out.push_back(r);
            continue;
        }
        for (int x = r.x, end = r.x + r.w; x < end; x += kPiece)
            out.push_back({x, r.y, std::min(kPiece, end - x), r.h});
    }
}

// Rounded to quarter steps of a power of two, so that a field growing in a tween is not
// rendered again on every frame.
double textScaleFor(double pixelScale) {
    if (!(pixelScale > 0)) return 1;
    const double q = std::exp2(std::round(std::log2(pixelScale) * 4) / 4);
    return std::clamp(q, 0.125, 8.0);
}

// Curves are divided again when drawn much larger (or much smaller) than they were.
bool meshScaleOff(double pixelScale, double meshScale) {
    return pixelScale > meshScale * 1.5 || pixelScale < meshScale / 3;
}

SDL_Rect centredRect(Point centre, double w, double h) {
    return {static_cast<int>(std::lround(centre.x - w / 2)), static_cast<int>(std::lround(centre.y - h / 2)),
            static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

// --- renderer -----------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer) {
    SDL_RendererInfo info;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) {
        maxTextureW_ = info.max_texture_width;
        maxTextureH_ = info.max_texture_height;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

Renderer::~Renderer() { clearCaches(); }

// A field's runs let go of their pictures; a picture no other field shows goes at once (a
// score that changes every frame leaves none behind).
void Renderer::releaseRuns(TextEntry& e) {
    for (auto& r : e.runs) {
        if (r.picture && r.picture.use_count() == 2) {
            auto it = pictures_.find(r.picture->key);
            if (it != pictures_.end() && it->second == r.picture) {
                for (auto& a : r.picture->angles) dropAngle(a);
                pictures_.erase(it);
            }
        }
    }
    e.runs.clear();
}

void Renderer::destroyTiles(ImageEntry& e) {
    for (auto& t : e.tiles)
        if (t.texture) SDL_DestroyTexture(t.texture);
    e.tiles.clear();
}

void Renderer::clearCaches() {
    for (auto& [key, e] : meshes_) forgetEntry(key, e.owner);
    for (auto& [key, e] : texts_) forgetEntry(key, e.owner);
    meshes_.clear();
    sharedMeshes_.clear();
    texts_.clear();
    pictures_.clear();
    turnedBytes_ = 0;
    for (auto& [k, e] : images_) destroyTiles(e);
    images_.clear();
}

void Renderer::sweep() {
    auto stale = [this](std::uint64_t last, bool expired) { return expired || last + kIdleFrames < frame_; };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (stale(it->second.lastFrame, it->second.owner.expired())) {
            forgetEntry(it->first, it->second.owner);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sharedMeshes_.begin(); it != sharedMeshes_.end();)
        it = it->second.mesh.expired() ? sharedMeshes_.erase(it) : std::next(it);
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second.lastFrame, it->second.owner.expired())) {
            releaseRuns(it->second);
            forgetEntry(it->first, it->second.owner);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        RunPicture& t = *it->second;
        for (auto& a : t.angles)
            if (a.picture && a.lastFrame + kIdleFrames < frame_) dropAngle(a);
        if (it->second.use_count() == 1) {  // no field's run holds it any more
            for (auto& a : t.angles) dropAngle(a);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = images_.begin(); it != images_.end();) {
        if (stale(it->second.lastFrame, it->second.owner.expired())) {
            destroyTiles(it->second);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::render(Stage& stage) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) return;
    render(stage, Viewport::fit(w, h, stage.stageWidth(), stage.stageHeight()));
}

void Renderer::render(Stage& stage, const Viewport& viewport) {
    ++frame_;
    stats_ = {};
    view_ = viewport.matrix();

    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    blending_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    const Viewport::PixelRect px = viewport.stagePixels();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    // Without bars the stage colour is the clear colour: one full-screen fill, not two.
    const bool covers = px.x <= 0 && px.y <= 0 && px.x + px.w >= outW && px.y + px.h >= outH;
    const SDL_Color bar = color(covers ? stageColor_ : barColor_, 1);
    SDL_SetRenderDrawColor(sdl_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(sdl_);

    stageClip_ = {px.x, px.y, px.x + px.w, px.y + px.h};
    if (!stageClip_.empty()) {
        currentClip_ = {};
        setClip(stageClip_);
        if (!covers) {
            const SDL_Color bg = color(stageColor_, 1);
            SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
            const SDL_Rect r{px.x, px.y, px.w, px.h};
            SDL_RenderFillRect(sdl_, &r);
        }
        stage_ = &stage;
        drawObject(stage, view_, 1.0, stageClip_);
        stage_ = nullptr;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (frame_ % kSweepEvery == 0) sweep();
}

// Opaque fills are written without blending: the software renderer's plain fill is much
// faster than its blended one.
void Renderer::setBlend(bool on) {
    if (on == blending_) return;
    blending_ = on;
    SDL_SetRenderDrawBlendMode(sdl_, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Renderer::setClip(const ClipRect& c) {
    if (c.x0 == currentClip_.x0 && c.y0 == currentClip_.y0 && c.x1 == currentClip_.x1 && c.y1 == currentClip_.y1)
        return;
    currentClip_ = c;
    const SDL_Rect r{c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
    SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::drawObject(DisplayObject& obj, const Matrix& parent, double parentAlpha, ClipRect clip) {
    if (!obj.visible() || obj.isMask()) return;
    const double alpha = parentAlpha * std::clamp(obj.alpha(), 0.0, 1.0);
    if (alpha * 255 < 0.5) return;
    ++stats_.visited;
    const Matrix m = parent * obj.matrix();

    const ClipRect outer = currentClip_;
    bool clipped = false;
    if (const auto& mask = obj.mask()) {
        // Clipping is by the mask's bounding box in output pixels.
        const Rect mb = (view_ * mask->concatenatedMatrix()).applyToRect(mask->localBounds());
        if (mb.empty()) return;
        ClipRect mc{static_cast<int>(std::lround(mb.x)), static_cast<int>(std::lround(mb.y)),
                    static_cast<int>(std::lround(mb.right())), static_cast<int>(std::lround(mb.bottom()))};
        clip = {std::max(clip.x0, mc.x0), std::max(clip.y0, mc.y0), std::min(clip.x1, mc.x1), std::min(clip.y1, mc.y1)};
        if (clip.empty()) return;
        clipped = true;
    }

    DisplayObjectContainer* box = obj.asContainer();
    // What draws is culled by its own bounds, a container with its whole subtree by the bounds
    // it keeps while nothing below changes (one that changes every frame is entered).
    auto outside = [&](const Rect& local) {
        const Rect b = m.applyToRect(local);
        const bool out = b.empty() || b.right() <= clip.x0 || b.x >= clip.x1 || b.bottom() <= clip.y0 || b.y >= clip.y1;
        if (out) ++stats_.culled;
        return out;
    };
    if (box) {
        const Rect* drawn = box->drawnBounds();
        if (drawn && outside(*drawn)) return;
    } else if (outside(obj.localBounds())) {
        return;
    }
    if (clipped) setClip(clip);

    if (box) {
        if (const Graphics* g = box->vectorGraphics()) {
            if (!g->empty() && !outside(g->bounds())) drawGraphics(*box, *g, m, alpha);
        }
        drawChildren(*box, m, alpha, clip);
    } else if (TextField* tf = obj.asTextField()) {
        drawTextField(*tf, m, alpha);
    } else if (const Graphics* g = obj.vectorGraphics()) {
        if (!g->empty()) drawGraphics(obj, *g, m, alpha);
    } else if (auto* bmp = dynamic_cast<Bitmap*>(&obj)) {
        drawBitmap(*bmp, m, alpha);
    }

    if (clipped) setClip(outer);
}

// Objects live apart on the heap, and a frame walks over a thousand of them: waiting on each
// one's memory in turn cost more than drawing the small ones. So the walk asks for what it will
// read a few siblings ahead, each step reading only what the step before brought in: an
// object's own memory three ahead, its cache entry and list of children two ahead, and its
// children one ahead.
void Renderer::drawChildren(DisplayObjectContainer& box, const Matrix& m, double alpha, ClipRect clip) {
    const auto& kids = box.children();
    const std::size_t n = kids.size();
    for (std::size_t i = 0; i < n && i < 3; ++i) prefetchObject(kids[i].get());
    for (std::size_t i = 0; i < n && i < 2; ++i) prefetchInside(*kids[i]);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 3 < n) prefetchObject(kids[i + 3].get());
        if (i + 2 < n) prefetchInside(*kids[i + 2]);
        if (i + 1 < n) prefetchChildren(*kids[i + 1]);
        drawObject(*kids[i], m, alpha, clip);
    }
}

void Renderer::prefetchInside(DisplayObject& obj) const {
    if (obj.drawnBy_ == this) __builtin_prefetch(obj.drawing_);
    if (const DisplayObjectContainer* box = obj.asContainer())
        if (!box->children().empty()) __builtin_prefetch(box->children().data());
}

void Renderer::drawMesh(const Mesh& mesh, const Matrix& m, double alpha) {
    const size_t n = mesh.vertices.size();
    if (n == 0 || mesh.parts.empty()) return;
    scratch_.resize(n);
    const float fa = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    const bool faded = alpha < 1.0;
    for (size_t i = 0; i < n; ++i) {
        const SDL_Vertex& v = mesh.vertices[i];
        SDL_Vertex& o = scratch_[i];
        const double x = v.position.x, y = v.position.y;
        o.position = {static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)};
        o.color = v.color;
        if (faded) o.color.a = static_cast<Uint8>(std::lround(v.color.a * fa));
        o.tex_coord = v.tex_coord;
    }
    const bool upright = keepsUpright(m);
    batch_.clear();
    bool batchBlend = false;
    for (const Mesh::Part& part : mesh.parts) {
        if (!Mesh::drawn(part, faded)) continue;
        const bool blend = faded || !part.opaque;
        if (part.kind != Mesh::Part::Kind::Triangles) {
            // Filled as rectangles: an upright one whole, other outlines row by row (rows never
            // overlap, so a translucent outline blends each pixel once).
            flushTriangles(batchBlend);
            const SDL_Color c = scratch_[static_cast<size_t>(part.first)].color;
            if (!rects_.empty() &&
                (rectBlend_ != blend || rectColor_.r != c.r || rectColor_.g != c.g || rectColor_.b != c.b ||
                 rectColor_.a != c.a))
                flushRects();
            rectColor_ = c;
            rectBlend_ = blend;
            const SDL_Rect clip{currentClip_.x0, currentClip_.y0, currentClip_.x1 - currentClip_.x0,
                                currentClip_.y1 - currentClip_.y0};
            if (part.kind == Mesh::Part::Kind::Ring) {
                ringSpans(scratch_.data(), part.first, part.count, clip, rects_);
            } else if (part.kind == Mesh::Part::Kind::Rect && upright) {
                const SDL_Rect r = pixelRect(scratch_[static_cast<size_t>(part.first)].position,
                                             scratch_[static_cast<size_t>(part.first + 2)].position);
                if (r.w > 0 && r.h > 0) rects_.push_back(r);
            } else {
                convexSpans(scratch_.data(), part.first, part.count, clip, rects_);
            }
            continue;
        }
        flushRects();
        if (!batch_.empty() && batchBlend != blend) flushTriangles(batchBlend);
        batchBlend = blend;
        const auto from = mesh.indices.begin() + part.firstIndex;
        batch_.insert(batch_.end(), from, from + part.indexCount);
    }
    flushRects();
    flushTriangles(batchBlend);
}

// Opaque fills are written without blending: the software renderer's plain fill is much
// faster than its blended one. (It fills two triangles that make an upright rectangle as a
// rectangle, always blended; so rectangles are sent as rectangles.)
void Renderer::flushRects() {
    if (rects_.empty()) return;
    setBlend(rectBlend_);
    SDL_SetRenderDrawColor(sdl_, rectColor_.r, rectColor_.g, rectColor_.b, rectColor_.a);
    const std::vector<SDL_Rect>* rects = &rects_;
    if (software_ && !rectBlend_) {
        cutForSoftwareFill(rects_, pieces_);
        rects = &pieces_;
    }
    SDL_RenderFillRects(sdl_, rects->data(), static_cast<int>(rects->size()));
    ++stats_.drawCalls;
    stats_.rects += static_cast<int>(rects->size());
    rects_.clear();
}

void Renderer::flushTriangles(bool blend) {
    if (batch_.empty()) return;
    setBlend(blend);
    SDL_RenderGeometry(sdl_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), batch_.data(),
                       static_cast<int>(batch_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(batch_.size() / 3);
    batch_.clear();
}

std::shared_ptr<const Mesh> Renderer::sharedMesh(const Graphics& g, double pixelScale) {
    const std::size_t key = hashOf(g.primitives(), pixelScale);
    auto [from, to] = sharedMeshes_.equal_range(key);
    for (auto it = from; it != to; ++it) {
        if (it->second.pixelScale != pixelScale || it->second.primitives != g.primitives()) continue;
        if (auto mesh = it->second.mesh.lock()) return mesh;
        sharedMeshes_.erase(it);
        break;
    }
    auto mesh = std::make_shared<Mesh>();
    tessellate(g, pixelScale, *mesh);
    sharedMeshes_.emplace(key, SharedMesh{g.primitives(), pixelScale, mesh});
    return mesh;
}

template <class Entry>
Entry& Renderer::entryOf(std::unordered_map<const void*, Entry>& cache, const DisplayObject& owner, bool& fresh) {
    if (owner.drawnBy_ == this) {
        fresh = false;
        return *static_cast<Entry*>(owner.drawing_);
    }
    auto [it, made] = cache.try_emplace(&owner);
    fresh = made;
    owner.drawnBy_ = this;
    owner.drawing_ = &it->second;
    return it->second;
}

void Renderer::forgetEntry(const void* key, const std::weak_ptr<const void>& owner) {
    // A live owner is the object at the key's address (an entry found there for another object
    // is taken over by it); a dead one's memory is not touched.
    if (owner.expired()) return;
    const auto* obj = static_cast<const DisplayObject*>(key);
    if (obj->drawnBy_ == this) obj->drawnBy_ = nullptr;
}

void Renderer::drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, double alpha) {
    const double pixelScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    bool fresh = false;
    MeshEntry& e = entryOf(meshes_, owner, fresh);
    if (fresh || e.version != g.version() || !sameOwner(e.owner, owner) || meshScaleOff(pixelScale, e.pixelScale)) {
        e.owner = owner.weak_from_this();
        e.version = g.version();
        e.pixelScale = std::max(pixelScale, 1e-3);
        e.mesh.reset();  // an unshared old mesh is freed before its successor is made
        e.mesh = sharedMesh(g, e.pixelScale);
    }
    e.lastFrame = frame_;
    drawMesh(*e.mesh, m, alpha);
}

void Renderer::drawQuad(SDL_Texture* tex, const Matrix& m, float x, float y, float w, float h, double alpha) {
    const Uint8 a = alphaByte(alpha);
    if (isUprightCopy(m)) {
        copyTexture(tex, uprightQuad(m, x, y, w, h), a);
        return;
    }
    const SDL_Color c{255, 255, 255, a};
    const Point p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
    const SDL_Vertex v[4] = {
        {{static_cast<float>(p[0].x), static_cast<float>(p[0].y)}, c, {0, 0}},
        {{static_cast<float>(p[1].x), static_cast<float>(p[1].y)}, c, {1, 0}},
        {{static_cast<float>(p[2].x), static_cast<float>(p[2].y)}, c, {1, 1}},
        {{static_cast<float>(p[3].x), static_cast<float>(p[3].y)}, c, {0, 1}},
    };
    SDL_RenderGeometry(sdl_, tex, v, 4, kQuadIndices, 6);
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

void Renderer::copyTexture(SDL_Texture* tex, const SDL_Rect& dst, Uint8 alpha) {
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_RenderCopy(sdl_, tex, nullptr, &dst);
    ++stats_.drawCalls;
    ++stats_.copies;
}

void Renderer::copyPicture(const InkPicture& picture, const SDL_Rect& dst, double alpha) {
    const int copies = picture.copy(sdl_, dst, alphaByte(alpha), software_);
    stats_.drawCalls += copies;
    stats_.copies += copies;
}

// A turned run on the software renderer: the run's picture turned to the whole degree once
// (shared by every field with the same text, format and scale) and then copied upright.
bool Renderer::drawTurnedRun(TextRun& tr, const std::string& text, const TextFormat& format, double renderScale,
                             const Matrix& m, float x, float y, double alpha) {
    const std::optional<int> degrees = turnDegrees(m);
    if (!degrees) return false;
    RunPicture& t = *tr.picture;
    if (t.angles.empty()) {
        t.angles.resize(360);
        t.source = FontEngine::instance().renderRun(text, format, renderScale);
    }
    if (!t.source) return false;
    RunPicture::Angle& angle = t.angles[static_cast<size_t>(*degrees)];
    if (!angle.picture) {
        SDL_Surface* turnedSurface = turnSurface(t.source, *degrees);
        if (!turnedSurface) return false;
        angle.picture = InkPicture(sdl_, turnedSurface);
        SDL_FreeSurface(turnedSurface);
        if (!angle.picture) return false;
        turnedBytes_ += angle.picture.bytes();
        angle.lastFrame = frame_;
        ++stats_.textUploads;
        if (turnedBytes_ > kTurnedTextBudget) trimTurned();
        if (!angle.picture) return false;  // trimmed at once: nothing to draw with
    }
    angle.lastFrame = frame_;
    const double drawn = std::hypot(m.a, m.b) / renderScale;
    const Point centre = m.apply({x + tr.w / 2.0, y + tr.h / 2.0});
    copyPicture(angle.picture, centredRect(centre, angle.picture.width() * drawn, angle.picture.height() * drawn),
                alpha);
    return true;
}

Renderer::RunPicture::~RunPicture() {
    if (source) SDL_FreeSurface(source);
}

std::shared_ptr<Renderer::RunPicture> Renderer::runPicture(const std::string& text, const TextFormat& format,
                                                           double renderScale) {
    std::string key = text;
    key.push_back('\0');
    key += format.font;
    key.push_back('\0');
    key += std::to_string(format.size) + ' ' + std::to_string(format.color) + ' ' + (format.bold ? "b " : "r ") +
        std::to_string(renderScale);
    auto& shared = pictures_[key];
    if (shared) return shared;
    shared = std::make_shared<RunPicture>();
    shared->key = std::move(key);
    if (SDL_Surface* s = FontEngine::instance().renderRun(text, format, renderScale)) {
        shared->upright = InkPicture(sdl_, s);
        SDL_FreeSurface(s);
        ++stats_.textUploads;
    }
    return shared;
}

// Over the budget: the turned pictures drawn longest ago go first, down to three quarters.
void Renderer::trimTurned() {
    struct Use {
        std::uint64_t lastFrame;
        RunPicture::Angle* angle;
    };
    std::vector<Use> uses;
    for (auto& [key, t] : pictures_)
        for (auto& a : t->angles)
            if (a.picture) uses.push_back({a.lastFrame, &a});
    std::sort(uses.begin(), uses.end(), [](const Use& x, const Use& y) { return x.lastFrame < y.lastFrame; });
    for (const Use& u : uses) {
        if (turnedBytes_ <= kTurnedTextBudget / 4 * 3) break;
        dropAngle(*u.angle);
    }
}

void Renderer::dropAngle(RunPicture::Angle& a) {
    if (!a.picture) return;
    turnedBytes_ -= a.picture.bytes();
    a.picture = InkPicture();
}

void Renderer::drawTextField(TextField& tf, const Matrix& m, double alpha) {
    const auto& lines = tf.lines();
    const Rect box = tf.contentBounds();

    if (tf.background() || tf.border()) {
        textBox_.clear();
        if (tf.background()) {
            fillRect(box.x, box.y, box.width, box.height, color(tf.backgroundColor(), 1), textBox_);
        }
        if (tf.border() && box.width > 2 && box.height > 2) {
            fillFrame(box.x, box.y, box.width, box.height, 1, color(0x000000, 1), textBox_);
        }
        drawMesh(textBox_, m, alpha);
    }

    // Texts are rendered near the size they are drawn at, so they stay sharp in a scaled
    // window or a scaled clip.
    const double pixelScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    bool fresh = false;
    TextEntry& e = entryOf(texts_, tf, fresh);
    if (fresh || pixelScale != e.pixelScale) {  // the scale's rounding costs a log and a power
        e.pixelScale = pixelScale;
        e.scaleFor = textScaleFor(pixelScale);
    }
    const double scale = e.scaleFor;
    if (fresh || e.version != tf.version() || e.renderScale != scale || !sameOwner(e.owner, tf)) {
        releaseRuns(e);
        e.owner = tf.weak_from_this();
        e.version = tf.version();
        e.renderScale = scale;
        FontEngine& fonts = FontEngine::instance();
        size_t runCount = 0;
        for (const auto& line : lines)
            for (const auto& run : line.runs)
                if (!run.text.empty()) ++runCount;
        e.runs.reserve(runCount);
        for (const auto& line : lines) {
            for (const auto& run : line.runs) {
                if (run.text.empty()) continue;
                TextRun tr;
                tr.ascent = static_cast<float>(fonts.ascent(run.format));
                tr.x = static_cast<float>(line.x + run.x);
                tr.top = static_cast<float>(line.y + line.ascent - tr.ascent);
                tr.text = &run.text;
                tr.format = &run.format;
                tr.picture = runPicture(run.text, run.format, scale);
                tr.w = static_cast<float>(tr.picture->upright.width() / scale);
                tr.h = static_cast<float>(tr.picture->upright.height() / scale);
                e.runs.push_back(std::move(tr));
            }
        }
    }
    e.lastFrame = frame_;

    for (TextRun& tr : e.runs) {
        if (!tr.picture->upright) continue;
        if (isUprightCopy(m)) {
            copyPicture(tr.picture->upright, uprightQuad(m, tr.x, tr.top, tr.w, tr.h), alpha);
            continue;
        }
        if (software_ && drawTurnedRun(tr, *tr.text, *tr.format, scale, m, tr.x, tr.top, alpha)) continue;
        drawQuad(tr.picture->upright.texture(), m, tr.x, tr.top, tr.w, tr.h, alpha);
    }

    // The caret of a focused input field, at the end of its text.
    if (tf.isInput()) {
        Stage* st = tf.stage();
        if (st && st->focus().get() == &tf) {
            double cx = 2, cy = 2, ch = tf.defaultTextFormat().size;
            if (!lines.empty()) {
                const auto& last = lines.back();
                cx = last.x + last.width;
                cy = last.y;
                ch = last.height;
            }
            textBox_.clear();
            fillRect(cx, cy, 2, ch, color(tf.defaultTextFormat().color, 1), textBox_);
            drawMesh(textBox_, m, alpha);
        }
    }
}

void Renderer::drawBitmap(Bitmap& bmp, const Matrix& m, double alpha) {
    const BitmapDataPtr& data = bmp.bitmapData();
    if (!data || !data->surface()) return;
    auto [it, fresh] = images_.try_emplace(data.get());
    ImageEntry& e = it->second;
    std::weak_ptr<const BitmapData> self = data;
    const bool sameData = !e.owner.owner_before(self) && !self.owner_before(e.owner);
    if (fresh || !sameData) {
        destroyTiles(e);
        e.owner = self;
        e.version = 0;
        // Images larger than the renderer's biggest texture are cut into tiles.
        const int tw = maxTextureW_ > 0 ? maxTextureW_ : data->width();
        const int th = maxTextureH_ > 0 ? maxTextureH_ : data->height();
        for (int y = 0; y < data->height(); y += th) {
            for (int x = 0; x < data->width(); x += tw) {
                ImageTile t;
                t.x = x;
                t.y = y;
                t.w = std::min(tw, data->width() - x);
                t.h = std::min(th, data->height() - y);
                t.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
                if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                e.tiles.push_back(t);
            }
        }
    }
    if (e.version != data->version()) {
        SDL_Surface* s = data->surface();
        for (auto& t : e.tiles) {
            if (!t.texture) continue;
            const auto* px = static_cast<const std::uint8_t*>(s->pixels) + t.y * s->pitch + t.x * 4;
            SDL_UpdateTexture(t.texture, nullptr, px, s->pitch);
        }
        e.version = data->version();
    }
    e.lastFrame = frame_;
    for (auto& t : e.tiles) {
        if (!t.texture) continue;
        SDL_SetTextureScaleMode(t.texture, bmp.smoothing() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        drawQuad(t.texture, m, static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.w),
                 static_cast<float>(t.h), alpha);
    }
}

}  // namespace platform
