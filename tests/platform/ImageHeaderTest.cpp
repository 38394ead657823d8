// Pictures from outside are measured by their header before they are decoded: a small file
// that declares a huge picture is refused without a byte of pixels allocated.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/ImageHeader.h"

using platform::BitmapData;
using platform::ImageHeader;
using platform::readImageHeader;

namespace {

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string le16(std::uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A PNG signature and IHDR that declare w x h, then a few megabytes of zeros as image data:
// a decoder allocates for the declared size before it finds the data wanting.
std::string pngBomb(std::uint32_t w, std::uint32_t h, std::size_t padding = 3 << 20) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    b += be32(static_cast<std::uint32_t>(padding)) + "IDAT" + std::string(padding, '\0') + be32(0);
    return b + be32(0) + "IEND" + be32(0xAE426082);
}

std::string fromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

std::string bmpHeader(std::int32_t w, std::int32_t h) {
    std::string b = "BM" + le32(54 + 16) + le32(0) + le32(54);
    b += le32(40) + le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h)) + le16(1) + le16(32);
    b += le32(0) + le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0);
    return b + std::string(16, '\x7f');
}

std::string jpegHeader(std::uint32_t w, std::uint32_t h) {
    std::string app0 = "\xFF\xE0" + std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
    std::string sof = std::string("\xFF\xC0\x00\x11\x08", 5) + static_cast<char>(h >> 8) + static_cast<char>(h) +
        static_cast<char>(w >> 8) + static_cast<char>(w) + std::string(12, '\x01');
    return "\xFF\xD8" + app0 + sof;
}

// A screen of 1 x 1 whose first frame declares w x h.
std::string gifHeader(std::uint32_t w, std::uint32_t h) {
    std::string b = "GIF89a" + le16(1) + le16(1) + std::string("\x80\x00\x00", 3) + std::string(6, '\0');
    b += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);  // a graphic control extension
    b += "\x2C" + le16(0) + le16(0) + le16(w) + le16(h) + std::string(1, '\0');
    return b + "\x02\x02\x44\x01\x00\x3B";
}

std::string encoded(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    std::string out;
    SDL_RWops* rw = SDL_RWFromFP(tmpfile(), SDL_TRUE);
    if (jpeg)
        IMG_SaveJPG_RW(s, rw, 0, 90);
    else
        IMG_SavePNG_RW(s, rw, 0);
    const Sint64 size = SDL_RWtell(rw);
    out.resize(static_cast<std::size_t>(size));
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_RWread(rw, out.data(), 1, out.size());
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

TEST(ImageHeader, ReadsTheDeclaredSizeOfEachFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        ImageHeader::Format format;
        long long w, h;
    };
    const Case cases[] = {
        {"png", pngBomb(30000, 20000, 0), ImageHeader::Format::Png, 30000, 20000},
        {"jpeg", jpegHeader(640, 480), ImageHeader::Format::Jpeg, 640, 480},
        {"gif frame larger than its screen", gifHeader(9000, 7), ImageHeader::Format::Gif, 9000, 7},
        {"bmp", bmpHeader(300, 200), ImageHeader::Format::Bmp, 300, 200},
        {"bmp top-down", bmpHeader(300, -200), ImageHeader::Format::Bmp, 300, 200},
        {"encoded png", encoded(33, 17, false), ImageHeader::Format::Png, 33, 17},
        {"encoded jpeg", encoded(40, 30, true), ImageHeader::Format::Jpeg, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = readImageHeader(c.bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->width, c.w);
        EXPECT_EQ(header->height, c.h);
    }
    for (const std::string& other :
         {std::string(), std::string("<html><body>404</body></html>"), std::string("\x89PNG\r\n\x1a\n", 8),
          std::string("GIF89a\x01"), std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::string("BMxx"),
          std::string("\x00\x00\x02\x00\x00\x00\x00\x00", 8) /* a TGA */}) {
        EXPECT_FALSE(readImageHeader(other)) << other;
    }
}

TEST(ImageHeader, APngWhoseChunkRunsPastTheEndIsRefused) {
    // Found by the fuzzer: 227 bytes whose bKGD chunk claims 15 MB. The decoder reads on past
    // the end of the bytes and meets the same chunk again and again: the app froze for good.
    const std::string frozen = fromHex(
        "89504e470d0a1a0a0000000d49484452000000040000000301030000008e3a3c850000000467414d410000b18f0bfc6105000000206348524d00007a26000080840000fa00000080e8000075300000ea6000003a98000017709cba513c00000006504c54457bc67effffff2989a80b00f20001624b474401ff022dde0000000774494d4507ea0c1a04380678aa79ac0000000b4944415408d763600001000006000166f4c96c0000002574455874646174653a63726561746500323032362d31322d32365430343a35363a30362b30303a3030466ec3f30000000049454e44ae426082");
    EXPECT_FALSE(readImageHeader(frozen));
    EXPECT_FALSE(BitmapData::decode(frozen));
    // Cut anywhere, a good picture is refused before the decoder; whole, it decodes.
    const std::string good = encoded(5, 4, false);
    for (std::size_t cut : {good.size() - 1, good.size() - 12, std::size_t{40}})
        EXPECT_FALSE(readImageHeader(good.substr(0, cut)));
    EXPECT_TRUE(BitmapData::decode(good));
}

TEST(ImageHeader, APictureBombIsRefusedWithoutDecoding) {
    const auto started = std::chrono::steady_clock::now();
    for (const std::string& bomb :
         {pngBomb(30000, 30000), pngBomb(16000, 16000), bmpHeader(30000, 30000), bmpHeader(20000, -20000),
          jpegHeader(30000, 30000), gifHeader(30000, 30000), pngBomb(4097, 1, 64), pngBomb(4096, 4097, 64)}) {
        EXPECT_FALSE(BitmapData::decode(bomb));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(BitmapData::decode(encoded(4097, 2, false))) << "a real picture beyond the limit";
    // Within the limits, pictures still decode.
    for (const auto& [w, h] : {std::pair{4096, 1}, std::pair{1080, 1920}}) {
        auto d = BitmapData::decode(encoded(w, h, false));
        ASSERT_TRUE(d) << w << "x" << h;
        EXPECT_EQ(d->width(), w);
    }
    EXPECT_TRUE(BitmapData::decode(encoded(8, 8, true)));
}

TEST(ImageHeader, AGifIsToldByItsHeaderButNeverDecoded) {
    // Found by fuzzing: a 1 x 1 screen with an empty first frame, then bytes that look like a
    // frame of 65397 x 65535, which the decoder allocated for; other hostile frames made it
    // free memory it never allocated.
    const std::string found = fromHex(
        "4749463839610100010080000000003dffffff2c0005424d80000000003dffffff2c0005424d75ffffff000100000300800000513c003b");
    EXPECT_FALSE(BitmapData::decode(found));
    EXPECT_FALSE(BitmapData::decode(gifHeader(1, 1)));
    const auto header = readImageHeader(gifHeader(1, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, ImageHeader::Format::Gif);
}
