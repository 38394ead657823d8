#include "SurfaceTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Premultiplied colour of one source pixel; outside the picture it is transparent.
struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

Premultiplied pixelAt(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    const std::uint32_t p = row[x];
    const float a = static_cast<float>(p >> 24) / 255.0f;
    return {a, a * static_cast<float>((p >> 16) & 0xFF), a * static_cast<float>((p >> 8) & 0xFF),
            a * static_cast<float>(p & 0xFF)};
}

}  // namespace

SDL_Surface* turnSurface(const SDL_Surface* source, int degrees) {
    if (!source || !source->format || source->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const double rad = degrees * M_PI / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const int sw = source->w, sh = source->h;
    const int w = static_cast<int>(std::ceil(std::abs(sw * cs) + std::abs(sh * sn) - 1e-9)) + 2;
    const int h = static_cast<int>(std::ceil(std::abs(sw * sn) + std::abs(sh * cs) - 1e-9)) + 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const double scx = sw / 2.0, scy = sh / 2.0, ocx = w / 2.0, ocy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            // The output pixel's centre turned back into the source, as a position between
            // source pixel centres.
            const double u = x + 0.5 - ocx, v = y + 0.5 - ocy;
            const double fx = cs * u + sn * v + scx - 0.5, fy = -sn * u + cs * v + scy - 0.5;
            if (fx <= -1 || fy <= -1 || fx >= sw || fy >= sh) {
                row[x] = 0;
                continue;
            }
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const float tx = static_cast<float>(fx - x0), ty = static_cast<float>(fy - y0);
            const Premultiplied p00 = pixelAt(source, x0, y0), p10 = pixelAt(source, x0 + 1, y0);
            const Premultiplied p01 = pixelAt(source, x0, y0 + 1), p11 = pixelAt(source, x0 + 1, y0 + 1);
            auto mix = [&](float Premultiplied::*c) {
                const float top = p00.*c + (p10.*c - p00.*c) * tx;
                const float bottom = p01.*c + (p11.*c - p01.*c) * tx;
                return top + (bottom - top) * ty;
            };
            const float a = mix(&Premultiplied::a);
            if (a <= 0.5f / 255.0f) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](float value) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(value / a), 0L, 255L));
            };
            row[x] = static_cast<std::uint32_t>(std::clamp(std::lround(a * 255.0f), 0L, 255L)) << 24 |
                channel(mix(&Premultiplied::r)) << 16 | channel(mix(&Premultiplied::g)) << 8 |
                channel(mix(&Premultiplied::b));
        }
    }
    return out;
}

}  // namespace platform
