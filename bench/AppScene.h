#pragma once
// The start of the game scenes: the app's document on a headless harness with every page
// registered, and a member signed in (kid01, index 42) whose only genie is `leader` and who has
// ten of the first snack.
#include <memory>

#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "app/AppPages.h"
#include "platform/Harness.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace bench {

inline std::shared_ptr<Tamsel> startSignedIn(platform::Harness& h, std::shared_ptr<Genie> leader) {
    auto& registry = PageRegistry::instance();
    registry.clear();
    registerAppPages();
    auto doc = std::make_shared<Tamsel>();
    h.stage().addChild(doc);
    doc->init();
    h.frames(1);
    Tamsel::uid = "kid01";
    Tamsel::uIdx = 42;
    Tamsel::genie_info->setGenies({std::move(leader)});
    Tamsel::item_info->plusItem(1, 10);
    return doc;
}

}  // namespace bench
