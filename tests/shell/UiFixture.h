#pragma once
// A headless stage with a plain container as the parent of boxes and toasts, and the
// class-level lists of boxes and toasts emptied before and after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../platform/BmpBytes.h"
#include "com/tavrin/Toast.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"

namespace uitest {

using platform::testkit::bmpBytes;

struct UiFixture : ::testing::Test {
    UiFixture() {
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
        root = platform::make<platform::Sprite>();
        root->setName("root");
        h.stage().addChild(root);
    }
    ~UiFixture() override {
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A page clip on the root at (x, y).
    std::shared_ptr<platform::MovieClip> pageAt(double x, double y, const std::string& name = "page") {
        auto page = platform::make<platform::MovieClip>();
        page->setName(name);
        page->setX(x);
        page->setY(y);
        root->addChild(page);
        return page;
    }

    platform::Harness h;
    std::shared_ptr<platform::Sprite> root;
};

}  // namespace uitest
