#pragma once
// The app's document object: what the runner puts on the stage at start-up.
#include <string>

#include "platform/DisplayObject.h"

namespace app {

platform::DisplayObjectPtr makeDocument();
// Starts it once it is on the stage (the first page, the device listeners, the music).
void startDocument(const platform::DisplayObjectPtr& doc);
// The current page id, for script expectations ("" when the document has no pages).
std::string currentPageId();

}  // namespace app
