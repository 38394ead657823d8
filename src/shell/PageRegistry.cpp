#include "PageRegistry.h"

PageRegistry& PageRegistry::instance() {
    static PageRegistry registry;
    return registry;
}

void PageRegistry::add(std::uint32_t pageId, Builder build, bool endOnLeave) {
    entries_[pageId] = Entry{std::move(build), endOnLeave};
}

const PageRegistry::Entry* PageRegistry::find(std::uint32_t pageId) const {
    auto it = entries_.find(pageId);
    return it == entries_.end() ? nullptr : &it->second;
}
