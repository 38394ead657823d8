#pragma once
// The app's document object: what the runner puts on the stage at start-up.
#include "platform/DisplayObject.h"

namespace app {

platform::DisplayObjectPtr makeDocument();
// The current page id, for script expectations ("" when the document has no pages).
std::string currentPageId();

}  // namespace app
