#pragma once
// Every dispatcher with an enter-frame listener, in the order it registered, on the display
// list or not. The broadcast copies the list, so one that registers during it waits a frame.
#include <algorithm>
#include <vector>

namespace platform {

class EventDispatcher;

class EnterFrameRegistry {
public:
    static EnterFrameRegistry& instance() {
        static EnterFrameRegistry registry;
        return registry;
    }
    void add(EventDispatcher* d) {
        if (std::find(list_.begin(), list_.end(), d) == list_.end()) list_.push_back(d);
    }
    void remove(EventDispatcher* d) { std::erase(list_, d); }
    bool contains(EventDispatcher* d) const { return std::find(list_.begin(), list_.end(), d) != list_.end(); }
    const std::vector<EventDispatcher*>& list() const { return list_; }
    // Sends one enter-frame event to each registered dispatcher still registered when its turn comes.
    void broadcast();

private:
    std::vector<EventDispatcher*> list_;
};

}  // namespace platform
