#include "ImageHeader.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

std::uint32_t be16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8 | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t be32(std::string_view b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 | static_cast<unsigned char>(b[at]);
}
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at + 2) << 16 | le16(b, at); }

std::optional<ImageHeader> png(std::string_view b) {
    // Signature, then the first chunk, which must be IHDR: width and height big-endian.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    // Every chunk must lie within the file, up to IEND. The decoder's reader does not stop at
    // the end of the bytes: a chunk that claims more than is there is "read" from the end over
    // and over, and a picture of 227 bytes froze the app for good.
    std::size_t at = 8;
    while (true) {
        if (at + 12 > b.size()) return std::nullopt;
        const std::uint64_t length = be32(b, at);
        if (length > b.size() - at - 12) return std::nullopt;
        if (b.substr(at + 4, 4) == "IEND") break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return ImageHeader{ImageHeader::Format::Png, be32(b, 16), be32(b, 20)};
}

std::optional<ImageHeader> jpeg(std::string_view b) {
    // Segments after SOI: FF, a marker, a big-endian length that counts itself. The frame
    // header (SOF0 to SOF15 but DHT, JPG and DAC) holds the height and then the width.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the image data before any frame
        const std::size_t length = be16(b, at + 2);
        if (length < 2) return std::nullopt;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > b.size() || length < 7) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, be16(b, at + 7), be16(b, at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> gif(std::string_view b) {
    // The logical screen, then (past the global colour table and any extensions) the first
    // image descriptor, whose own size is what the decoder allocates.
    if (b.size() < 13) return std::nullopt;
    ImageHeader h{ImageHeader::Format::Gif, le16(b, 6), le16(b, 8)};
    std::size_t at = 13;
    const auto flags = static_cast<unsigned char>(b[10]);
    if (flags & 0x80) at += 3u << ((flags & 0x07) + 1);
    while (at < b.size()) {
        const auto block = static_cast<unsigned char>(b[at]);
        if (block == 0x2C) {
            if (at + 9 > b.size()) return std::nullopt;
            h.width = std::max<long long>(h.width, le16(b, at + 5));
            h.height = std::max<long long>(h.height, le16(b, at + 7));
            return h;
        }
        if (block != 0x21 || at + 2 >= b.size()) return std::nullopt;
        at += 2;  // the introducer and the label, then sub-blocks up to an empty one
        while (at < b.size() && b[at] != 0) at += 1 + static_cast<unsigned char>(b[at]);
        ++at;
    }
    return std::nullopt;
}

std::optional<ImageHeader> bmp(std::string_view b) {
    if (b.size() < 26) return std::nullopt;
    const std::uint32_t dib = le32(b, 14);
    if (dib == 12) return ImageHeader{ImageHeader::Format::Bmp, le16(b, 18), le16(b, 20)};
    if (dib < 40) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    // A negative height is a top-down image; a negative width is no image.
    return ImageHeader{ImageHeader::Format::Bmp, width, height < 0 ? -static_cast<long long>(height) : height};
}

}  // namespace

const char* ImageHeader::typeName() const {
    switch (format) {
        case Format::Png: return "PNG";
        case Format::Jpeg: return "JPG";
        case Format::Gif: return "GIF";
        case Format::Bmp: return "BMP";
    }
    return "";
}

std::optional<ImageHeader> readImageHeader(std::string_view b) {
    if (b.starts_with("\x89PNG\r\n\x1a\n")) return png(b);
    if (b.starts_with("\xFF\xD8\xFF")) return jpeg(b);
    if (b.starts_with("GIF87a") || b.starts_with("GIF89a")) return gif(b);
    if (b.starts_with("BM")) return bmp(b);
    return std::nullopt;
}

}  // namespace platform
