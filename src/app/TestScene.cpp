// Until the document class exists, the runner shows the art's test scene.
#include "Document.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

namespace app {

platform::DisplayObjectPtr makeDocument() { return platform::Runtime::current().assets().makeClip("$test_scene"); }
std::string currentPageId() { return ""; }

}  // namespace app
