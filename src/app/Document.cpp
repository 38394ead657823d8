// The app's document: every folder registers the pages it builds, then the document class
// is made and put on the stage.
#include "Document.h"

#include "AppPages.h"
#include "shell/Tamsel.h"

namespace app {

platform::DisplayObjectPtr makeDocument() {
    registerAppPages();
    auto doc = platform::make<Tamsel>();
    return doc;
}

void startDocument(const platform::DisplayObjectPtr& doc) {
    if (auto* t = dynamic_cast<Tamsel*>(doc.get())) t->init();
}

std::string currentPageId() { return std::to_string(Tamsel::cur_page); }

}  // namespace app
