#pragma once
// Small pieces the account pages share: finding the named children of their art, arming
// two-frame buttons, showing alert boxes on their clip, leaving for another page, taking a
// request's reply, and keeping an object alive until the event that dropped it has unwound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/LoginReply.h"
#include "com/tavrin/SendPost.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/Xml.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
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
    // A kind-2 box whose OK runs `onOk` of `owner`; the owner ends the box (closeOk).
    template <class C>
    std::shared_ptr<AlertPopup> showOk(const std::shared_ptr<platform::MovieClip>& parent, const std::string& text,
                                       C* owner, void (C::*onOk)(platform::Event&)) {
        auto box = show(parent, text, 2);
        if (box) box->addEventListener(AlertPopupEvent::BTN_OK, owner, onOk);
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
inline void goPage(Tamsel& tamsel, std::uint32_t page) { tamsel.go(page); }

// The OK of a box from Boxes::showOk has been pressed: the box stops telling the owner and ends.
template <class C>
void closeOk(const std::shared_ptr<AlertPopup>& box, C* owner, void (C::*onOk)(platform::Event&)) {
    if (!box) return;
    box->removeEventListener(AlertPopupEvent::BTN_OK, owner, onOk);
    box->end();
}
// An OK that leads to another page: the box closes, then the page machine is asked for `page`.
template <class C>
void closeOkAndGo(const std::shared_ptr<AlertPopup>& box, C* owner, void (C::*onOk)(platform::Event&), Tamsel& tamsel,
                  std::uint32_t page) {
    closeOk(box, owner, onOk);
    goPage(tamsel, page);
}

// Drops a handle whose object may be in the middle of sending the event being handled.
template <class T>
void drop(std::shared_ptr<T>& handle) {
    if (!handle) return;
    platform::Runtime::current().release(std::move(handle));
    handle.reset();
}

// The reply of a request that has answered; the request is ended and dropped.
inline platform::XmlNode takeReply(std::shared_ptr<com::tavrin::SendPost>& request) {
    platform::XmlNode reply = request->getXML();
    request->end();
    drop(request);
    return reply;
}
// A request still out when its page ends: it tells nobody any more.
inline void cancelRequest(std::shared_ptr<com::tavrin::SendPost>& request) {
    if (!request) return;
    request->end();
    drop(request);
}

// The answers the start-up page and the login page give alike to a member login reply: a
// newer app or a damaged reply gets a closing box; a key failure signs out and gets an OK box
// whose `onKeyFailureOk` leads to the login page; a success goes on to the notices or home.
// False for Refused and SelGenie, which each page answers its own way.
template <class C>
bool answerLoginReply(const LoginReply::Result& result, Tamsel& tamsel, Boxes& boxes,
                      const std::shared_ptr<platform::MovieClip>& clip, std::shared_ptr<AlertPopup>& okBox, C* owner,
                      void (C::*onKeyFailureOk)(platform::Event&)) {
    switch (result.outcome) {
        case LoginReply::Outcome::NewVersion:
            boxes.show(clip, LoginReply::NEW_VERSION_TEXT, 1);
            return true;
        case LoginReply::Outcome::KeyFailure:
            // The stored login stays: the next start tries it again.
            Tamsel::isLogout = true;
            okBox = boxes.showOk(clip, LoginReply::KEY_FAILURE_TEXT, owner, onKeyFailureOk);
            return true;
        case LoginReply::Outcome::Damaged:
            boxes.show(clip, LoginReply::TRANSPORT_ERROR_TEXT, 1);
            return true;
        case LoginReply::Outcome::Success:
            LoginReply::goMain(tamsel);
            return true;
        case LoginReply::Outcome::Refused:
        case LoginReply::Outcome::SelGenie:
            return false;
    }
    return false;
}

inline void removeFromParent(const std::shared_ptr<platform::MovieClip>& clip) {
    if (clip && clip->parent()) clip->parent()->removeChild(clip.get());
}

}  // namespace account_ui
