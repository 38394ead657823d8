#pragma once
// Comparing two frames, for the tests that hold the benchmarks' references to the display
// list's pixels.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "BenchScene.h"

namespace bench {

// Empty when both targets hold the same pixels; else where and how many differ.
inline std::string pixelDifference(const bench::SoftwareTarget& a, const bench::SoftwareTarget& b) {
    SDL_Surface* x = a.surface.get();
    SDL_Surface* y = b.surface.get();
    int differ = 0, firstX = -1, firstY = -1;
    for (int row = 0; row < x->h; ++row) {
        const auto* p = static_cast<const std::uint32_t*>(x->pixels) + row * x->pitch / 4;
        const auto* q = static_cast<const std::uint32_t*>(y->pixels) + row * y->pitch / 4;
        if (std::memcmp(p, q, static_cast<size_t>(x->w) * 4) == 0) continue;
        for (int col = 0; col < x->w; ++col) {
            if ((p[col] & 0xFFFFFF) == (q[col] & 0xFFFFFF)) continue;
            if (differ++ == 0) firstX = col, firstY = row;
        }
    }
    if (differ == 0) return "";
    return std::to_string(differ) + " pixels differ, the first at " + std::to_string(firstX) + "," +
        std::to_string(firstY);
}

}  // namespace bench
