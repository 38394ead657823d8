#pragma once
// The benchmarks' references: the same pictures as the display list's, drawn by hand with the
// best calls of SDL's software renderer. Everything that can be made before the frame is made
// before it (meshes, text textures, turned text at every whole degree on first use); a frame is
// the matrices, the vertices and the calls alone: opaque upright rectangles filled unblended as
// rectangles, convex fills and the lines around them filled row by row, text copied upright
// over its ink alone.
// tests/platform/RendererReferenceTest.cpp checks that each draws the display list's pixels.
#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "platform/FontEngine.h"
#include "platform/InkPicture.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/SurfaceTurn.h"
#include "platform/TextField.h"

namespace bench {

// What a frame drew, to compare the reference with the renderer's figures.
struct DrawCounts {
    int rects = 0, triangles = 0, copies = 0;
    bool operator==(const DrawCounts&) const = default;
};
inline DrawCounts countsOf(const platform::Renderer::Stats& s) { return {s.rects, s.triangles, s.copies}; }

// One mesh as SDL calls: rectangle fills of one colour and geometry batches of one blending.
class ReferenceMesh {
public:
    ReferenceMesh(const platform::Graphics& g, double pixelScale) {
        platform::tessellate(g, pixelScale, mesh_);
        group(false, calls_);
        group(true, fadedCalls_);
        vertices_.resize(mesh_.vertices.size());
    }

    // Draws at `m` into an output of `clip`'s size (or clipped to `clip`), faded to `alpha`.
    void draw(SDL_Renderer* sdl, const platform::Matrix& m, const SDL_Rect& clip, DrawCounts& counts,
              double alpha = 1.0) {
        const bool faded = alpha < 1.0;
        const float fa = static_cast<float>(alpha);
        for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
            const SDL_Vertex& v = mesh_.vertices[i];
            const double x = v.position.x, y = v.position.y;
            vertices_[i] = {
                {static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)},
                v.color,
                v.tex_coord};
            if (faded) vertices_[i].color.a = static_cast<Uint8>(std::lround(v.color.a * fa));
        }
        using Kind = platform::Mesh::Part::Kind;
        const bool upright = platform::keepsUpright(m);
        for (const Call& call : faded ? fadedCalls_ : calls_) {
            SDL_SetRenderDrawBlendMode(sdl, call.blend || faded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (call.rects) {
                rects_.clear();
                for (const auto& p : call.parts) {
                    if (p.kind == Kind::Ring) {
                        platform::ringSpans(vertices_.data(), p.first, p.count, clip, rects_);
                    } else if (p.kind == Kind::Rect && upright) {
                        const SDL_Rect r = platform::pixelRect(vertices_[static_cast<size_t>(p.first)].position,
                                                               vertices_[static_cast<size_t>(p.first + 2)].position);
                        if (r.w > 0 && r.h > 0) rects_.push_back(r);
                    } else {
                        platform::convexSpans(vertices_.data(), p.first, p.count, clip, rects_);
                    }
                }
                if (rects_.empty()) continue;
                const Uint8 a = faded ? static_cast<Uint8>(std::lround(call.color.a * fa)) : call.color.a;
                SDL_SetRenderDrawColor(sdl, call.color.r, call.color.g, call.color.b, a);
                const std::vector<SDL_Rect>* rects = &rects_;
                if (!call.blend && !faded) {
                    platform::cutForSoftwareFill(rects_, pieces_);
                    rects = &pieces_;
                }
                SDL_RenderFillRects(sdl, rects->data(), static_cast<int>(rects->size()));
                counts.rects += static_cast<int>(rects->size());
                continue;
            }
            indices_.clear();
            for (const auto& p : call.parts)
                indices_.insert(indices_.end(), mesh_.indices.begin() + p.firstIndex,
                                mesh_.indices.begin() + p.firstIndex + p.indexCount);
            SDL_RenderGeometry(sdl, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
            counts.triangles += static_cast<int>(indices_.size() / 3);
        }
    }

private:
    struct Call {
        bool rects;
        bool blend;
        SDL_Color color;
        std::vector<platform::Mesh::Part> parts;
    };
    // The parts drawn at a fade, as calls: rectangles of one colour, triangles of one blending.
    void group(bool faded, std::vector<Call>& calls) const {
        using Kind = platform::Mesh::Part::Kind;
        for (const auto& part : mesh_.parts) {
            if (!platform::Mesh::drawn(part, faded)) continue;
            const bool rows = part.kind != Kind::Triangles;  // filled as rectangles
            const SDL_Color c = mesh_.vertices[static_cast<size_t>(part.first)].color;
            const bool blend = !part.opaque;
            Call* last = calls.empty() ? nullptr : &calls.back();
            const bool sameRects = last && rows && last->rects && last->blend == blend && last->color.r == c.r &&
                last->color.g == c.g && last->color.b == c.b && last->color.a == c.a;
            const bool sameTriangles = last && !rows && !last->rects && last->blend == blend;
            if (!sameRects && !sameTriangles) calls.push_back({rows, blend, c, {}});
            calls.back().parts.push_back(part);
        }
    }

    platform::Mesh mesh_;
    std::vector<Call> calls_, fadedCalls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> rects_, pieces_;
    std::vector<int> indices_;
};

// Text runs as textures made beforehand, and their pictures turned to every whole degree
// (made on first use, shared by every run of the same text), each copied band by band over its
// ink (platform::InkPicture).
class ReferenceTexts {
public:
    explicit ReferenceTexts(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~ReferenceTexts() {
        for (auto& [key, t] : texts_)
            if (t.source) SDL_FreeSurface(t.source);
    }
    ReferenceTexts(const ReferenceTexts&) = delete;
    ReferenceTexts& operator=(const ReferenceTexts&) = delete;

    struct Text {
        SDL_Surface* source = nullptr;
        platform::InkPicture upright;
        std::array<platform::InkPicture, 360> turned{};
    };
    struct Run {
        Text* text = nullptr;
        float x = 0, y = 0, w = 0, h = 0;  // the run's quad in its field
    };

    // The runs of a field as laid out now, at the render scale `scale`.
    std::vector<Run> runsOf(const platform::TextField& tf, double scale) {
        std::vector<Run> out;
        auto& fonts = platform::FontEngine::instance();
        for (const auto& line : tf.lines()) {
            for (const auto& run : line.runs) {
                if (run.text.empty()) continue;
                Text& t = texts_[run.text + '\0' + run.format.font + '\0' + std::to_string(run.format.size) + ' ' +
                                 std::to_string(run.format.color) + (run.format.bold ? " b " : " r ") +
                                 std::to_string(scale)];
                if (!t.source) {
                    t.source = fonts.renderRun(run.text, run.format, scale);
                    if (!t.source) continue;
                    t.upright = platform::InkPicture(sdl_, t.source);
                }
                const double top = line.y + line.ascent - fonts.ascent(run.format);
                out.push_back({&t, static_cast<float>(line.x + run.x), static_cast<float>(top),
                               static_cast<float>(t.source->w / scale), static_cast<float>(t.source->h / scale)});
            }
        }
        return out;
    }

    // One run at `m` (a turn with one scale, or upright), made at render scale `scale`.
    void draw(const Run& r, const platform::Matrix& m, double scale, DrawCounts& counts, double alpha = 1.0) {
        const platform::InkPicture* picture = &r.text->upright;
        SDL_Rect dst;
        if (m.b == 0 && m.c == 0) {
            const platform::Point p0 = m.apply({r.x, r.y}), p1 = m.apply({r.x + r.w, r.y + r.h});
            dst = platform::pixelRect({static_cast<float>(p0.x), static_cast<float>(p0.y)},
                                      {static_cast<float>(p1.x), static_cast<float>(p1.y)});
        } else {
            const platform::InkPicture& a = turned(*r.text, platform::turnDegrees(m).value_or(0));
            picture = &a;
            const double drawn = std::hypot(m.a, m.b) / scale;
            dst = platform::centredRect(m.apply({r.x + r.w / 2.0, r.y + r.h / 2.0}), a.width() * drawn,
                                        a.height() * drawn);
        }
        counts.copies += picture->copy(sdl_, dst, static_cast<Uint8>(std::lround(alpha * 255)));
    }

    // The run's picture turned `degrees` (0..359), made on first use.
    const platform::InkPicture& turned(Text& t, int degrees) {
        platform::InkPicture& a = t.turned[static_cast<size_t>(degrees)];
        if (!a) {
            SDL_Surface* s = platform::turnSurface(t.source, degrees);
            a = platform::InkPicture(sdl_, s);
            SDL_FreeSurface(s);
        }
        return a;
    }

private:
    SDL_Renderer* sdl_;
    std::map<std::string, Text> texts_;
};

// True when the rectangle `b` (output pixels) reaches into the w x h output.
inline bool onScreen(const platform::Rect& b, int w, int h) {
    return !b.empty() && b.right() > 0 && b.x < w && b.bottom() > 0 && b.y < h;
}

inline void clearTo(SDL_Renderer* sdl, std::uint32_t rgb) {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_RenderClear(sdl);
}

// The unit map of bench::unitMap(), scrolled to the map's current y: each unit's pieces are
// meshes and runs made once; a frame draws the units on the screen.
class UnitMapReference {
public:
    UnitMapReference(SoftwareTarget& target, platform::Sprite& map)
        : target_(target), view_(target.view()), texts_(target.sdl), map_(map) {
        const double pixelScale = std::sqrt(std::abs(view_.a * view_.d - view_.b * view_.c));
        const double textScale = pixelScale;  // whole powers of two here: the renderer's own choice
        textScale_ = textScale;
        for (const auto& child : map.children()) {
            auto* unit = dynamic_cast<platform::Sprite*>(child.get());
            Unit u;
            u.matrix = unit->matrix();
            u.bounds = unit->localBounds();
            Piece own;
            own.own = true;
            own.mesh = std::make_unique<ReferenceMesh>(unit->graphics(), pixelScale);
            u.pieces.push_back(std::move(own));
            add(*unit, platform::Matrix{}, false, u, pixelScale, textScale);
            units_.push_back(std::move(u));
        }
    }

    void draw(DrawCounts& counts) {
        SDL_Renderer* sdl = target_.sdl;
        clearTo(sdl, 0xFFFFFF);
        const int w = target_.surface->w, h = target_.surface->h;
        const platform::Matrix mapM = view_ * map_.matrix();
        for (Unit& u : units_) {
            const platform::Matrix um = mapM * u.matrix;
            if (!onScreen(um.applyToRect(u.bounds), w, h)) continue;
            for (Piece& p : u.pieces) {
                // The products in the renderer's order, for the same vertices to the last bit.
                const platform::Matrix m = p.own ? um : p.nested ? (um * p.parent) * p.matrix : um * p.matrix;
                if (!p.own && !onScreen(m.applyToRect(p.bounds), w, h)) continue;
                if (p.mesh) p.mesh->draw(sdl, m, {0, 0, w, h}, counts);
                for (const auto& r : p.runs) texts_.draw(r, m, textScale_, counts);
            }
        }
    }

private:
    struct Piece {
        bool own = false;  // the unit's own graphics (culled with the unit)
        bool nested = false;  // inside a child sprite of the unit, whose matrix is `parent`
        platform::Matrix parent;
        platform::Matrix matrix;
        platform::Rect bounds;
        std::unique_ptr<ReferenceMesh> mesh;
        std::vector<ReferenceTexts::Run> runs;
    };
    struct Unit {
        platform::Matrix matrix;
        platform::Rect bounds;
        std::vector<Piece> pieces;
    };

    // The visible children of `box`: the unit, or (nested) a sprite inside it at `parent`.
    void add(platform::DisplayObjectContainer& box, const platform::Matrix& parent, bool nested, Unit& u,
             double pixelScale, double textScale) {
        for (const auto& child : box.children()) {
            if (!child->visible()) continue;
            Piece p;
            p.parent = parent;
            p.nested = nested;
            p.matrix = child->matrix();
            p.bounds = child->localBounds();
            auto* sprite = dynamic_cast<platform::Sprite*>(child.get());
            if (auto* tf = child->asTextField())
                p.runs = texts_.runsOf(*tf, textScale);
            else if (auto* shape = dynamic_cast<platform::Shape*>(child.get()))
                p.mesh = std::make_unique<ReferenceMesh>(shape->graphics(), pixelScale);
            else if (sprite)
                p.mesh = std::make_unique<ReferenceMesh>(sprite->graphics(), pixelScale);
            u.pieces.push_back(std::move(p));
            if (sprite) add(*sprite, child->matrix(), true, u, pixelScale, textScale);
        }
    }

    SoftwareTarget& target_;
    platform::Matrix view_;
    ReferenceTexts texts_;
    platform::Sprite& map_;
    std::vector<Unit> units_;
    double textScale_ = 1;
};

// The game scene of bench::GameScene at its current frame: for each clip its body's mesh
// (made once) at the clip's and the body's matrices, and its label's run; then the score, whose
// text changes every frame and so is rendered every frame.
class GameReference {
public:
    GameReference(SoftwareTarget& target, GameScene& scene)
        : target_(target), view_(target.view()), texts_(target.sdl), scene_(scene) {
        pixelScale_ = std::sqrt(std::abs(view_.a * view_.d - view_.b * view_.c));
        auto& first = scene.movers.front();
        platform::Shape* body = bodyOf(*first.clip);
        ball_ = std::make_unique<ReferenceMesh>(body->graphics(), pixelScale_);
        ballBounds_ = body->localBounds();
        labelBounds_ = first.label->localBounds();
        for (auto& m : scene.movers) runs_.push_back(texts_.runsOf(*m.label, pixelScale_).front());
    }

    // Every label's picture at every whole degree, made now.
    void prepareTurns() {
        for (auto& r : runs_)
            for (int degrees = 0; degrees < 360; ++degrees) texts_.turned(*r.text, degrees);
    }

    void draw(DrawCounts& counts) {
        SDL_Renderer* sdl = target_.sdl;
        clearTo(sdl, 0xFFFFFF);
        const int w = target_.surface->w, h = target_.surface->h;
        for (size_t i = 0; i < scene_.movers.size(); ++i) {
            auto& mover = scene_.movers[i];
            const platform::Matrix cm = view_ * mover.clip->matrix();
            platform::Shape* body = bodyOf(*mover.clip);
            const platform::Matrix bodyLocal = body->matrix();
            const platform::Matrix lm = mover.label->matrix();
            const platform::Rect clipBounds = bodyLocal.applyToRect(ballBounds_).unite(lm.applyToRect(labelBounds_));
            if (!onScreen(cm.applyToRect(clipBounds), w, h)) continue;
            const platform::Matrix bm = cm * bodyLocal;
            if (onScreen(bm.applyToRect(ballBounds_), w, h)) ball_->draw(sdl, bm, {0, 0, w, h}, counts);
            const platform::Matrix tm = cm * lm;
            if (onScreen(tm.applyToRect(labelBounds_), w, h)) texts_.draw(runs_[i], tm, pixelScale_, counts);
        }
        // The score: rendered anew, as its text is new.
        auto& fonts = platform::FontEngine::instance();
        const platform::Matrix sm = view_ * scene_.score->matrix();
        for (const auto& line : scene_.score->lines()) {
            for (const auto& run : line.runs) {
                SDL_Surface* s = fonts.renderRun(run.text, run.format, pixelScale_);
                if (!s) continue;
                const platform::InkPicture picture(sdl, s);
                const double x = line.x + run.x, top = line.y + line.ascent - fonts.ascent(run.format);
                const platform::Point p0 = sm.apply({x, top});
                const platform::Point p1 = sm.apply({x + s->w / pixelScale_, top + s->h / pixelScale_});
                const SDL_Rect dst = platform::pixelRect({static_cast<float>(p0.x), static_cast<float>(p0.y)},
                                                         {static_cast<float>(p1.x), static_cast<float>(p1.y)});
                counts.copies += picture.copy(sdl, dst, 255);
                SDL_FreeSurface(s);
            }
        }
    }

private:
    static platform::Shape* bodyOf(platform::MovieClip& clip) {
        for (const auto& c : clip.children())
            if (auto* s = dynamic_cast<platform::Shape*>(c.get())) return s;
        return nullptr;
    }

    SoftwareTarget& target_;
    platform::Matrix view_;
    ReferenceTexts texts_;
    GameScene& scene_;
    double pixelScale_ = 1;
    std::unique_ptr<ReferenceMesh> ball_;
    platform::Rect ballBounds_, labelBounds_;
    std::vector<ReferenceTexts::Run> runs_;
};

}  // namespace bench
