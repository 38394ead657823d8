/*
 * Each draw() resets the clip and recurses from the stage, handing matrix, alpha and clip
 * rectangle down by value, while clip_ mirrors the rectangle last in force on the renderer. Meshes
 * and text runs come from two caches that outlive the frame; an entry is reused only while its
 * owner lives and its version and scale still fit. The target is held by reference, so it must
 * outlive this object.
 */
#pragma once
// A whole display list drawn by hand: the renderer's walk over it (visibility, alpha multiplied
// down the tree, a mask's bounding box as the clip rectangle, shapes, graphics and fields
// outside the clip skipped), each drawing made with SDL's best calls from a mesh or text runs
// made on the first frame that shows it (and again when its graphics, text or drawn scale
// change). tests/kingOfvalley/BattleReferenceTest.cpp checks that it draws the renderer's
// pixels for the valley battle.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Reference.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Stage.h"

namespace bench {

class StageReference {
public:
    explicit StageReference(SoftwareTarget& target) : target_(target), view_(target.view()), texts_(target.sdl) {}

    void draw(platform::Stage& stage, DrawCounts& counts) {
        clearTo(target_.sdl, 0xFFFFFF);
        // Assigned directly, with no SDL call: the previous draw ended by turning clipping off,
        // which covers the same full surface.
        clip_ = {0, 0, target_.surface->w, target_.surface->h};
        walk(stage, view_, 1.0, clip_, counts);
        SDL_RenderSetClipRect(target_.sdl, nullptr);
    }

private:
    struct MeshEntry {
        // The maps are keyed by raw address, which a new object may reuse after the old one is
        // freed; an expired owner exposes such a stale entry.
        std::weak_ptr<const platform::EventDispatcher> owner;
        std::uint64_t version = 0;
        double pixelScale = 0;
        std::unique_ptr<ReferenceMesh> mesh;
    };
    struct TextEntry {
        std::weak_ptr<const platform::EventDispatcher> owner;
        std::uint64_t version = 0;
        double scale = 0;
        std::vector<ReferenceTexts::Run> runs;
    };

    // Edges that only touch do not meet: with a clip from 0 to 540, bounds starting at x = 540 are
    // outside.
    static bool meets(const platform::Rect& b, const SDL_Rect& clip) {
        return !b.empty() && b.right() > clip.x && b.x < clip.x + clip.w && b.bottom() > clip.y &&
            b.y < clip.y + clip.h;
    }
    // The square root of the determinant's size, so rotation and mirroring leave it alone: scales
    // of 2 and 8 give 4.
    static double pixelScaleOf(const platform::Matrix& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

    void setClip(const SDL_Rect& c) {
        if (c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
        clip_ = c;
        SDL_RenderSetClipRect(target_.sdl, &clip_);
    }

    void walk(platform::DisplayObject& obj, const platform::Matrix& parent, double parentAlpha, SDL_Rect clip,
              DrawCounts& counts) {
        if (!obj.visible() || obj.isMask()) return;
        const double alpha = parentAlpha * std::clamp(obj.alpha(), 0.0, 1.0);
        // Drops the whole subtree once its alpha would round to 0 of 255: 0.001 gives 0.255 and is
        // skipped, 0.002 gives 0.51 and is drawn.
        if (alpha * 255 < 0.5) return;
        const platform::Matrix m = parent * obj.matrix();
        const SDL_Rect outer = clip_;
        if (const auto& mask = obj.mask()) {
            // The mask is placed by its own concatenated matrix, not by m, so it need not be a
            // child of the object it masks.
            const platform::Rect mb = (view_ * mask->concatenatedMatrix()).applyToRect(mask->localBounds());
            if (mb.empty()) return;
            // Edges are rounded, then intersected with the inherited clip: a mask from 99.6 to
            // 300.4 inside 0 to 540 gives x0 = 100, x1 = 300 and a width of 200.
            const int x0 = std::max(clip.x, static_cast<int>(std::lround(mb.x)));
            const int y0 = std::max(clip.y, static_cast<int>(std::lround(mb.y)));
            const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::lround(mb.right())));
            const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::lround(mb.bottom())));
            if (x1 <= x0 || y1 <= y0) return;
            clip = {x0, y0, x1 - x0, y1 - y0};
        }
        if (auto* box = obj.asContainer()) {
            setClip(clip);
            auto* sprite = dynamic_cast<platform::Sprite*>(box);
            if (sprite && !sprite->graphics().empty() && meets(m.applyToRect(sprite->contentBounds()), clip))
                mesh(*sprite, sprite->graphics(), m).draw(target_.sdl, m, clip, counts, alpha);
            for (const auto& child : box->children()) walk(*child, m, alpha, clip, counts);
        } else if (auto* tf = obj.asTextField()) {
            if (meets(m.applyToRect(tf->localBounds()), clip)) {
                setClip(clip);
                const double scale = platform::textScaleFor(pixelScaleOf(m));
                for (const auto& r : runs(*tf, scale)) texts_.draw(r, m, scale, counts, alpha);
            }
        } else if (auto* shape = dynamic_cast<platform::Shape*>(&obj)) {
            if (!shape->graphics().empty() && meets(m.applyToRect(shape->localBounds()), clip)) {
                setClip(clip);
                mesh(*shape, shape->graphics(), m).draw(target_.sdl, m, clip, counts, alpha);
            }
        }
        // Puts back the rectangle found on entry for the next sibling. The early returns above can
        // skip this because they come before any setClip.
        setClip(outer);
    }

    // The returned reference survives later insertions, since unordered_map does not move its
    // elements when it grows.
    ReferenceMesh& mesh(const platform::DisplayObject& owner, const platform::Graphics& g, const platform::Matrix& m) {
        MeshEntry& e = meshes_[&g];
        const double scale = pixelScaleOf(m);
        if (!e.mesh || e.owner.expired() || e.version != g.version() || platform::meshScaleOff(scale, e.pixelScale)) {
            e.owner = owner.weak_from_this();
            e.version = g.version();
            // A matrix squashed to no area has scale 0; the mesh is then built for 0.001 instead.
            e.pixelScale = std::max(scale, 1e-3);
            e.mesh = std::make_unique<ReferenceMesh>(g, e.pixelScale);
        }
        return *e.mesh;
    }

    const std::vector<ReferenceTexts::Run>& runs(platform::TextField& tf, double scale) {
        TextEntry& e = fields_[&tf];
        // A new entry's empty owner counts as expired, so the first lookup builds the runs. Unlike
        // the meshes, text has no tolerance: any change of scale rebuilds.
        if (e.owner.expired() || e.version != tf.version() || e.scale != scale) {
            e.owner = tf.weak_from_this();
            e.version = tf.version();
            e.scale = scale;
            e.runs = texts_.runsOf(tf, scale);
        }
        return e.runs;
    }

    SoftwareTarget& target_;
    platform::Matrix view_;
    ReferenceTexts texts_;
    SDL_Rect clip_{};
    std::unordered_map<const platform::Graphics*, MeshEntry> meshes_;
    std::unordered_map<const platform::TextField*, TextEntry> fields_;
};

}  // namespace bench
