#pragma once
// How the page machine builds the page of an id without knowing the page classes: each
// folder of the app registers, for each of its ids, a descriptor (PageDescriptor.h: kind,
// back key, home tab, music, hand-over) and a builder. A builder makes the page, calls what
// the id asks for (start(), drawPage(), a setter with the hand-over values) and returns it.
//
//   PageRegistry::instance().add(Tamsel::GAMBLE_PAGE,
//       PageDescriptor::page(PageDescriptor::Back::GoTo, Tamsel::MAIN_PAGE).tab(3)
//           .takesHandOverFrom({Tamsel::MAIN_PAGE}),
//       [](Tamsel& t, const HandOver& h) { ... return page; });
//
// Ids of folders not in the app yet carry the descriptors of PlannedPages.cpp until their
// folder registers its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Page.h"
#include "PageDescriptor.h"

class PageRegistry {
public:
    using Builder = std::function<std::shared_ptr<Page>(Tamsel& tamsel, const HandOver& handOver)>;

    struct Entry {
        PageDescriptor descriptor;
        Builder build;  // empty for pack checks and for pages not in the app yet
    };

    static PageRegistry& instance();
    // A page's descriptor and builder.
    void add(std::uint32_t pageId, PageDescriptor descriptor, Builder build);
    // Only the policy (pack checks, pages whose folder has not landed).
    void describe(std::uint32_t pageId, PageDescriptor descriptor);
    // Only the builder (a stand-in page of a test): the id keeps its descriptor.
    void add(std::uint32_t pageId, Builder build, bool endOnLeave = true);

    const Entry* find(std::uint32_t pageId) const;
    // The descriptor of an id; an ordinary page for an id nobody described.
    const PageDescriptor& descriptor(std::uint32_t pageId) const;
    std::vector<std::uint32_t> ids() const;
    // Back to the descriptors of the planned pages alone.
    void clear();

private:
    PageRegistry();
    std::map<std::uint32_t, Entry> entries_;
};
