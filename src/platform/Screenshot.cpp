/*
 * Draws a stage off screen and saves the picture as a PNG. writeScreenshot chains the two halves:
 * renderStageToSurface makes a surface that the caller owns, and savePng puts it on disk. Failures
 * come back as a null surface or false, with no message.
 */
#include "Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>

#include "Renderer.h"
#include "Stage.h"

namespace platform {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SurfacePtr renderStageToSurface(Stage& stage, double scale) {
    // Written as a negation so that a NaN scale is refused too, along with zero and negative ones.
    if (!(scale > 0)) return nullptr;
    const double w = std::round(stage.stageWidth() * scale), h = std::round(stage.stageHeight() * scale);
    // The bounds are tested on the rounded doubles, before the casts to int. A stage 800 wide at
    // scale 0.0005 gives 0.4, rounds to 0 and yields null.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return nullptr;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) return nullptr;
    // The software renderer draws straight into the surface's pixels and does not own them, so the
    // surface outlives it and can be returned.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) return nullptr;
    {
        Renderer renderer(sdl);
        renderer.render(stage);
        // SDL may batch draw commands; presenting flushes them into the surface before the
        // renderer goes.
        SDL_RenderPresent(sdl);
    }  // textures go before their renderer
    SDL_DestroyRenderer(sdl);
    return surface;
}

std::uint32_t surfacePixel(const SDL_Surface* s, int x, int y) {
    if (!s || s->format->BytesPerPixel != 4 || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // Rows are stepped by pitch in bytes, since a row may be padded beyond its width times four.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456, whatever the surface's own channel order.
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

bool savePng(SDL_Surface* s, const std::string& path) {
    if (!s || path.empty()) return false;
    const std::string tmp = path + ".part";
    // The rename happens only after a complete write; either failure removes the partial file and
    // leaves the target as it was.
    if (IMG_SavePNG(s, tmp.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool writeScreenshot(Stage& stage, const std::string& pngPath, double scale) {
    SurfacePtr s = renderStageToSurface(stage, scale);
    return s && savePng(s.get(), pngPath);
}

}  // namespace platform
