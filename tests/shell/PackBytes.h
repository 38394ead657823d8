#pragma once
// Study packs and MP3 bodies made in tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packtest {

// `frames` MPEG-1 layer III frames at 128 kbit/s, 1152 samples each: 417 bytes at 44.1 kHz,
// 384 bytes at 48 kHz. A body's length, and where its frames sit, tell which bytes a sound got.
inline std::string mp3Frames(int frames, int sampleRate = 44100) {
    const bool khz48 = sampleRate == 48000;
    std::string out;
    for (int i = 0; i < frames; ++i) {
        std::string frame(khz48 ? 384 : 417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = khz48 ? '\x94' : '\x90';
        frame[3] = '\x64';
        out += frame;
    }
    return out;
}
inline double mp3Ms(int frames, int sampleRate = 44100) { return frames * 1152.0 * 1000.0 / sampleRate; }

struct Body {
    std::string name;
    std::string bytes;
};

inline std::string pack(std::int32_t version, const std::vector<Body>& bodies) {
    std::string out = std::to_string(version) + "|" + std::to_string(bodies.size()) + "|";
    for (const auto& b : bodies) out += std::to_string(b.bytes.size()) + "^" + b.name + "|";
    for (const auto& b : bodies) out += b.bytes;
    return out;
}

// A pack of exactly `total` bytes: one sound whose body fills what the header leaves.
inline std::string packOfSize(std::int32_t version, std::size_t total, char fill = 'x') {
    const std::string head = std::to_string(version) + "|1|";
    const std::string tail = "^filler.mp3|";
    for (std::size_t digits = 1; digits < 12; ++digits) {
        if (total < head.size() + digits + tail.size()) break;
        const std::size_t body = total - head.size() - digits - tail.size();
        if (std::to_string(body).size() == digits) return pack(version, {{"filler.mp3", std::string(body, fill)}});
    }
    return {};
}

}  // namespace packtest
