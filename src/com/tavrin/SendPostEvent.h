#pragma once
// The notification of the request channel: the reply arrived ("save_end") or the request
// failed ("save_error").
#include <string>

#include "platform/Event.h"

namespace com::tavrin {

class SendPostEvent : public platform::Event {
public:
    static constexpr const char* SAVE_END = "save_end";
    static constexpr const char* SAVE_ERROR = "save_error";

    explicit SendPostEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}

    // The text form for the debug output.
    std::string toString() const {
        return "[SavePostEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
            " cancelable=" + (cancelable() ? "true" : "false") +
            " eventPhase=" + std::to_string(static_cast<int>(eventPhase())) + "]";
    }
};

}  // namespace com::tavrin
