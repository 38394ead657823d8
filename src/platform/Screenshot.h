#pragma once
// Headless pictures of a stage: rendered by SDL's software renderer into a surface, no window
// or video driver needed (works with SDL_VIDEODRIVER=dummy). For tests, tools and bug
// reports.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace platform {

class Stage;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The stage drawn into a new 32-bit RGB surface of the stage's size times `scale`. Null when
// the size is out of range or SDL fails.
SurfacePtr renderStageToSurface(Stage& stage, double scale = 1.0);

// A pixel of a 32-bit surface as 0xRRGGBB (0 outside it).
std::uint32_t surfacePixel(const SDL_Surface* s, int x, int y);

// Writes a surface as PNG, beside the target first and then renamed over it, so a reader
// never sees half a file.
bool savePng(SDL_Surface* s, const std::string& path);

// The stage as a PNG file.
bool writeScreenshot(Stage& stage, const std::string& pngPath, double scale = 1.0);

}  // namespace platform
