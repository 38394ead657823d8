/*
 * Maps page ids to a descriptor and a builder in one process-wide registry. It starts with the
 * planned descriptors, which folders then replace, and lookups fall back to an ordinary page.
 */
#include "PageRegistry.h"

void describePlannedPages(PageRegistry& registry);

PageRegistry& PageRegistry::instance() {
    static PageRegistry registry;
    return registry;
}

// Passes *this because calling instance() here would re-enter the static still being built.
PageRegistry::PageRegistry() { describePlannedPages(*this); }

void PageRegistry::add(std::uint32_t pageId, PageDescriptor descriptor, Builder build) {
    entries_[pageId] = Entry{std::move(descriptor), std::move(build)};
}

void PageRegistry::describe(std::uint32_t pageId, PageDescriptor descriptor) {
    // An existing builder stays; a new id gets an empty one.
    entries_[pageId].descriptor = std::move(descriptor);
}

void PageRegistry::add(std::uint32_t pageId, Builder build, bool endOnLeave) {
    Entry& e = entries_[pageId];
    e.build = std::move(build);
    e.descriptor.endOnLeave = endOnLeave;
}

const PageRegistry::Entry* PageRegistry::find(std::uint32_t pageId) const {
    auto it = entries_.find(pageId);
    // Stays valid while other ids are added, but not after clear().
    return it == entries_.end() ? nullptr : &it->second;
}

const PageDescriptor& PageRegistry::descriptor(std::uint32_t pageId) const {
    static const PageDescriptor ordinary;
    const Entry* e = find(pageId);
    return e ? e->descriptor : ordinary;
}

std::vector<std::uint32_t> PageRegistry::ids() const {
    std::vector<std::uint32_t> out;
    for (const auto& [id, e] : entries_) out.push_back(id);
    return out;
}

void PageRegistry::clear() {
    entries_.clear();
    describePlannedPages(*this);
}
