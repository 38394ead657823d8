/*
 * Turns MP3 bytes or a symbol name into a handle on the current runtime's sound backend, and makes
 * one channel object per play. The backend owns the playing; a channel mirrors it through its id,
 * state and last known position. The completion given to the backend is what keeps a playing
 * channel alive, while a list of weak references lets stopping everything reach each channel. Both
 * classes check the backend's lifetime token before calling in, so they may outlive the runtime.
 */
#include "Sound.h"

#include <algorithm>
#include <vector>

#include "AssetLibrary.h"
#include "Event.h"
#include "Runtime.h"

namespace platform {
namespace {

// Channels that may still be playing, so that stopping all of them leaves each one knowing
// it was stopped (state, position). Main thread only.
std::vector<std::weak_ptr<SoundChannel>>& liveChannels() {
    static std::vector<std::weak_ptr<SoundChannel>> channels;
    return channels;
}

void remember(const std::shared_ptr<SoundChannel>& ch) {
    auto& all = liveChannels();
    // Finished channels are dropped only when the next push would reallocate, so most plays skip
    // the scan. With 64 entries filling a capacity of 64 and 10 still playing, the list shrinks to
    // 10 and the push reuses the storage.
    if (all.size() >= 64 && all.size() == all.capacity()) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](const std::weak_ptr<SoundChannel>& w) {
                                     auto c = w.lock();
                                     return !c || !c->playing();
                                 }),
                  all.end());
    }
    all.push_back(ch);
}

}  // namespace

// ---- Sound ----

Sound::Sound() = default;

Sound::~Sound() { release(); }

void Sound::release() {
    // A handle means something only to the backend that gave it, so once that one is gone the
    // handle is just forgotten.
    if (handle_ && !backendAlive_.expired()) backend_->unload(handle_);
    handle_ = 0;
    length_ = 0;
    label_.clear();
}

void Sound::load(std::string bytes, std::string label) {
    release();
    // The old sound is already released here, so empty bytes or no runtime leave an empty sound
    // rather than the previous one.
    if (bytes.empty() || !Runtime::exists()) return;
    backend_ = &Runtime::current().sound();
    backendAlive_ = backend_->lifetime();
    handle_ = backend_->load(std::move(bytes), label);
    length_ = backend_->length(handle_);
    label_ = std::move(label);
}

std::shared_ptr<Sound> Sound::fromSymbol(const std::string& symbolName) {
    auto sound = std::make_shared<Sound>();
    if (!Runtime::exists()) return sound;
    Runtime& rt = Runtime::current();
    auto def = rt.assets().sound(symbolName);
    if (!def) {
        rt.trace("sound: no sound symbol " + symbolName + "; it stays silent");
        return sound;
    }
    auto bytes = rt.assets().readFile(def->file);
    if (!bytes || bytes->empty()) {
        rt.trace("sound: the file " + def->file + " of " + symbolName + " is missing; it stays silent");
        return sound;
    }
    sound->load(std::move(*bytes), symbolName);
    return sound;
}

void Sound::loadCompressedData(std::string mp3Bytes) {
    std::string label = "bytes:" + std::to_string(mp3Bytes.size());
    load(std::move(mp3Bytes), std::move(label));
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
    SoundBackend* backend = nullptr;
    // Loaded data can play only on the backend that holds it; if that has gone, the channel comes
    // back stopped and never completes.
    if (handle_) {
        if (!backendAlive_.expired()) backend = backend_;
    } else if (Runtime::exists()) {
        backend = &Runtime::current().sound();  // an empty sound still completes on its runtime
    }
    auto ch = std::make_shared<SoundChannel>(SoundChannel::Token{}, backend, length_, startMs, volume);
    if (!backend) {
        ch->state_ = SoundChannel::State::Stopped;
        return ch;
    }
    // The backend holds the channel until it completes or is stopped, as a playing channel
    // goes on without the app keeping it.
    ch->id_ = backend->play(handle_, startMs, loops, volume, [ch] { ch->complete(); });
    remember(ch);
    return ch;
}

// ---- SoundChannel ----

SoundChannel::SoundChannel(Token, SoundBackend* backend, double lengthMs, double startMs, double volume)
    : backend_(backend), backendAlive_(backend ? backend->lifetime() : std::weak_ptr<void>()), lengthMs_(lengthMs),
      volume_(volume), lastPosition_(std::clamp(startMs, 0.0, lengthMs)) {}

void SoundChannel::stop() {
    if (state_ != State::Playing) return;
    // Must come before the state change, since the backend is asked only while the state is
    // Playing.
    position();  // keeps where it stopped
    state_ = State::Stopped;
    // Stopping drops the backend's reference to this channel: keep it alive until we return.
    auto self = shared_from_this();
    if (backendAlive()) backend_->stop(id_);
}

void SoundChannel::setVolume(double volume) {
    volume_ = volume;
    if (state_ == State::Playing && backendAlive()) backend_->setVolume(id_, volume);
}

double SoundChannel::position() const {
    if (state_ == State::Playing && backendAlive()) {
        // When the backend has no position for the channel, the last one seen stands; before any
        // query that is the start position clamped to the sound's length.
        if (auto p = backend_->position(id_)) lastPosition_ = *p;
    }
    return lastPosition_;
}

void SoundChannel::complete() {
    if (state_ != State::Playing) return;
    // State and position are settled before the event goes out, so a listener sees a channel that
    // has ended and can start another play.
    state_ = State::Completed;
    lastPosition_ = lengthMs_;
    dispatchEvent(Event(events::SOUND_COMPLETE));
}

void stopAllSounds() {
    if (!Runtime::exists()) return;
    SoundBackend* backend = &Runtime::current().sound();
    // Strong references are gathered first because stopping drops the backend's reference, and the
    // list is emptied before channels of other backends are put back into it.
    std::vector<std::shared_ptr<SoundChannel>> playing;
    for (auto& w : liveChannels()) {
        if (auto c = w.lock(); c && c->playing()) playing.push_back(std::move(c));
    }
    liveChannels().clear();
    for (auto& c : playing) {
        if (c->backend_ == backend)
            c->stop();
        else
            remember(c);
    }
    backend->stopAll();
}

}  // namespace platform
