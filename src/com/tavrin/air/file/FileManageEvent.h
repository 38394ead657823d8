#pragma once
// The notification of FileManage: the asked-for file is present, the study packs are ready,
// or the user refused (or could not get) the study-pack download.
#include <string>

#include "platform/Event.h"

class FileManageEvent : public platform::Event {
public:
    static constexpr const char* GET_END = "getEnd";
    static constexpr const char* GET_CANCEL = "getCancel";
    explicit FileManageEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}
};
