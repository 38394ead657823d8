#pragma once
// How the page machine builds the page of an id without knowing the page classes: each
// folder of the app registers a builder for its ids at start-up. A builder makes the page,
// calls what the id asks for (start(), drawPage(), a setter with the hand-over values) and
// returns it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Page.h"

class PageRegistry {
public:
    using Builder = std::function<std::shared_ptr<Page>(Tamsel& tamsel, const HandOver& handOver)>;

    struct Entry {
        Builder build;
        // The notice page is dropped without end() when it is left.
        bool endOnLeave = true;
    };

    static PageRegistry& instance();
    void add(std::uint32_t pageId, Builder build, bool endOnLeave = true);
    const Entry* find(std::uint32_t pageId) const;
    void clear() { entries_.clear(); }

private:
    std::map<std::uint32_t, Entry> entries_;
};
