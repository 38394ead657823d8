#pragma once
// Reads the length of MPEG audio (MP3) bytes from their frame headers, without decoding.
//
// Leading ID3v2 tags (any number, with footer) are skipped; a trailing ID3v1 or APE tag ends
// the scan. A Xing/Info frame is recognised and not counted as audio. The length is that of
// all audio frames, as a plain decoder plays them; the encoder's delay and padding (the LAME
// extension) are reported beside it, for a gapless decoder plays that much less (about two
// frames). Every frame is walked, so a truncated file gives the length of what is there, not
// what its header promised.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Mp3Info {
    bool valid = false;  // at least one MPEG audio frame was found
    int mpegVersion = 0;  // 10 = MPEG-1, 20 = MPEG-2, 25 = MPEG-2.5
    int layer = 0;  // 1, 2 or 3
    int sampleRate = 0;  // Hz
    int channels = 0;  // 1 or 2
    int samplesPerFrame = 0;
    std::uint64_t frames = 0;  // audio frames (a Xing/Info frame is not one)
    std::uint64_t samples = 0;  // per channel: frames * samplesPerFrame
    int encoderDelay = 0;  // samples, from the LAME extension; else 0
    int encoderPadding = 0;
    bool infoFrame = false;  // a Xing/Info frame leads the audio
    std::size_t firstFrame = 0;  // byte offset of the first frame (after the ID3v2 tags)
    double durationMs = 0;  // samples / sampleRate
};

Mp3Info scanMp3(std::string_view bytes);

}  // namespace platform
