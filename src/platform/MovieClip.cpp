/*
 * Keeps a clip's playhead and makes its children match the frame it stands on. Jumps by number,
 * jumps by label and clock ticks all end in gotoFrame, which clamps the number, has buildFrame
 * drop, make or move children, and then lets a stop action on that frame halt play. live_ runs
 * parallel to the symbol's placements and holds only weak references, so each build first checks
 * what code has done to a child since.
 */
#include "MovieClip.h"

#include <algorithm>
#include <stdexcept>

#include "AssetLibrary.h"
#include "Runtime.h"

namespace platform {

namespace {
// One flag for the whole process: setting it changes label lookups in every clip, not just one.
bool strictLabels = false;

// The value of one property at `frame`: the last keyframe that set it, tweened linearly
// towards the next keyframe that sets it when the earlier keyframe asks for a tween.
std::optional<double> valueAt(const std::vector<Keyframe>& keys, int frame, std::optional<double> Keyframe::*prop) {
    // Keys must be in ascending frame order, since the scan stops at the first one past `frame`.
    // Of two keys on one frame that set the property, the later in the list wins.
    const Keyframe* from = nullptr;
    for (const auto& k : keys) {
        if (k.frame > frame) break;
        if (k.*prop) from = &k;
    }
    if (!from) return std::nullopt;
    if (!from->tweenToNext || from->frame == frame) return *(from->*prop);
    for (const auto& k : keys) {
        if (k.frame <= from->frame || !(k.*prop)) continue;
        // With x 10 at frame 1 tweening to x 30 at frame 5, frame 3 gives t = 2/4 and a value of
        // 20.
        const double t = double(frame - from->frame) / double(k.frame - from->frame);
        return *(from->*prop) + (*(k.*prop) - *(from->*prop)) * std::min(1.0, t);
    }
    return *(from->*prop);
}
}  // namespace

void MovieClip::setStrictLabels(bool strict) { strictLabels = strict; }

MovieClip::MovieClip() = default;

MovieClip::MovieClip(std::shared_ptr<const SymbolDef> symbol, AssetLibrary* library)
    : symbol_(std::move(symbol)), library_(library) {
    if (symbol_) {
        setSymbolName(symbol_->name);
        setButtonMode(symbol_->buttonMode);
        // buildFrame indexes live_ by placement, so the sizes must match first. gotoFrame(1) would
        // not do here: currentFrame_ is already 1, and it would return without making any
        // children.
        live_.resize(symbol_->children.size());
        buildFrame(1);
        // A multi-frame clip plays from when it is made unless its first frame stops it.
        playing_ = symbol_->frames > 1 && !symbol_->hasStop(1);
    }
}

std::string MovieClip::currentLabel() const {
    if (!symbol_) return {};
    std::string best;
    int bestFrame = 0;
    for (const auto& [name, frame] : symbol_->labels) {
        if (frame <= currentFrame_ && frame > bestFrame) {
            best = name;
            bestFrame = frame;
        }
    }
    return best;
}

std::string MovieClip::currentFrameLabel() const {
    if (!symbol_) return {};
    for (const auto& [name, frame] : symbol_->labels)
        if (frame == currentFrame_) return name;
    return {};
}

void MovieClip::play() { playing_ = totalFrames() > 1; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    gotoFrame(frame);
    playing_ = false;
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = totalFrames() > 1;
    gotoFrame(frame);  // a stop action on that frame stops it again
}

// 0 can mean "not found" because frames count from 1; the label overloads test for it and leave
// the clip as it was.
int MovieClip::frameOfLabel(std::string_view label) const {
    if (symbol_) {
        auto it = symbol_->labels.find(label);
        if (it != symbol_->labels.end()) return it->second;
    }
    if (strictLabels) throw std::invalid_argument("unknown frame label " + std::string(label));
    return 0;
}

void MovieClip::gotoAndStop(std::string_view label) {
    if (int f = frameOfLabel(label)) gotoAndStop(f);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    if (int f = frameOfLabel(label)) gotoAndPlay(f);
}

void MovieClip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

void MovieClip::advanceFrame() {
    if (!playing_ || totalFrames() <= 1) return;
    const int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    gotoFrame(next);
}

void MovieClip::gotoFrame(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the current frame leaves the children alone but still obeys its stop action, so
    // gotoAndPlay onto a stop frame ends stopped.
    if (frame == currentFrame_) {
        if (symbol_ && symbol_->hasStop(frame)) playing_ = false;
        return;
    }
    buildFrame(frame);
    if (symbol_ && symbol_->hasStop(frame)) playing_ = false;
}

void MovieClip::buildFrame(int frame) {
    currentFrame_ = frame;
    if (!symbol_) return;
    const auto& placements = symbol_->children;
    // Children the new frame does not hold leave first, then new ones are made by depth.
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        auto obj = live_[i].lock();
        const bool inSpan = frame >= p.firstFrame && frame <= p.lastFrame;
        // A child that code has taken out or put under another parent is forgotten here, not
        // removed from there; the second loop makes a new one if the span still holds this frame.
        if (obj && (!inSpan || obj->parent() != this)) {
            if (obj->parent() == this) removeChild(obj.get());
            live_[i].reset();
        }
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        if (frame < p.firstFrame || frame > p.lastFrame) continue;
        auto obj = live_[i].lock();
        if (!obj) {
            if (!library_) continue;
            obj = library_->instantiate(p);
            // With no instance the slot stays empty, so each later build within the span tries
            // again.
            if (!obj) continue;
            obj->setTimelinePlacement(p.depth, static_cast<int>(i));
            applyKeyframes(*obj, p, frame);
            live_[i] = obj;
            insertByDepth(obj, p.depth);
        } else if (p.keys.size() > 1) {
            // Only animated placements are moved by the timeline; what code set on a still
            // child survives frame changes within its span.
            applyKeyframes(*obj, p, frame);
        }
    }
}

void MovieClip::applyKeyframes(DisplayObject& obj, const Placement& p, int frame) const {
    if (auto v = valueAt(p.keys, frame, &Keyframe::x)) obj.setX(*v);
    if (auto v = valueAt(p.keys, frame, &Keyframe::y)) obj.setY(*v);
    if (auto v = valueAt(p.keys, frame, &Keyframe::scaleX)) obj.setScaleX(*v);
    if (auto v = valueAt(p.keys, frame, &Keyframe::scaleY)) obj.setScaleY(*v);
    if (auto v = valueAt(p.keys, frame, &Keyframe::rotation)) obj.setRotation(*v);
    if (auto v = valueAt(p.keys, frame, &Keyframe::alpha)) obj.setAlpha(*v);
    // Visibility is stepped, not tweened: the last key up to `frame` that sets it wins.
    for (const auto& k : p.keys) {
        if (k.frame > frame) break;
        if (k.visible) obj.setVisible(*k.visible);
    }
}

}  // namespace platform
