#include "SurfaceTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Premultiplied colour of one source pixel.
struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

// The source premultiplied once, with a transparent pixel all round, so that sampling needs no
// bounds checks.
class PaddedSource {
public:
    explicit PaddedSource(const SDL_Surface* s) : w_(s->w + 2), pixels_(static_cast<size_t>(w_) * (s->h + 2)) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            Premultiplied* out = &pixels_[static_cast<size_t>(y + 1) * w_ + 1];
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t p = row[x];
                const float a = static_cast<float>(p >> 24) / 255.0f;
                out[x] = {a, a * static_cast<float>((p >> 16) & 0xFF), a * static_cast<float>((p >> 8) & 0xFF),
                          a * static_cast<float>(p & 0xFF)};
            }
        }
    }
    // Source pixel (x, y), for x and y from -1 to the source's size.
    const Premultiplied& at(int x, int y) const { return pixels_[static_cast<size_t>(y + 1) * w_ + (x + 1)]; }

private:
    int w_;
    std::vector<Premultiplied> pixels_;
};

// std::lround and std::floor for the values met here, without a library call per pixel: the
// same results, so the pictures do not change.
std::uint32_t roundedByte(float v) {  // v >= 0
    const auto whole = static_cast<std::uint32_t>(v);
    const std::uint32_t r = whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0);
    return std::min<std::uint32_t>(r, 255);
}

int floorOf(double v) {  // |v| far below the int range
    const int t = static_cast<int>(v);
    return v < t ? t - 1 : t;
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
    const PaddedSource src(source);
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
            const int x0 = floorOf(fx), y0 = floorOf(fy);
            const float tx = static_cast<float>(fx - x0), ty = static_cast<float>(fy - y0);
            const Premultiplied& p00 = src.at(x0, y0);
            const Premultiplied& p10 = src.at(x0 + 1, y0);
            const Premultiplied& p01 = src.at(x0, y0 + 1);
            const Premultiplied& p11 = src.at(x0 + 1, y0 + 1);
            if (p00.a == 0 && p10.a == 0 && p01.a == 0 && p11.a == 0) {  // most of a word's box
                row[x] = 0;
                continue;
            }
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
            auto channel = [&](float value) { return roundedByte(value / a); };
            row[x] = roundedByte(a * 255.0f) << 24 | channel(mix(&Premultiplied::r)) << 16 |
                channel(mix(&Premultiplied::g)) << 8 | channel(mix(&Premultiplied::b));
        }
    }
    return out;
}

}  // namespace platform
