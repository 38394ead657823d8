#include "EventDispatcher.h"

#include <algorithm>

#include "EnterFrameRegistry.h"

namespace platform {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { EnterFrameRegistry::instance().remove(this); }

void EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, EventHandler handler,
                                       bool useCapture, int priority) {
    auto& list = listeners_[type];
    for (const auto& e : list) {
        if (!e->removed && e->key == key && e->capture == useCapture) return;  // already there
    }
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->capture = useCapture;
    entry->priority = priority;
    entry->handler = std::move(handler);
    // Higher priority first; equal priorities keep registration order.
    auto pos = std::find_if(list.begin(), list.end(),
                            [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    list.insert(pos, std::move(entry));
    if (type == events::ENTER_FRAME) EnterFrameRegistry::instance().add(this);
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if ((*e)->key == key && (*e)->capture == useCapture) {
            (*e)->removed = true;  // a dispatch in progress skips it from now on
            list.erase(e);
            break;
        }
    }
    if (list.empty()) {
        listeners_.erase(it);
        if (type == events::ENTER_FRAME) EnterFrameRegistry::instance().remove(this);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [](const std::shared_ptr<Entry>& e) { return !e->key.ownerGone(); });
}

void EventDispatcher::dropDeadListeners(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    std::erase_if(it->second, [](const std::shared_ptr<Entry>& e) {
        if (!e->key.ownerGone()) return false;
        e->removed = true;
        return true;
    });
    if (it->second.empty()) {
        listeners_.erase(it);
        if (type == events::ENTER_FRAME) EnterFrameRegistry::instance().remove(this);
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [type, list] : listeners_) {
        for (auto& e : list) e->removed = true;
    }
    listeners_.clear();
    EnterFrameRegistry::instance().remove(this);
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    const auto snapshot = it->second;  // listeners added now wait for the next event
    bool dead = false;
    for (const auto& entry : snapshot) {
        if (entry->removed || entry->capture != capturePhase) continue;
        if (entry->key.ownerGone()) {  // the object it would call into is gone
            dead = true;
            continue;
        }
        auto handler = entry->handler;  // the entry may be removed while its handler runs
        handler(event);
        if (event.immediateStopped()) break;
    }
    // The type is looked up again: a handler may have removed listeners meanwhile.
    if (dead) dropDeadListeners(event.type());
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // The path is fixed before any listener runs, and every object on it is kept alive
    // until the dispatch has unwound, even if a listener drops its last reference.
    std::vector<EventDispatcher*> ancestors;
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    if (auto self = weak_from_this().lock()) keepAlive.push_back(std::move(self));
    for (EventDispatcher* p = propagationParent(); p; p = p->propagationParent()) {
        ancestors.push_back(p);
        if (auto alive = p->weak_from_this().lock()) keepAlive.push_back(std::move(alive));
    }
    event.resetPropagation();

    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        event.setDispatchState(this, *it, EventPhase::Capturing);
        (*it)->invokeListeners(event, true);
        if (event.propagationStopped()) goto done;
    }
    event.setDispatchState(this, this, EventPhase::AtTarget);
    invokeListeners(event, false);
    if (event.propagationStopped()) goto done;
    if (event.bubbles()) {
        for (EventDispatcher* a : ancestors) {
            event.setDispatchState(this, a, EventPhase::Bubbling);
            a->invokeListeners(event, false);
            if (event.propagationStopped()) break;
        }
    }
done:
    event.setDispatchState(this, nullptr, EventPhase::None);
    return !event.isDefaultPrevented();
}

}  // namespace platform
