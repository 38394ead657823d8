#pragma once
// Sounds as the app sees them: a built-in sound by symbol name or an empty sound filled with
// MP3 bytes, played on channels that have a volume and tell when they are done.
//
//   auto bgm = Sound::fromSymbol("$snd_main_bgm");
//   auto ch = bgm->play(0, 100, 0.8);   // 100 times through, at volume 0.8
//   ch->addEventListener(events::SOUND_COMPLETE, ...);
//   ch->stop();                          // no completion follows a stop
//
// play(startMs, loops): the sound plays `loops` times in all, each time from `startMs`; 0 and
// 1 both mean once. SOUND_COMPLETE is sent once, when the last time ends, from the runtime's
// tick: never inside play(), never after stop(). A playing channel lives on (and completes)
// without the app holding it. An empty sound (no data) still gives a channel; it completes on
// the next tick.
//
// Everything plays through Runtime::current().sound(); the sound or channel that outlives its
// runtime does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "EventDispatcher.h"
#include "SoundBackend.h"

namespace platform {

class SoundChannel;

class Sound {
public:
    // An empty sound: no data, length 0.
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The built-in sound of the art's sound list. A symbol that is not listed, or whose file is
    // missing, gives an empty sound and a debug line.
    static std::shared_ptr<Sound> fromSymbol(const std::string& symbolName);

    // Fills the sound from MP3 bytes in memory (replacing what it held). Bytes that do not
    // decode leave a sound that plays silently for the length its frames tell.
    void loadCompressedData(std::string mp3Bytes);

    // Milliseconds; 0 for an empty sound.
    double length() const { return length_; }
    bool empty() const { return handle_ == 0; }
    // The symbol name, "bytes:<size>", or "" for an empty sound.
    const std::string& label() const { return label_; }

    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, double volume = 1.0);

private:
    void release();
    void load(std::string bytes, std::string label);

    SoundBackend* backend_ = nullptr;
    std::weak_ptr<void> backendAlive_;
    SoundBackend::Handle handle_ = 0;
    double length_ = 0;
    std::string label_;
};

class SoundChannel : public EventDispatcher {
public:
    // Made by Sound::play only.
    struct Token {
    private:
        Token() = default;
        friend class Sound;
    };
    SoundChannel(Token, SoundBackend* backend, double lengthMs, double startMs, double volume);

    // Ends the play at once; no SOUND_COMPLETE follows. A second stop does nothing.
    void stop();
    double volume() const { return volume_; }
    void setVolume(double volume);
    // Milliseconds into the sound: where it is now while playing, where it was stopped, or
    // the sound's end once completed.
    double position() const;
    bool playing() const { return state_ == State::Playing; }

private:
    friend class Sound;
    friend void stopAllSounds();
    enum class State { Playing, Stopped, Completed };
    void complete();
    bool backendAlive() const { return !backendAlive_.expired(); }

    SoundBackend* backend_;
    std::weak_ptr<void> backendAlive_;
    SoundBackend::ChannelId id_ = 0;
    double lengthMs_;
    double volume_;
    State state_ = State::Playing;
    mutable double lastPosition_;
};

// Stops every channel that plays, in the current runtime; none of them completes.
void stopAllSounds();

}  // namespace platform
