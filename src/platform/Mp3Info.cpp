/*
 * Measures MPEG audio by hopping from frame header to frame header. scanMp3 skips leading tags,
 * searches byte by byte for a first confirmed frame, lets readInfoFrame check whether that frame
 * is only metadata, and then counts frames until the data or the stream ends. That first header
 * identifies the stream: later frames must match it. Searching, at the start or after damage, uses
 * the stricter confirmedFrame, while the walk itself trusts parseHeader alone. The frame count
 * gives the samples, and these give the duration.
 */
#include "Mp3Info.h"

#include <cstring>

namespace platform {
namespace {

struct FrameHeader {
    int version = 0;  // 10, 20, 25
    int layer = 0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    std::size_t length = 0;  // bytes, header included

    // Bitrate and channels are left out, so a stream whose bitrate changes from frame to frame
    // still counts as one.
    bool sameStream(const FrameHeader& o) const {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

const unsigned char* at(std::string_view b, std::size_t pos) {
    return reinterpret_cast<const unsigned char*>(b.data()) + pos;
}

bool startsWith(std::string_view b, std::size_t pos, const char* text) {
    std::size_t n = std::strlen(text);
    return pos + n <= b.size() && std::memcmp(b.data() + pos, text, n) == 0;
}

bool parseHeader(std::string_view b, std::size_t pos, FrameHeader& h) {
    if (pos + 4 > b.size()) return false;
    const unsigned char* p = at(b, pos);
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int versionBits = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    int mode = p[3] >> 6;
    int emphasis = p[3] & 3;
    // Free-format bitrates are not supported: their frame length is not in the header.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        emphasis == 2)
        return false;

    // Bitrate indexes 0 and 15 were refused above, so the column used is 1 to 14.
    static constexpr int kBitrates[2][3][15] = {// MPEG-1: layer 1, 2, 3
                                                {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                                 {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                                 {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                                // MPEG-2 and 2.5: layer 1, 2, 3
                                                {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};

    h.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    h.layer = 4 - layerBits;
    bool mpeg1 = h.version == 10;
    h.bitrateKbps = kBitrates[mpeg1 ? 0 : 1][h.layer - 1][bitrateIndex];
    h.sampleRate = kRates[rateIndex] / (mpeg1 ? 1 : h.version == 20 ? 2 : 4);
    h.channels = mode == 3 ? 1 : 2;
    if (h.layer == 1) {
        h.samplesPerFrame = 384;
        // Layer 1 lengths are counted in 4-byte slots: 384 kbit/s at 44100 Hz gives 104 slots, 416
        // bytes, and padding adds one slot.
        h.length = static_cast<std::size_t>((12 * h.bitrateKbps * 1000 / h.sampleRate + padding) * 4);
    } else {
        h.samplesPerFrame = (h.layer == 3 && !mpeg1) ? 576 : 1152;
        // MPEG-1 layer 3 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 rounds down to 417
        // bytes, 418 with padding.
        h.length = static_cast<std::size_t>(h.samplesPerFrame / 8 * h.bitrateKbps * 1000 / h.sampleRate + padding);
    }
    return h.length > 4;
}

// Where a stream of frames ends without being damaged: the data's end or a trailing tag.
bool atTrailer(std::string_view b, std::size_t pos) {
    return pos >= b.size() || startsWith(b, pos, "TAG") || startsWith(b, pos, "APETAGEX") ||
        startsWith(b, pos, "LYRICS");
}

// A header at `pos` that is followed by another of the same stream (or ends the data):
// one stray 0xFF byte in a tag or in audio does not pass for a frame.
bool confirmedFrame(std::string_view b, std::size_t pos, FrameHeader& h, const FrameHeader* stream) {
    if (!parseHeader(b, pos, h)) return false;
    if (stream && !h.sameStream(*stream)) return false;
    std::size_t next = pos + h.length;
    // A cut-off frame is never confirmed, so readInfoFrame can check its reads against the frame's
    // end alone and still stay inside the data.
    if (next > b.size()) return false;
    if (atTrailer(b, next)) return true;
    FrameHeader n;
    return parseHeader(b, next, n) && n.sameStream(h);
}

std::size_t skipId3v2(std::string_view b) {
    std::size_t pos = 0;
    // A tag size that runs past the data leaves pos beyond the end; startsWith then fails and
    // scanMp3 finds no frame.
    while (startsWith(b, pos, "ID3") && pos + 10 <= b.size()) {
        const unsigned char* p = at(b, pos);
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80) break;  // not a syncsafe size
        // Seven bits a byte: 0, 0, 2, 1 is 2 * 128 + 1 = 257, so with its 10-byte header the tag
        // takes 267 bytes.
        std::size_t size =
            (std::size_t(p[6]) << 21) | (std::size_t(p[7]) << 14) | (std::size_t(p[8]) << 7) | std::size_t(p[9]);
        bool footer = (p[5] & 0x10) != 0;
        pos += 10 + size + (footer ? 10 : 0);
    }
    return pos;
}

// Looks for a Xing/Info (or VBRI) frame and the LAME extension's delay and padding.
void readInfoFrame(std::string_view b, std::size_t pos, const FrameHeader& h, Mp3Info& info) {
    std::size_t frameEnd = pos + h.length;
    if (startsWith(b, pos + 36, "VBRI") && pos + 40 <= frameEnd) {
        info.infoFrame = true;
        return;
    }
    // The tag sits behind the side information, whose size depends on version and channels: in
    // MPEG-1 it starts at byte 36 for stereo and 21 for mono.
    std::size_t side = h.version == 10 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    std::size_t x = pos + 4 + side;
    if (!(startsWith(b, x, "Xing") || startsWith(b, x, "Info")) || x + 8 > frameEnd) return;
    info.infoFrame = true;
    const unsigned char* f = at(b, x + 4);
    std::uint32_t flags = (std::uint32_t(f[0]) << 24) | (std::uint32_t(f[1]) << 16) | (std::uint32_t(f[2]) << 8) | f[3];
    std::size_t ext = x + 8;
    if (flags & 1) ext += 4;  // frame count
    if (flags & 2) ext += 4;  // byte count
    if (flags & 4) ext += 100;  // seek table
    if (flags & 8) ext += 4;  // quality
    // 24 covers the 21 bytes skipped and the three read below.
    if (ext + 24 > frameEnd) return;
    if (!(startsWith(b, ext, "LAME") || startsWith(b, ext, "L3.9") || startsWith(b, ext, "Lavc") ||
          startsWith(b, ext, "Lavf")))
        return;
    const unsigned char* d = at(b, ext + 21);
    // Two 12-bit numbers share three bytes: 0x24 0x04 0x80 is a delay of 576 and a padding of
    // 1152.
    info.encoderDelay = (d[0] << 4) | (d[1] >> 4);
    info.encoderPadding = ((d[1] & 0x0F) << 8) | d[2];
}

}  // namespace

Mp3Info scanMp3(std::string_view b) {
    Mp3Info info;
    std::size_t pos = skipId3v2(b);
    FrameHeader first;
    while (pos + 4 <= b.size() && !confirmedFrame(b, pos, first, nullptr)) ++pos;
    // The search ends either on a confirmed frame, which has these four bytes, or by running out;
    // the result then stays invalid with zero length.
    if (pos + 4 > b.size()) return info;

    info.valid = true;
    info.firstFrame = pos;
    info.mpegVersion = first.version;
    info.layer = first.layer;
    info.sampleRate = first.sampleRate;
    info.channels = first.channels;
    info.samplesPerFrame = first.samplesPerFrame;
    readInfoFrame(b, pos, first, info);
    if (info.infoFrame) pos += first.length;

    FrameHeader h;
    while (pos + 4 <= b.size()) {
        // In step with the stream a matching header is enough; looking ahead here would drop a
        // good frame that stands just before damage.
        if (parseHeader(b, pos, h) && h.sameStream(first)) {
            if (pos + h.length > b.size()) break;  // a cut-off last frame does not play
            ++info.frames;
            pos += h.length;
            continue;
        }
        if (atTrailer(b, pos)) break;
        // Damage: find the next frame of the same stream.
        ++pos;
        while (pos + 4 <= b.size() && !confirmedFrame(b, pos, h, &first)) ++pos;
    }

    info.samples = info.frames * std::uint64_t(first.samplesPerFrame);
    info.durationMs = double(info.samples) * 1000.0 / info.sampleRate;
    return info;
}

}  // namespace platform
