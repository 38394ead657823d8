#pragma once
// What every page of the page machine offers. A page is built with the document object,
// puts its clip on the page layer, and releases everything it made in end(). Module roots
// (the study and game runs) also offer stop() and resume() for the device rules.
#include <cstdint>
#include <string>

#include "platform/EventDispatcher.h"

class Tamsel;

// The values a page hands to the next one (a gacha tab, a search kind, a friend index, the
// chosen genie and face).
struct HandOver {
    bool given = false;
    std::int32_t first = 0;
    std::string firstText;
    std::int32_t second = 0;
};

class Page : public platform::EventDispatcher {
public:
    ~Page() override = default;
    virtual void end() {}
    // Module roots only: the app went to the background or came back.
    virtual void stop() {}
    virtual void resume() {}
    // Asked by the page machine for the hand-over pairs it knows, before this page ends.
    virtual HandOver handOver(std::uint32_t nextPage) const {
        (void)nextPage;
        return {};
    }
    // The friend search takes the enter key.
    virtual void pressEnter() {}
};
