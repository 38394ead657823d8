#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "Bitmap.h"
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

// Closed outlines, clockwise on screen (y down).
void rectPath(double x, double y, double w, double h, std::vector<Point>& out) {
    out.clear();
    out.push_back({x, y});
    out.push_back({x + w, y});
    out.push_back({x + w, y + h});
    out.push_back({x, y + h});
}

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

// Starts at the top, so that a zigzag fill cuts it into horizontal bands.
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
    const int base = static_cast<int>(m.vertices.size());
    for (const auto& p : path) addVertex(m, p.x, p.y, c);
    if (n == 4) {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    int lo = 0, hi = n - 1;
    bool fromLow = true;
    while (hi - lo >= 2) {
        if (fromLow) {
            m.indices.insert(m.indices.end(), {base + lo, base + lo + 1, base + hi});
            ++lo;
        } else {
            m.indices.insert(m.indices.end(), {base + lo, base + hi - 1, base + hi});
            --hi;
        }
        fromLow = !fromLow;
    }
}

void fillRect(double x, double y, double w, double h, SDL_Color c, Mesh& m) {
    if (w <= 0 || h <= 0) return;
    const int base = static_cast<int>(m.vertices.size());
    addVertex(m, x, y, c);
    addVertex(m, x + w, y, c);
    addVertex(m, x + w, y + h, c);
    addVertex(m, x, y + h, c);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A filled rounded rectangle: upright rectangles for the body (cheap to fill) and a small fan
// for each corner.
void fillRoundRect(double x, double y, double w, double h, double r, int segs, SDL_Color c, Mesh& m) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0) {
        fillRect(x, y, w, h, c, m);
        return;
    }
    fillRect(x + r, y, w - 2 * r, h, c, m);
    fillRect(x, y + r, r, h - 2 * r, c, m);
    fillRect(x + w - r, y + r, r, h - 2 * r, c, m);
    const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
    for (int k = 0; k < 4; ++k) {
        const int base = static_cast<int>(m.vertices.size());
        addVertex(m, centres[k].x, centres[k].y, c);
        const double a0 = M_PI + k * M_PI / 2;
        for (int i = 0; i <= segs; ++i) {
            const double a = a0 + (M_PI / 2) * i / segs;
            addVertex(m, centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a), c);
        }
        for (int i = 0; i < segs; ++i) m.indices.insert(m.indices.end(), {base, base + 1 + i, base + 2 + i});
    }
}

// The band between two closed outlines of the same number of points.
void fillRing(const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c, Mesh& m) {
    const int n = static_cast<int>(outer.size());
    if (n < 2 || inner.size() != outer.size()) return;
    const int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < n; ++i) {
        addVertex(m, outer[i].x, outer[i].y, c);
        addVertex(m, inner[i].x, inner[i].y, c);
    }
    for (int i = 0; i < n; ++i) {
        const int o0 = base + 2 * i, i0 = o0 + 1;
        const int o1 = base + 2 * ((i + 1) % n), i1 = o1 + 1;
        m.indices.insert(m.indices.end(), {o0, i0, o1, i0, i1, o1});
    }
}

void fillQuad(Point a, Point b, Point c, Point d, SDL_Color col, Mesh& m) {
    const int base = static_cast<int>(m.vertices.size());
    addVertex(m, a.x, a.y, col);
    addVertex(m, b.x, b.y, col);
    addVertex(m, c.x, c.y, col);
    addVertex(m, d.x, d.y, col);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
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
void polygonStroke(const std::vector<Point>& pts, double hw, SDL_Color c, Mesh& m,
                   std::vector<Point>& outer, std::vector<Point>& inner) {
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
    fillRing(outer, inner, c, m);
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
            if (p.filled) {
                rectPath(p.x, p.y, p.w, p.h, a);
                fillConvex(a, fill, m);
            }
            if (line) {
                rectPath(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, a);
                if (p.w > 2 * hw && p.h > 2 * hw) {
                    rectPath(p.x + hw, p.y + hw, p.w - 2 * hw, p.h - 2 * hw, b);
                    fillRing(a, b, stroke, m);
                } else {
                    fillConvex(a, stroke, m);
                }
            }
            return;
        }
        case K::RoundRect: {
            if (p.w < 0 || p.h < 0) return;
            const int segs = std::max(1, arcSegments(p.radius + hw, pixelScale, M_PI / 2));
            if (p.filled) fillRoundRect(p.x, p.y, p.w, p.h, p.radius, segs, fill, m);
            if (line) {
                roundRectPath(p.x - hw, p.y - hw, p.w + 2 * hw, p.h + 2 * hw, p.radius + hw, segs, a);
                if (p.w > 2 * hw && p.h > 2 * hw) {
                    roundRectPath(p.x + hw, p.y + hw, p.w - 2 * hw, p.h - 2 * hw, std::max(0.0, p.radius - hw),
                                  segs, b);
                    fillRing(a, b, stroke, m);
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
            if (p.filled) {
                ellipsePath(cx, cy, rx, ry, segs, a);
                fillConvex(a, fill, m);
            }
            if (line) {
                ellipsePath(cx, cy, rx + hw, ry + hw, segs, a);
                if (rx > hw && ry > hw) {
                    ellipsePath(cx, cy, rx - hw, ry - hw, segs, b);
                    fillRing(a, b, stroke, m);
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
                const int base = static_cast<int>(m.vertices.size());
                for (const auto& q : a) addVertex(m, q.x, q.y, fill);
                for (int i : tri) m.indices.push_back(base + i);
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

bool sameOwner(const std::weak_ptr<const void>& x, const std::weak_ptr<const void>& y) {
    return !x.owner_before(y) && !y.owner_before(x);
}

// Scale of text textures: the drawn scale rounded to quarter steps of a power of two, so
// that a field growing in a tween is not rendered again on every frame.
double textScaleFor(double pixelScale) {
    if (!(pixelScale > 0)) return 1;
    const double q = std::exp2(std::round(std::log2(pixelScale) * 4) / 4);
    return std::clamp(q, 0.125, 8.0);
}

const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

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
    for (const auto& v : out.vertices)
        if (v.color.a != 255) out.opaque = false;
}

// --- renderer -----------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer) {
    SDL_RendererInfo info;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) {
        maxTextureW_ = info.max_texture_width;
        maxTextureH_ = info.max_texture_height;
    }
}

Renderer::~Renderer() { clearCaches(); }

void Renderer::destroyRuns(TextEntry& e) {
    for (auto& r : e.runs)
        if (r.texture) SDL_DestroyTexture(r.texture);
    e.runs.clear();
}

void Renderer::destroyTiles(ImageEntry& e) {
    for (auto& t : e.tiles)
        if (t.texture) SDL_DestroyTexture(t.texture);
    e.tiles.clear();
}

void Renderer::clearCaches() {
    meshes_.clear();
    for (auto& [k, e] : texts_) destroyRuns(e);
    texts_.clear();
    for (auto& [k, e] : images_) destroyTiles(e);
    images_.clear();
}

void Renderer::sweep() {
    auto stale = [this](std::uint64_t last, bool expired) { return expired || last + kIdleFrames < frame_; };
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = stale(it->second.lastFrame, it->second.owner.expired()) ? meshes_.erase(it) : std::next(it);
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second.lastFrame, it->second.owner.expired())) {
            destroyRuns(it->second);
            it = texts_.erase(it);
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
    const SDL_Color bar = color(barColor_, 1);
    SDL_SetRenderDrawColor(sdl_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(sdl_);

    const Viewport::PixelRect px = viewport.stagePixels();
    stageClip_ = {px.x, px.y, px.x + px.w, px.y + px.h};
    if (!stageClip_.empty()) {
        currentClip_ = {};
        setClip(stageClip_);
        const SDL_Color bg = color(stageColor_, 1);
        SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
        const SDL_Rect r{px.x, px.y, px.w, px.h};
        SDL_RenderFillRect(sdl_, &r);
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
        clip = {std::max(clip.x0, mc.x0), std::max(clip.y0, mc.y0), std::min(clip.x1, mc.x1),
                std::min(clip.y1, mc.y1)};
        if (clip.empty()) return;
        clipped = true;
    }

    DisplayObjectContainer* box = obj.asContainer();
    if (&obj != stage_) {
        const Rect b = m.applyToRect(obj.localBounds());
        if (b.empty() || b.right() <= clip.x0 || b.x >= clip.x1 || b.bottom() <= clip.y0 || b.y >= clip.y1) {
            ++stats_.culled;
            return;
        }
    }
    if (clipped) setClip(clip);

    if (box) {
        if (auto* sprite = dynamic_cast<Sprite*>(box)) {
            if (!sprite->graphics().empty()) drawGraphics(sprite, *sprite, sprite->graphics(), m, alpha);
        }
        for (const auto& child : box->children()) drawObject(*child, m, alpha, clip);
    } else if (TextField* tf = obj.asTextField()) {
        drawTextField(*tf, m, alpha);
    } else if (auto* shape = dynamic_cast<Shape*>(&obj)) {
        if (!shape->graphics().empty()) drawGraphics(shape, *shape, shape->graphics(), m, alpha);
    } else if (auto* bmp = dynamic_cast<Bitmap*>(&obj)) {
        drawBitmap(*bmp, m, alpha);
    }

    if (clipped) setClip(outer);
}

void Renderer::drawMesh(const Mesh& mesh, const Matrix& m, double alpha, SDL_Texture* texture) {
    const size_t n = mesh.vertices.size();
    if (n == 0 || mesh.indices.empty()) return;
    if (!texture) setBlend(!(mesh.opaque && alpha >= 1.0));
    scratch_.resize(n);
    const float fa = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    for (size_t i = 0; i < n; ++i) {
        const SDL_Vertex& v = mesh.vertices[i];
        SDL_Vertex& o = scratch_[i];
        const double x = v.position.x, y = v.position.y;
        o.position = {static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)};
        o.color = v.color;
        o.color.a = static_cast<Uint8>(std::lround(v.color.a * fa));
        o.tex_coord = v.tex_coord;
    }
    SDL_RenderGeometry(sdl_, texture, scratch_.data(), static_cast<int>(n), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
}

void Renderer::drawGraphics(const void* key, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                            double alpha) {
    const double pixelScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    auto [it, fresh] = meshes_.try_emplace(key);
    MeshEntry& e = it->second;
    std::weak_ptr<const void> self = owner.weak_from_this();
    // Curves are divided again when drawn much larger (or much smaller) than they were.
    const bool scaleOff = pixelScale > e.pixelScale * 1.5 || pixelScale < e.pixelScale / 3;
    if (fresh || e.version != g.version() || !sameOwner(e.owner, self) || scaleOff) {
        e.owner = std::move(self);
        e.version = g.version();
        e.pixelScale = std::max(pixelScale, 1e-3);
        tessellate(g, e.pixelScale, e.mesh);
    }
    e.lastFrame = frame_;
    drawMesh(e.mesh, m, alpha, nullptr);
}

void Renderer::drawQuad(SDL_Texture* tex, const Matrix& m, float x, float y, float w, float h, float u0, float v0,
                        float u1, float v1, double alpha) {
    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const SDL_Color c{255, 255, 255, a};
    const Point p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
    const SDL_Vertex v[4] = {
        {{static_cast<float>(p[0].x), static_cast<float>(p[0].y)}, c, {u0, v0}},
        {{static_cast<float>(p[1].x), static_cast<float>(p[1].y)}, c, {u1, v0}},
        {{static_cast<float>(p[2].x), static_cast<float>(p[2].y)}, c, {u1, v1}},
        {{static_cast<float>(p[3].x), static_cast<float>(p[3].y)}, c, {u0, v1}},
    };
    SDL_RenderGeometry(sdl_, tex, v, 4, kQuadIndices, 6);
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

void Renderer::drawTextField(TextField& tf, const Matrix& m, double alpha) {
    const auto& lines = tf.lines();
    const Rect box = tf.contentBounds();

    if (tf.background() || tf.border()) {
        textBox_.clear();
        std::vector<Point>& a = boxPathA_;
        std::vector<Point>& b = boxPathB_;
        if (tf.background()) {
            rectPath(box.x, box.y, box.width, box.height, a);
            fillConvex(a, color(tf.backgroundColor(), 1), textBox_);
        }
        if (tf.border() && box.width > 2 && box.height > 2) {
            rectPath(box.x, box.y, box.width, box.height, a);
            rectPath(box.x + 1, box.y + 1, box.width - 2, box.height - 2, b);
            fillRing(a, b, color(0x000000, 1), textBox_);
        }
        drawMesh(textBox_, m, alpha, nullptr);
    }

    // Texts are rendered near the size they are drawn at, so they stay sharp in a scaled
    // window or a scaled clip.
    const double pixelScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    const double scale = textScaleFor(pixelScale);
    size_t runCount = 0;
    for (const auto& line : lines)
        for (const auto& run : line.runs)
            if (!run.text.empty()) ++runCount;

    auto [it, fresh] = texts_.try_emplace(&tf);
    TextEntry& e = it->second;
    std::weak_ptr<const void> self = tf.weak_from_this();
    if (fresh || e.version != tf.version() || e.renderScale != scale || e.runs.size() != runCount ||
        !sameOwner(e.owner, self)) {
        destroyRuns(e);
        e.owner = std::move(self);
        e.version = tf.version();
        e.renderScale = scale;
        FontEngine& fonts = FontEngine::instance();
        e.runs.reserve(runCount);
        for (const auto& line : lines) {
            for (const auto& run : line.runs) {
                if (run.text.empty()) continue;
                TextRun tr;
                tr.ascent = static_cast<float>(fonts.ascent(run.format));
                if (SDL_Surface* s = fonts.renderRun(run.text, run.format, scale)) {
                    tr.texture = SDL_CreateTextureFromSurface(sdl_, s);
                    tr.w = static_cast<float>(s->w / scale);
                    tr.h = static_cast<float>(s->h / scale);
                    SDL_FreeSurface(s);
                    if (tr.texture) {
                        SDL_SetTextureBlendMode(tr.texture, SDL_BLENDMODE_BLEND);
                        SDL_SetTextureScaleMode(tr.texture, SDL_ScaleModeLinear);
                    }
                    ++stats_.textUploads;
                }
                e.runs.push_back(tr);
            }
        }
    }
    e.lastFrame = frame_;

    // Positions come from the current layout (a resized box moves aligned lines without a
    // new version of the text).
    size_t k = 0;
    for (const auto& line : lines) {
        for (const auto& run : line.runs) {
            if (run.text.empty()) continue;
            const TextRun& tr = e.runs[k++];
            if (!tr.texture) continue;
            const double top = line.y + line.ascent - tr.ascent;
            drawQuad(tr.texture, m, static_cast<float>(line.x + run.x), static_cast<float>(top), tr.w, tr.h, 0, 0, 1,
                     1, alpha);
        }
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
            std::vector<Point>& a = boxPathA_;
            rectPath(cx, cy, 2, ch, a);
            fillConvex(a, color(tf.defaultTextFormat().color, 1), textBox_);
            drawMesh(textBox_, m, alpha, nullptr);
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
                 static_cast<float>(t.h), 0, 0, 1, 1, alpha);
    }
}

}  // namespace platform
