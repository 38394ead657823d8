#pragma once
// The button notifications of an alert box. They carry their type and nothing else, and
// neither bubble nor can be cancelled.
#include <string>

#include "platform/Event.h"

class AlertPopupEvent : public platform::Event {
public:
    static constexpr const char* BTN_OK = "btn_ok";
    static constexpr const char* BTN_YES = "btn_yes";
    static constexpr const char* BTN_NO = "btn_no";

    explicit AlertPopupEvent(std::string type) : platform::Event(std::move(type), false, false) {}
};
