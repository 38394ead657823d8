#pragma once
// The notification of SaveFile: every file of its download list has been written.
#include <string>

#include "platform/Event.h"

class SaveFileEvent : public platform::Event {
public:
    static constexpr const char* SAVE_END = "saveEnd";
    explicit SaveFileEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}
};
