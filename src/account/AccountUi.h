#pragma once
// Small pieces the account pages share: finding the named children of their art, arming
// two-frame buttons, showing alert boxes on their clip, leaving for another page, and
// keeping an object alive until the event that dropped it has unwound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"
#include "shell/ButtonFace.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

namespace account_ui {

inline std::shared_ptr<platform::MovieClip> makeClip(const std::string& symbol) {
    return platform::Runtime::current().assets().makeClip(symbol);
}

// A named child of a page clip (dotted paths allowed); null, with a debug line, when the
// art lacks it, so a page with incomplete art still runs.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<platform::MovieClip>& clip, const std::string& path) {
    if (!clip) return nullptr;
    auto found = clip->find<T>(path);
    if (!found) platform::trace("art: " + clip->symbolName() + " has no " + path);
    return found;
}
inline std::shared_ptr<platform::MovieClip> mc(const std::shared_ptr<platform::MovieClip>& clip,
                                               const std::string& path) {
    return child<platform::MovieClip>(clip, path);
}
inline std::shared_ptr<platform::TextField> tf(const std::shared_ptr<platform::MovieClip>& clip,
                                               const std::string& path) {
    return child<platform::TextField>(clip, path);
}
inline std::string textOf(const std::shared_ptr<platform::TextField>& field) {
    return field ? field->text() : std::string();
}

// A two-frame button: the pressed look follows the finger, `handler` runs on a completed tap.
template <class C>
void armButton(const std::shared_ptr<platform::MovieClip>& button, C* owner, void (C::*handler)(platform::Event&)) {
    if (!button) return;
    ButtonFace::arm(*button);
    button->addEventListener(platform::events::CLICK, owner, handler);
}
template <class C>
void disarmButton(const std::shared_ptr<platform::MovieClip>& button, C* owner, void (C::*handler)(platform::Event&)) {
    if (!button) return;
    button->removeEventListener(platform::events::CLICK, owner, handler);
    ButtonFace::disarm(*button);
}

// Alert boxes a page has shown on its own clip; the page ends them all in its end().
class Boxes {
public:
    std::shared_ptr<AlertPopup> show(const std::shared_ptr<platform::MovieClip>& parent, const std::string& text,
                                     std::uint32_t kind) {
        if (!parent) return nullptr;
        auto box = AlertPopup::makeText(*parent, text, kind);
        // Boxes that closed themselves are forgotten as new ones come.
        std::erase_if(boxes_, [](const std::shared_ptr<AlertPopup>& b) { return !b || !b->isOpen(); });
        boxes_.push_back(box);
        return box;
    }
    void endAll() {
        auto boxes = std::move(boxes_);
        boxes_.clear();
        for (auto& b : boxes) {
            if (!b) continue;
            b->removeAllEventListeners();
            b->end();
            platform::Runtime::current().release(std::move(b));
        }
    }

private:
    std::vector<std::shared_ptr<AlertPopup>> boxes_;
};

// Asks the page machine for `page`. The asking page has been ended when this returns.
inline void goPage(Tamsel& tamsel, std::uint32_t page) {
    Tamsel::next_page = page;
    tamsel.dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

// Drops a handle whose object may be in the middle of sending the event being handled.
template <class T>
void drop(std::shared_ptr<T>& handle) {
    if (!handle) return;
    platform::Runtime::current().release(std::move(handle));
    handle.reset();
}

inline void removeFromParent(const std::shared_ptr<platform::MovieClip>& clip) {
    if (clip && clip->parent()) clip->parent()->removeChild(clip.get());
}

}  // namespace account_ui
