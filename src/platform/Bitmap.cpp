#include "Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>

#include "ImageHeader.h"

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextId{1};

bool sizeOk(long long w, long long h) {
    return w > 0 && h > 0 && w <= BitmapData::kMaxSide && h <= BitmapData::kMaxSide && w * h <= BitmapData::kMaxPixels;
}

// The image `rw` holds (the stream is closed here) as an RGBA surface; null when there is no
// stream, it is no image, or the image is too large.
SDL_Surface* readRgba(SDL_RWops* rw, const char* type) {
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type);
    if (!raw) return nullptr;
    if (!sizeOk(raw->w, raw->h)) {
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

std::uint32_t* pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch) + x;
}
}  // namespace

BitmapData::BitmapData(SDL_Surface* s) : surface_(s), width_(s->w), height_(s->h), id_(g_nextId++) {}

BitmapData::~BitmapData() { SDL_FreeSurface(surface_); }

std::shared_ptr<BitmapData> BitmapData::decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    // The size the decoder would allocate for is checked before it runs.
    const auto header = readImageHeader(bytes);
    if (!header || !sizeOk(header->width, header->height)) return nullptr;
    // GIF is told by its header but never decoded: the decoder here, given hostile frames,
    // frees memory it never allocated and allocates gigabytes for frames its header check
    // cannot foresee (it scans on past a frame it gives up on). The app's pictures are PNG,
    // JPEG and BMP.
    if (header->format == ImageHeader::Format::Gif) return nullptr;
    SDL_Surface* rgba = readRgba(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), header->typeName());
    return rgba ? std::shared_ptr<BitmapData>(new BitmapData(rgba)) : nullptr;
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decode(bytes);
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, std::uint32_t argb) {
    if (!sizeOk(width, height)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    std::shared_ptr<BitmapData> d(new BitmapData(s));
    d->fillRect(0, 0, width, height, argb);
    return d;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*pixelAt(surface_, x, y), surface_->format, &r, &g, &b, &a);
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    *pixelAt(surface_, x, y) =
        SDL_MapRGBA(surface_->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
    touch();
}

void BitmapData::fillRect(int x, int y, int w, int h, std::uint32_t argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface_, &r,
                 SDL_MapRGBA(surface_->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24));
    touch();
}

}  // namespace platform
