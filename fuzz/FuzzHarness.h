#pragma once
// What every fuzz target stands on: one headless harness for the whole run (the runtime that
// traces, files in memory, the fonts), made on the first input.
#include "platform/Credentials.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Http.h"

namespace fuzz {

inline platform::Harness& harness() {
    static platform::Harness* h = [] {
        platform::Harness::Options o;
        o.strictAssets = false;
        return new platform::Harness(std::move(o));
    }();
    return *h;
}

}  // namespace fuzz
