#pragma once
// A sprite with a timeline built from a symbol: frames, labels, stop actions, and children
// that live on a span of frames and keep their identity across it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Sprite.h"
#include "Symbol.h"

namespace platform {

class AssetLibrary;

class MovieClip : public Sprite {
public:
    MovieClip();  // an empty one-frame clip
    MovieClip(std::shared_ptr<const SymbolDef> symbol, AssetLibrary* library);

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return symbol_ ? symbol_->frames : 1; }
    // The label of the current frame, or of the nearest labelled frame before it ("" when none).
    std::string currentLabel() const;
    std::string currentFrameLabel() const;  // only a label on this very frame
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // An unknown label does nothing (tests can make it throw with setStrictLabels).
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(std::string_view label);
    void nextFrame();
    void prevFrame();

    // One tick of the timeline clock: a playing clip moves on one frame, looping at the end.
    void advanceFrame();

    const SymbolDef* symbol() const { return symbol_.get(); }
    MovieClip* asMovieClip() override { return this; }

    static void setStrictLabels(bool strict);

private:
    void gotoFrame(int frame);
    void buildFrame(int frame);
    void applyKeyframes(DisplayObject& obj, const Placement& p, int frame) const;
    int frameOfLabel(std::string_view label) const;

    std::shared_ptr<const SymbolDef> symbol_;
    AssetLibrary* library_ = nullptr;
    int currentFrame_ = 1;
    bool playing_ = false;
    // The live child of each placement (null while the frame does not hold it).
    std::vector<std::weak_ptr<DisplayObject>> live_;
};

}  // namespace platform
