#pragma once
// Every dispatcher with an enter-frame listener, in the order it registered, on the display
// list or not. Joining, leaving and asking are O(1): each member's place in the order is
// indexed, and one that leaves leaves a hole that a later compaction closes, so a sweep over
// thousands of listeners costs each of them the same. The broadcast visits the members there
// when it began: one that registers during it (even one that left and came back) waits a
// frame; one that leaves during it is not called any more.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class EventDispatcher;

class EnterFrameRegistry {
public:
    static EnterFrameRegistry& instance() {
        static EnterFrameRegistry registry;
        return registry;
    }
    void add(EventDispatcher* d);
    void remove(EventDispatcher* d);
    bool contains(EventDispatcher* d) const { return slots_.count(d) > 0; }
    std::size_t size() const { return slots_.size(); }
    // Sends one enter-frame event to each registered dispatcher still registered when its turn comes.
    void broadcast();

private:
    // Closes the holes, keeping the order (not while a broadcast walks the list).
    void compact();

    std::vector<EventDispatcher*> order_;  // null where a member left
    std::unordered_map<EventDispatcher*, std::size_t> slots_;  // each member's place in order_
    std::size_t holes_ = 0;
    int sweeping_ = 0;  // broadcasts under way
};

}  // namespace platform
