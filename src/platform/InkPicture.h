#pragma once
// A text picture as a texture and the few bands of it that carry ink. The software renderer
// blends every pixel it copies, transparent or not, so a picture copied band by band blends
// little more than its ink: a word's picture carries the font's empty line box above and below
// the letters, and a turned word's picture mostly transparent corners.
//
// Copied at its own size the bands land exactly where the whole picture would, and as the
// bands never overlap and a transparent pixel leaves what is under it as it was, the pixels are
// the same as one copy of the whole. (The texture keeps the whole picture, so that a scaled
// copy samples it as before.)
#include <SDL.h>

#include <vector>

namespace platform {

// The rows of `picture` (ARGB8888) that carry ink, as disjoint upright bands in its pixels,
// together covering every pixel whose alpha is above zero: each band as narrow as the ink of
// its rows, and as many bands as pay for the copies they cost. Empty for a picture without ink
// or in another format.
std::vector<SDL_Rect> inkBands(const SDL_Surface* picture);

class InkPicture {
public:
    InkPicture() = default;
    // The texture of `picture` (not taken: the caller still frees it) on `renderer`, blended and
    // sampled linearly when scaled, and its ink bands.
    InkPicture(SDL_Renderer* renderer, SDL_Surface* picture);
    ~InkPicture();
    InkPicture(InkPicture&& other) noexcept;
    InkPicture& operator=(InkPicture&& other) noexcept;
    InkPicture(const InkPicture&) = delete;
    InkPicture& operator=(const InkPicture&) = delete;

    // Copies the picture upright into `dst` (output pixels), faded to `alpha`: `byBands` and
    // `dst` the picture's own size, band by band; else in one copy, scaled. (Scaled, a band's
    // edges would not fall on whole pixels; and a renderer that blends on the graphics card
    // gains nothing from bands.) Returns the copies sent to SDL.
    int copy(SDL_Renderer* renderer, const SDL_Rect& dst, Uint8 alpha, bool byBands = true) const;

    SDL_Texture* texture() const { return texture_; }
    explicit operator bool() const { return texture_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }
    std::size_t bytes() const { return static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4; }
    const std::vector<SDL_Rect>& bands() const { return bands_; }

private:
    void release();

    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<SDL_Rect> bands_;
};

}  // namespace platform
