#pragma once
// Images: BitmapData holds decoded pixels (RGBA, 8 bits a channel) and can be made without
// a window or a video driver; Bitmap shows one on the display list. A Bitmap is art, like a
// Shape: hits on it (by its rectangle) go to its parent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "DisplayObject.h"

struct SDL_Surface;

namespace platform {

class BitmapData {
public:
    // Decodes PNG, JPEG or BMP bytes (a GIF is refused). Null when the bytes are not one of these (told by
    // their signature), or the size their header declares is beyond kMaxSide or kMaxPixels:
    // that is refused before anything is decoded or allocated.
    static std::shared_ptr<BitmapData> decode(std::string_view bytes);
    static std::shared_ptr<BitmapData> load(const std::string& path);
    // A solid image (0xAARRGGBB), for art made in code. Null for a size out of range.
    static std::shared_ptr<BitmapData> create(int width, int height, std::uint32_t argb = 0);

    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // 0xAARRGGBB; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    // Fills a rectangle (clipped to the image).
    void fillRect(int x, int y, int w, int h, std::uint32_t argb);

    // The pixels (format SDL_PIXELFORMAT_RGBA32). Change them only through the calls above,
    // or call touch() after, so that a renderer uploads them again.
    SDL_Surface* surface() const { return surface_; }
    void touch() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Unique for the life of the process, so caches can tell images apart.
    std::uint64_t id() const { return id_; }

    // Far beyond what the 1080 x 1920 stage shows; 64 MB of pixels at most.
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 4096;

private:
    explicit BitmapData(SDL_Surface* s);
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t id_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr d) {
        data_ = std::move(d);
        drawingChanged();
    }
    // Smoothing filters the image when it is scaled or rotated; off, pixels stay sharp.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    Rect contentBounds() const override {
        if (!data_) return {};
        return {0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
    }
    bool isInteractive() const override { return false; }

private:
    BitmapDataPtr data_;
    bool smoothing_ = false;
};

}  // namespace platform
