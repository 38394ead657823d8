#pragma once
// A child's hands on the beanstalk game of an app run against the local service: the game page
// of the current run, its oldest cloud that can still be answered, and a word typed on the
// on-screen keys.
#include <cctype>
#include <memory>
#include <string>

#include "E2eApp.h"
#include "beanStalkPac/AnswerInput.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"

namespace e2e {

inline beanStalkPac::GamePage* beanGame(E2eApp& app) {
    auto* root = dynamic_cast<beanStalkPac::BeanStalk*>(app.doc->currentPage().get());
    return root ? root->pageAs<beanStalkPac::GamePage>() : nullptr;
}

inline std::shared_ptr<beanStalkPac::Cloud> liveCloud(E2eApp& app) {
    if (auto* g = beanGame(app))
        for (const auto& c : g->cloud_ar)
            if (c->isAlive) return c;
    return nullptr;
}

// Taps the key of each letter of the word, as a child would; characters without a key are
// passed over.
inline bool typeBeanWord(E2eApp& app, const std::string& word) {
    const auto& slots = beanStalkPac::keySlots();
    for (char c : word) {
        const std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        std::size_t slot = 0;
        while (slot < slots.size() && letter != slots[slot].text) ++slot;
        if (slot == slots.size()) continue;
        if (!app.h.tap("bean_mc.beanKeyboard._mc.key_" + std::to_string(slot))) return false;
    }
    return true;
}

}  // namespace e2e
