#pragma once
// Listener registry and the three-phase dispatch.
//
// A listener has an identity (ListenerKey) so that adding it twice is a no-op and it can be
// removed again: member functions are keyed by (object, member pointer); lambdas need an
// explicit key. Dispatch copies the listener list first: a listener added during a dispatch is
// first called for the next event; one removed during a dispatch is skipped at once.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Event.h"

namespace platform {

struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> tag{};

    // A key for a lambda: an owner pointer and a small number that tells its listeners apart.
    static ListenerKey of(const void* owner, std::uintptr_t tag = 0) {
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &tag, sizeof tag);
        return k;
    }
    template <class C, class M>
    static ListenerKey member(const C* owner, M C::*m) {
        static_assert(sizeof(m) <= 16, "member pointer too large for a listener key");
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &m, sizeof m);
        return k;
    }
    bool operator==(const ListenerKey&) const = default;
};

using EventHandler = std::function<void(Event&)>;

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(const std::string& type, ListenerKey key, EventHandler handler,
                          bool useCapture = false, int priority = 0);
    void removeEventListener(const std::string& type, ListenerKey key, bool useCapture = false);

    // Member-function listeners: obj->method(EventType&). The handler is skipped for events of
    // another class than the one it takes.
    template <class C, class E>
    void addEventListener(const std::string& type, C* obj, void (C::*m)(E&), bool useCapture = false,
                          int priority = 0) {
        static_assert(std::is_base_of_v<Event, E>);
        addEventListener(type, ListenerKey::member(obj, m),
                         [obj, m](Event& e) {
                             if constexpr (std::is_same_v<E, Event>) {
                                 (obj->*m)(e);
                             } else if (auto* typed = dynamic_cast<E*>(&e)) {
                                 (obj->*m)(*typed);
                             }
                         },
                         useCapture, priority);
    }
    template <class C, class E>
    void removeEventListener(const std::string& type, C* obj, void (C::*m)(E&), bool useCapture = false) {
        removeEventListener(type, ListenerKey::member(obj, m), useCapture);
    }

    bool hasEventListener(const std::string& type) const;
    // Removes every listener this dispatcher holds (used by end()).
    void removeAllEventListeners();

    // Sends the event through capture, target and bubble phases. Returns false when a
    // cancelable event was prevented.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

    // The next dispatcher up the propagation path (display objects: the parent).
    virtual EventDispatcher* propagationParent() const { return nullptr; }

    // Calls the listeners of one phase on this object; used by the dispatch and by broadcasts.
    void invokeListeners(Event& event, bool capturePhase);

private:
    struct Entry {
        ListenerKey key;
        bool capture = false;
        int priority = 0;
        EventHandler handler;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners_;
};

}  // namespace platform
