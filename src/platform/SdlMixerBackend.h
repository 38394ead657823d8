#pragma once
// The sound device through SDL2_mixer. Loading a sound only keeps its bytes and reads its
// length from the frame headers; it is decoded whole into the mixer's format (MP3 from memory)
// on its first play, so a page that loads a unit's ten word sounds pays for none it does not
// play. Later plays cost nothing but a free mixer channel; channels are added as more sounds
// overlap.
//
// The mixer reports a finished channel on its audio thread; that report only goes into a
// locked queue, and poll() (main loop) turns it into the completion. When the audio device
// cannot be opened, or the MP3 decoder is missing, or some bytes do not decode, those sounds
// play silently and still complete after their length on the clock, so the app never waits
// for a sound that cannot play.
//
// One backend may hold the device at a time (the mixer is process-wide); a second one made
// while the first lives is silent. A backend made with Device::None (headless runs) opens no
// device at all: every sound plays silently by the clock.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SoundBackend.h"
#include "SoundClock.h"

struct Mix_Chunk;

namespace platform {

class SdlMixerBackend : public SoundBackend {
public:
    using Log = std::function<void(const std::string&)>;
    enum class Device { Open, None };
    // `log` takes the debug lines (device missing, decoder missing, undecodable bytes);
    // without one they go to stderr.
    explicit SdlMixerBackend(Log log = {}, Device device = Device::Open);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // The device is open and sounds are heard.
    bool audible() const { return open_; }
    bool mp3Supported() const { return mp3_; }
    // Mixer channels allocated so far (grows with overlapping plays).
    int mixerChannels() const { return static_cast<int>(slots_.size()); }
    void setLog(Log log) { log_ = std::move(log); }

    Handle load(std::string bytes, std::string label) override;
    void unload(Handle sound) override;
    double length(Handle sound) const override;
    ChannelId play(Handle sound, double startMs, int loops, double volume, Completion done) override;
    void stop(ChannelId channel) override;
    void setVolume(ChannelId channel, double volume) override;
    std::optional<double> position(ChannelId channel) const override;
    void stopAll() override;
    void poll(std::int64_t nowMs) override;

private:
    struct Data {
        std::string bytes;  // until the first play decodes them
        std::shared_ptr<Mix_Chunk> chunk;  // null: not decoded yet, or plays silently
        double lengthMs = 0;
        std::string label;
    };
    // One mixer channel. A channel is only reused after the mixer has reported it finished,
    // so a late report can never be taken for the end of the next sound on it.
    struct Slot {
        enum class State { Free, Playing, Stopped };
        State state = State::Free;
        ChannelId id = 0;
        std::shared_ptr<Mix_Chunk> chunk;  // keeps the samples alive while they play
        Mix_Chunk* tail = nullptr;  // view from the start offset into chunk's samples
        PlaybackClock clock;
        Completion done;
    };

    void say(const std::string& line) const;
    void decode(Data& d);
    int freeSlot();
    void releaseSlot(Slot& slot);
    static void channelFinished(int channel);

    Log log_;
    bool sdlAudio_ = false;
    bool mixInit_ = false;
    bool open_ = false;
    bool mp3_ = false;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;  // one sample of every output channel

    std::map<Handle, Data> sounds_;
    Handle nextHandle_ = 1;
    ChannelId nextChannel_ = 1;
    std::vector<Slot> slots_;
    std::map<ChannelId, int> slotOf_;
    ClockChannels silent_;
    std::optional<std::int64_t> now_;
};

}  // namespace platform
