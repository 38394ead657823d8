#include "InkPicture.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

namespace {

// What one more copy costs the software renderer, in pixels blended: about what it spends on
// 150 pixels (measured: 0.15 us a copy, about 1 ns a blended pixel).
constexpr long kCopyCostPixels = 150;
// A band holds at most this many inked rows, so that finding them stays linear in a picture's
// height (a long run turned upright is thousands of rows).
constexpr std::size_t kMaxBandRows = 64;

struct InkRow {
    int y, x0, x1;
};

}  // namespace

std::vector<SDL_Rect> inkBands(const SDL_Surface* picture) {
    std::vector<SDL_Rect> out;
    if (!picture || !picture->format || picture->format->format != SDL_PIXELFORMAT_ARGB8888) return out;
    std::vector<InkRow> rows;
    for (int y = 0; y < picture->h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                                y * picture->pitch);
        int x0 = 0, x1 = picture->w;
        while (x0 < x1 && (px[x0] >> 24) == 0) ++x0;
        while (x1 > x0 && (px[x1 - 1] >> 24) == 0) --x1;
        if (x1 > x0) rows.push_back({y, x0, x1});
    }
    // The cheapest cut of the inked rows into runs, each run one band as wide as its widest
    // row: best[j] is the cost of the first j rows, and from[j] where the last band starts.
    const std::size_t n = rows.size();
    std::vector<long> best(n + 1, std::numeric_limits<long>::max());
    std::vector<std::size_t> from(n + 1, 0);
    best[0] = 0;
    for (std::size_t j = 1; j <= n; ++j) {
        int x0 = rows[j - 1].x0, x1 = rows[j - 1].x1;
        for (std::size_t i = j; i-- > 0 && j - i <= kMaxBandRows;) {
            x0 = std::min(x0, rows[i].x0);
            x1 = std::max(x1, rows[i].x1);
            const long area = static_cast<long>(rows[j - 1].y - rows[i].y + 1) * (x1 - x0);
            const long cost = best[i] + kCopyCostPixels + area;
            if (cost < best[j]) {
                best[j] = cost;
                from[j] = i;
            }
        }
    }
    for (std::size_t j = n; j > 0; j = from[j]) {
        const std::size_t i = from[j];
        int x0 = rows[i].x0, x1 = rows[i].x1;
        for (std::size_t k = i; k < j; ++k) {
            x0 = std::min(x0, rows[k].x0);
            x1 = std::max(x1, rows[k].x1);
        }
        out.push_back({x0, rows[i].y, x1 - x0, rows[j - 1].y - rows[i].y + 1});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

InkPicture::InkPicture(SDL_Renderer* renderer, SDL_Surface* picture) {
    if (!renderer || !picture) return;
    w_ = picture->w;
    h_ = picture->h;
    bands_ = inkBands(picture);
    texture_ = SDL_CreateTextureFromSurface(renderer, picture);
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

InkPicture::~InkPicture() { release(); }

InkPicture::InkPicture(InkPicture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)), w_(other.w_), h_(other.h_), bands_(std::move(other.bands_)) {}

InkPicture& InkPicture::operator=(InkPicture&& other) noexcept {
    if (this != &other) {
        release();
        texture_ = std::exchange(other.texture_, nullptr);
        w_ = other.w_;
        h_ = other.h_;
        bands_ = std::move(other.bands_);
    }
    return *this;
}

void InkPicture::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

int InkPicture::copy(SDL_Renderer* renderer, const SDL_Rect& dst, Uint8 alpha, bool byBands) const {
    if (!texture_ || dst.w <= 0 || dst.h <= 0) return 0;
    SDL_SetTextureAlphaMod(texture_, alpha);
    if (byBands && dst.w == w_ && dst.h == h_) {
        for (const SDL_Rect& b : bands_) {
            const SDL_Rect to{dst.x + b.x, dst.y + b.y, b.w, b.h};
            SDL_RenderCopy(renderer, texture_, &b, &to);
        }
        return static_cast<int>(bands_.size());
    }
    SDL_RenderCopy(renderer, texture_, nullptr, &dst);
    return 1;
}

}  // namespace platform
