/*
 * Turns a two-frame button's frame to follow the pointer: arm installs four listeners, each under
 * a key made from the button's address and a tag from 1 to 4, and disarm rebuilds the same keys to
 * take them off.
 */
#include "ButtonFace.h"

#include "platform/Event.h"

namespace {
using platform::Event;
using platform::ListenerKey;
namespace ev = platform::events;

// One key per handler, owned by the button, so that arming twice adds nothing.
ListenerKey keyOf(const platform::MovieClip& b, std::uintptr_t tag) { return ListenerKey::of(&b, 0xB0770000u + tag); }

// A current target that is null or not a MovieClip fails the cast and is left alone.
void show(Event& e, int frame) {
    auto* target = e.currentTarget();
    if (auto* mc = dynamic_cast<platform::MovieClip*>(target)) mc->gotoAndStop(frame);
}
}  // namespace

void ButtonFace::arm(platform::MovieClip& button) {
    button.gotoAndStop(1);
    button.addEventListener(ev::MOUSE_DOWN, keyOf(button, 1), [](Event& e) { show(e, 2); });
    button.addEventListener(ev::MOUSE_UP, keyOf(button, 2), [](Event& e) { show(e, 1); });
    button.addEventListener(ev::MOUSE_OUT, keyOf(button, 3), [](Event& e) { show(e, 1); });
    button.addEventListener(ev::RELEASE_OUTSIDE, keyOf(button, 4), [](Event& e) { show(e, 1); });
}

void ButtonFace::disarm(platform::MovieClip& button) {
    // Event and tag must pair up exactly as in arm; a listener left behind would go on changing
    // the frame after disarming.
    button.removeEventListener(ev::MOUSE_DOWN, keyOf(button, 1));
    button.removeEventListener(ev::MOUSE_UP, keyOf(button, 2));
    button.removeEventListener(ev::MOUSE_OUT, keyOf(button, 3));
    button.removeEventListener(ev::RELEASE_OUTSIDE, keyOf(button, 4));
    button.gotoAndStop(1);
}
