#pragma once
// The format and size of a picture, read from its first bytes without decoding it: PNG, JPEG,
// GIF and BMP by their signatures. A decoder allocates what the header declares before it
// reads a pixel, so a small file that declares 30000 x 30000 pixels must be refused here.
#include <optional>
#include <string_view>

namespace platform {

struct ImageHeader {
    enum class Format { Png, Jpeg, Gif, Bmp } format = Format::Png;
    // The largest width and height the decoder will allocate for (for a GIF, over its screen
    // and its first frame; for a BMP, the absolute height of a top-down image).
    long long width = 0;
    long long height = 0;

    // The name SDL_image knows the format by ("PNG", "JPG", "GIF", "BMP").
    const char* typeName() const;
};

// Nothing when the bytes are none of the four formats, or the header is cut short; for a PNG,
// also when its chunks do not all lie within the bytes, up to the closing IEND.
std::optional<ImageHeader> readImageHeader(std::string_view bytes);

}  // namespace platform
