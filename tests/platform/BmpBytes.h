#pragma once
// A solid 24-bit BMP of w x h pixels in one colour: a picture for notice and download tests.
#include <cstdint>
#include <string>

namespace platform::testkit {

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

}  // namespace platform::testkit
