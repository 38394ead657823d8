#pragma once
// A passing message in the middle of the stage: fades in over 0.2 s, stays 3 s, fades out
// over 0.2 s and removes itself. It blocks nothing and nobody ends it; the class-level list
// keeps it alive until then. The parent is held weakly: a layer that is discarded before the
// toast is over is left alone, and the toast still runs its course.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"
#include "platform/Lifetime.h"
#include "platform/MovieClip.h"
#include "platform/Tween.h"

namespace com::tavrin {

class Toast : public std::enable_shared_from_this<Toast>, public platform::Lifetime {
public:
    static constexpr double FADE_SEC = 0.2;

    // Shows `text` on `parent` at once. Callers may drop the result.
    static std::shared_ptr<Toast> makeText(platform::DisplayObjectContainer& parent, const std::string& text);
    // The live toasts, oldest first.
    static const std::vector<std::shared_ptr<Toast>>& toast_ar();
    // Forgets every toast without touching any parent (a new document, a test).
    static void resetClassState();

    Toast(platform::DisplayObjectContainer& parent, std::string text);
    ~Toast();
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    // Runs the current step: 0 fading in, 1 shown, 2 fading out.
    void start();
    // Removes the toast at once.
    void end();

    // The toast's position in the class-level list.
    std::uint32_t toastID = 0;
    // Whole seconds the toast stays fully shown.
    std::uint32_t viewSec = 3;

    std::uint32_t step() const { return step_; }
    const std::string& text() const { return text_; }
    const std::shared_ptr<platform::MovieClip>& toast_mc() const { return toast_mc_; }

private:
    void draw(platform::DisplayObjectContainer& parent);
    void onStepEnd(platform::Event& e);

    std::weak_ptr<platform::DisplayObjectContainer> parent_mc_;
    std::shared_ptr<platform::MovieClip> toast_mc_;
    std::string text_;
    std::uint32_t step_ = 0;
    std::shared_ptr<platform::Tween> tween_;
    bool ended_ = false;
};

}  // namespace com::tavrin
