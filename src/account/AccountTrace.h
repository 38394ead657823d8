#pragma once
// The models' debug lines. Models are also used without a runtime (tools, tests of pure
// logic), where the line has nowhere to go and is dropped.
#include <string>

#include "platform/Runtime.h"

inline void accountTrace(const std::string& line) {
    if (platform::Runtime::exists()) platform::trace(line);
}
