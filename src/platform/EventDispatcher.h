#pragma once
// Listener registry and the three-phase dispatch.
//
// A listener has an identity (ListenerKey) so that adding it twice is a no-op and it can be
// removed again: member functions are keyed by (object, member pointer); lambdas need an
// explicit key. Dispatch copies the listener list first: a listener added during a dispatch is
// first called for the next event; one removed during a dispatch is skipped at once.
//
// A listener bound to an object (every member-function listener, and every lambda keyed by
// an object) is never called once that object is gone: the key holds a weak token of the
// object's Lifetime, and a dispatch skips and drops listeners whose owner has died. Only a
// key made of nullptr (a listener owned by nobody, as in tests) is unbound.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Event.h"
#include "Lifetime.h"

namespace platform {

struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> tag{};
    // The owner's life; not part of the identity.
    Lifetime::Token life;
    bool bound = false;

    // A key for a lambda: the object it belongs to and a small number that tells its
    // listeners apart. The listener dies with the object.
    static ListenerKey of(const Lifetime* owner, std::uintptr_t tag = 0) {
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &tag, sizeof tag);
        if (owner) {
            k.life = owner->lifetimeToken();
            k.bound = true;
        }
        return k;
    }
    // A listener owned by no object with a life of its own (a test's counter, a free
    // function): it lives as long as the dispatcher. The address only tells keys apart.
    static ListenerKey of(const void* address, std::uintptr_t tag = 0) {
        ListenerKey k;
        k.owner = address;
        std::memcpy(k.tag.data(), &tag, sizeof tag);
        return k;
    }
    static ListenerKey of(std::nullptr_t, std::uintptr_t tag = 0) { return of(static_cast<const void*>(nullptr), tag); }
    template <class C, class M>
    static ListenerKey member(const C* owner, M C::*m) {
        static_assert(sizeof(m) <= 16, "member pointer too large for a listener key");
        static_assert(std::is_base_of_v<Lifetime, C>, "a member listener's object needs a Lifetime");
        ListenerKey k = of(static_cast<const Lifetime*>(owner));
        k.tag = {};
        std::memcpy(k.tag.data(), &m, sizeof m);
        k.owner = owner;
        return k;
    }
    // A bound key whose owner has gone.
    bool ownerGone() const { return bound && life.expired(); }
    bool operator==(const ListenerKey& o) const { return owner == o.owner && tag == o.tag; }
};

using EventHandler = std::function<void(Event&)>;

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher>, public Lifetime {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(const std::string& type, const ListenerKey& key, EventHandler handler,
                          bool useCapture = false, int priority = 0);
    void removeEventListener(const std::string& type, const ListenerKey& key, bool useCapture = false);

    // Member-function listeners: obj->method(EventType&). The handler is skipped for events of
    // another class than the one it takes.
    template <class C, class E>
    void addEventListener(const std::string& type, C* obj, void (C::*m)(E&), bool useCapture = false,
                          int priority = 0) {
        static_assert(std::is_base_of_v<Event, E>);
        addEventListener(
            type, ListenerKey::member(obj, m),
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
    void dropDeadListeners(const std::string& type);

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
