#pragma once
// A headless stage with a plain container as the parent of boxes and toasts, and the
// class-level lists of boxes and toasts emptied before and after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "com/tavrin/Toast.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"

namespace uitest {

// A solid 24-bit BMP of w x h pixels.
inline std::string bmpBytes(int w, int h, std::uint8_t r = 0xF5, std::uint8_t g = 0x9A, std::uint8_t b = 0xB5) {
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(row * h), fileSize = 54 + dataSize;
    std::string s;
    auto u16 = [&](std::uint32_t v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    s += "BM";
    u32(fileSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s += char(b);
            s += char(g);
            s += char(r);
        }
        s.append(static_cast<std::size_t>(row - w * 3), '\0');
    }
    return s;
}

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
