// Text pictures copied band by band over their ink (platform::InkPicture): the same pixels as
// one copy of the whole picture, upright and turned, faded or not, whatever lies under them;
// and far fewer pixels blended for a turned word.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FontEngine.h"
#include "platform/InkPicture.h"
#include "platform/Screenshot.h"
#include "platform/SurfaceTurn.h"

using namespace platform;

namespace {

std::uint32_t alphaAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24;
}

SurfacePtr wordPicture(const std::string& text, int degrees) {
    TextFormat f;
    f.size = 26;
    f.color = 0x0D47A1;
    SurfacePtr upright(FontEngine::instance().renderRun(text, f));
    if (!upright || degrees == 0) return upright;
    return SurfacePtr(turnSurface(upright.get(), degrees));
}

// A target with a striped background, so that a pixel blended twice or not at all shows.
struct Target {
    Target() : surface(SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888)) {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] =
                    (x / 7 + y / 5) % 2 ? 0x90CAF9 : 0xFDD835;
        sdl = SDL_CreateSoftwareRenderer(surface.get());
    }
    ~Target() {
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    std::vector<std::uint32_t> pixels() {
        SDL_RenderPresent(sdl);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                out.push_back(static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF);
        return out;
    }
    SurfacePtr surface;
    SDL_Renderer* sdl = nullptr;
};

TEST(InkPicture, BandsCoverEveryInkedPixelOnceAndNothingOutside) {
    for (int degrees : {0, 1, 30, 45, 90, 137, 271}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const SurfacePtr picture = wordPicture("바나나 grape", degrees);
        ASSERT_TRUE(picture);
        const std::vector<SDL_Rect> bands = inkBands(picture.get());
        ASSERT_FALSE(bands.empty());
        std::vector<int> cover(static_cast<size_t>(picture->w * picture->h), 0);
        for (const SDL_Rect& b : bands) {
            ASSERT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= picture->w && b.y + b.h <= picture->h);
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) ++cover[static_cast<size_t>(y * picture->w + x)];
        }
        long inked = 0, blended = 0;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                const int c = cover[static_cast<size_t>(y * picture->w + x)];
                ASSERT_LE(c, 1) << "overlapping bands at " << x << "," << y;
                if (alphaAt(picture.get(), x, y) > 0) {
                    ASSERT_EQ(c, 1) << "ink left out at " << x << "," << y;
                    ++inked;
                }
                blended += c;
            }
        }
        if (degrees % 90 >= 20 && degrees % 90 <= 70) {
            EXPECT_LT(blended, picture->w * picture->h / 2) << "a turned word's corners are left out";
        }
        EXPECT_GE(blended, inked);
    }
}

TEST(InkPicture, APictureWithoutInkHasNoBands) {
    SurfacePtr empty(SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(empty);
    SDL_FillRect(empty.get(), nullptr, 0x00FFFFFF);  // white, fully transparent
    EXPECT_TRUE(inkBands(empty.get()).empty());
    SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGB888));
    EXPECT_TRUE(inkBands(other.get()).empty()) << "a picture without an alpha channel is not read";
}

// Band by band a picture lands exactly where one copy of the whole of it would: at its own
// size, half faded, partly off the target's edge; scaled it is one copy of the whole, as before.
TEST(InkPicture, CopiedByBandsDrawsTheSamePixelsAsOneWholeCopy) {
    struct Case {
        int degrees;
        Uint8 alpha;
        int x, y;
        double scale;
    };
    const Case cases[] = {{0, 255, 20, 30, 1}, {0, 128, 20, 30, 1},    {0, 255, 120, -8, 1}, {33, 255, 40, 20, 1},
                          {33, 90, 40, 20, 1}, {212, 255, -20, 70, 1}, {90, 255, 60, 10, 1}, {40, 255, 30, 20, 1.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, alpha " + std::to_string(c.alpha) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y) + " scaled " + std::to_string(c.scale));
        const SurfacePtr picture = wordPicture("구름 cloud", c.degrees);
        ASSERT_TRUE(picture);
        Target byBands, whole;
        ASSERT_TRUE(byBands.sdl && whole.sdl);
        const InkPicture ink(byBands.sdl, picture.get());
        ASSERT_TRUE(ink);
        EXPECT_EQ(ink.width(), picture->w);
        EXPECT_EQ(ink.height(), picture->h);
        const SDL_Rect dst{c.x, c.y, static_cast<int>(picture->w * c.scale), static_cast<int>(picture->h * c.scale)};
        const int copies = ink.copy(byBands.sdl, dst, c.alpha);
        EXPECT_EQ(copies, c.scale == 1 ? static_cast<int>(ink.bands().size()) : 1);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(whole.sdl, picture.get());
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureAlphaMod(tex, c.alpha);
        SDL_RenderCopy(whole.sdl, tex, nullptr, &dst);
        SDL_DestroyTexture(tex);
        EXPECT_EQ(byBands.pixels(), whole.pixels());
    }
}

}  // namespace
