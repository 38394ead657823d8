#pragma once
// What every fuzz target stands on: one headless harness for the whole run (the runtime that
// drops its traces, files in memory, the fonts), made on the first input.
#include <memory>
#include <string>

#include "platform/Credentials.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Http.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/Tamsel.h"

namespace fuzz {

inline platform::Harness& harness() {
    static platform::Harness* h = [] {
        platform::Harness::Options o;
        o.strictAssets = false;
        auto* made = new platform::Harness(std::move(o));
        // The readers trace what they refuse; kept, millions of inputs' lines fill the memory
        // limit of a long run.
        made->runtime().setTraceSink([](const std::string&) {});
        return made;
    }();
    return *h;
}

// The document on the harness's stage: the app's models the readers fill live on it.
inline Tamsel& document() {
    static std::shared_ptr<Tamsel> doc = [] {
        auto& h = harness();  // the document is made on a running runtime
        auto d = std::make_shared<Tamsel>();
        h.stage().addChild(d);
        return d;
    }();
    return *doc;
}

}  // namespace fuzz
