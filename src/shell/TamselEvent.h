#pragma once
// The document class's notification: page-change requests and the closing of popups.
#include "platform/Event.h"

class TamselEvent : public platform::Event {
public:
    static constexpr const char* NEXT_PAGE = "NextPage";
    static constexpr const char* POPUP_CLOSE = "POPUP_CLOSE";
    explicit TamselEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}
};
