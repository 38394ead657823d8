#pragma once
// Small pieces the account pages share: finding the named children of their art, and the
// answers to a member login reply. Boxes, buttons, timers, requests and leaving for another
// page go through the page kit (shell/PageKit.h).
#include <functional>
#include <memory>
#include <string>

#include "account/LoginReply.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
#include "shell/PageKit.h"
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

// The answers the start-up page and the login page give alike to a member login reply: a
// newer app or a damaged reply gets a closing box; a key failure signs out and gets an OK box
// whose `onKeyFailureOk` leads to the login page; a success goes on to the notices or home.
// The boxes go where the page's kit puts them. False for Refused and SelGenie, which each
// page answers its own way.
inline bool answerLoginReply(const LoginReply::Result& result, Tamsel& tamsel, PageKit& kit,
                             std::function<void()> onKeyFailureOk) {
    switch (result.outcome) {
        case LoginReply::Outcome::NewVersion: kit.box(LoginReply::NEW_VERSION_TEXT); return true;
        case LoginReply::Outcome::KeyFailure:
            // The stored login stays: the next start tries it again.
            Tamsel::isLogout = true;
            kit.okBox(LoginReply::KEY_FAILURE_TEXT, std::move(onKeyFailureOk));
            return true;
        case LoginReply::Outcome::Damaged: kit.box(LoginReply::TRANSPORT_ERROR_TEXT); return true;
        case LoginReply::Outcome::Success: LoginReply::goMain(tamsel); return true;
        case LoginReply::Outcome::Refused:
        case LoginReply::Outcome::SelGenie: return false;
    }
    return false;
}

inline void removeFromParent(const std::shared_ptr<platform::MovieClip>& clip) {
    if (clip && clip->parent()) clip->parent()->removeChild(clip.get());
}

}  // namespace account_ui
