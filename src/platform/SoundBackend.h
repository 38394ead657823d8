#pragma once
// What plays sounds: the sound device (SdlMixerBackend) or a recording stand-in for tests.
// Sound and SoundChannel are the app's side; this is the small surface they drive.
//
// Time reaches a backend only through poll(nowMs), which the runtime calls at the start of
// every tick; a play between two polls starts at the time of the last one. Completions are
// called from poll() only, never from play(), so a sound always ends on a later tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class SoundBackend {
public:
    using Handle = std::uint64_t;  // 0: no sound data (an empty sound)
    using ChannelId = std::uint64_t;  // never 0
    using Completion = std::function<void()>;

    virtual ~SoundBackend() = default;

    // Takes the bytes of a sound file (MP3) and keeps them ready to play. `label` names the
    // sound in debug lines and recordings. Bytes that cannot be decoded still give a handle:
    // it plays silently for the length its frames tell (0 when none), so it still completes.
    virtual Handle load(std::string bytes, std::string label) = 0;
    // Forgets a sound; channels already playing it play on.
    virtual void unload(Handle sound) = 0;
    // Milliseconds; 0 for handle 0 or an unknown handle.
    virtual double length(Handle sound) const = 0;

    // Plays the sound from `startMs`, playCount(loops) times in all, each time from `startMs`.
    // `done` is called from a later poll() once the last time has ended; never after stop().
    // Handle 0 (or nothing left to play after `startMs`) ends at the next poll.
    virtual ChannelId play(Handle sound, double startMs, int loops, double volume, Completion done) = 0;
    virtual void stop(ChannelId channel) = 0;
    virtual void setVolume(ChannelId channel, double volume) = 0;
    // Milliseconds into the sound of a playing channel; nothing once it ended or was stopped.
    virtual std::optional<double> position(ChannelId channel) const = 0;
    virtual void stopAll() = 0;

    // Moves the clock to `nowMs` and calls the completions that are due.
    virtual void poll(std::int64_t nowMs) = 0;

    // Expires with the backend: sounds and channels that outlive it check it before calling in.
    std::weak_ptr<void> lifetime() const { return alive_; }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The number of times a sound plays for a `loops` argument: 0 and 1 both mean once.
inline int playCount(int loops) { return loops > 1 ? loops : 1; }

}  // namespace platform
