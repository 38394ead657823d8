// Every page id the app registers, opened on the document for a signed-in member with genies,
// items and coins, and drawn once it has settled (page_<id>.png). A page that waits for the
// server shows what it shows while it waits.
#include "Shots.h"
#include "app/AppPages.h"
#include "hub/HubFixture.h"
#include "shell/PageRegistry.h"

TEST(PageShots, EveryRegisteredPage) {
    std::vector<std::uint32_t> ids;
    {
        hubtest::HubFixture probe;
        registerAppPages();
        ids = PageRegistry::instance().ids();
    }
    ASSERT_FALSE(ids.empty());
    for (std::uint32_t id : ids) {
        SCOPED_TRACE(id);
        hubtest::HubFixture fx;
        registerAppPages();  // the real pages in place of the fixture's stand-ins
        fx.member();
        fx.go(id);
        fx.h.frames(30);
        const auto path = shots::path("page_" + std::to_string(id) + ".png");
        EXPECT_TRUE(fx.h.screenshot(path)) << path;
    }
}
