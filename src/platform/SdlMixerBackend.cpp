/*
 * Plays sounds on mixer channels, and hands those the mixer cannot play to a clock-driven list
 * that still completes them. load() stores the bytes, the first play() decodes them, and play()
 * then claims a slot or falls back to silent_. The end of a mixer sound arrives as a channel
 * number in a locked queue, which poll() drains on the main loop to free slots and run
 * completions. poll() also sets now_, the time that play() and position() work from, so it has to
 * be called regularly.
 */
#include "SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "Mp3Info.h"

namespace platform {
namespace {

// The mixer's finished-channel callback carries no user data and runs on the audio thread
// (or inside Mix_HaltChannel on ours): it only queues the channel number.
std::mutex gFinishedMutex;
// The one thing shared with the audio thread, hence the mutex; the slots and maps are touched by
// the main thread alone.
std::vector<int> gFinished;
bool gDeviceTaken = false;  // main thread only

constexpr int kInitialChannels = 16;

}  // namespace

// SDL_mixer forbids calling its functions from this callback, so freeing chunks and reusing the
// channel wait for poll().
void SdlMixerBackend::channelFinished(int channel) {
    std::lock_guard<std::mutex> lock(gFinishedMutex);
    gFinished.push_back(channel);
}

// Each early return leaves a usable silent backend. sdlAudio_, mixInit_ and open_ record how far
// the setup got, so the destructor undoes just those steps.
SdlMixerBackend::SdlMixerBackend(Log log, Device device) : log_(std::move(log)) {
    if (device == Device::None) return;
    if (gDeviceTaken) {
        say("sound: the audio device is already in use by another backend; sounds play silently");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        say(std::string("sound: no audio (") + SDL_GetError() + "); sounds play silently");
        return;
    }
    sdlAudio_ = true;
    int flags = Mix_Init(MIX_INIT_MP3);
    mixInit_ = true;
    mp3_ = (flags & MIX_INIT_MP3) != 0;
    if (!mp3_)
        say(std::string("sound: MP3 decoding is not available (") + Mix_GetError() + "); MP3 sounds play silently");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        say(std::string("sound: cannot open the audio device (") + Mix_GetError() + "); sounds play silently");
        return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) {
        say("sound: the audio device reports no format; sounds play silently");
        Mix_CloseAudio();
        return;
    }
    open_ = true;
    // Set only once the device is fully open, so a backend that failed earlier does not block a
    // later one.
    gDeviceTaken = true;
    frequency_ = freq;
    // For 16-bit stereo this is 2 bytes times 2 channels, or 4. It comes from the format the
    // device reports, which may differ from the one requested.
    bytesPerFrame_ = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
    }
    // A slot's index is its mixer channel number, so the vector is sized by what the mixer really
    // allocated.
    slots_.resize(std::size_t(Mix_AllocateChannels(kInitialChannels)));
    Mix_ChannelFinished(&SdlMixerBackend::channelFinished);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        // The callback is removed before halting, so the halts below queue nothing for slots that
        // are going away.
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto& s : slots_) releaseSlot(s);
    }
    // Completions may hold the last references to channel objects; drop them while the rest
    // of this object is still whole.
    silent_.clear();
    slots_.clear();
    // Chunks are freed here, while the mixer is still open; closing the device and quitting the
    // libraries come after.
    sounds_.clear();
    if (open_) {
        Mix_CloseAudio();
        gDeviceTaken = false;
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
    }
    if (mixInit_) Mix_Quit();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::say(const std::string& line) const {
    if (log_)
        log_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

SoundBackend::Handle SdlMixerBackend::load(std::string bytes, std::string label) {
    Data d;
    d.label = std::move(label);
    d.lengthMs = scanMp3(bytes).durationMs;
    // Without a device the bytes are dropped at once. decode() then finds nothing to do, and the
    // sound runs silently on the length scanned above.
    if (open_) d.bytes = std::move(bytes);
    Handle h = nextHandle_++;
    sounds_[h] = std::move(d);
    return h;
}

// Once per sound: the bytes become samples, or (undecodable) the sound stays silent with the
// length its frames tell.
void SdlMixerBackend::decode(Data& d) {
    if (d.bytes.empty()) return;
    // Emptying the entry before decoding makes this a single attempt: later plays return at the
    // check above, whether it worked or not. The local copy keeps the memory valid while SDL reads
    // it.
    const std::string bytes = std::move(d.bytes);
    d.bytes = std::string();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk && chunk->alen > 0) {
        d.chunk = std::shared_ptr<Mix_Chunk>(chunk, [](Mix_Chunk* c) { Mix_FreeChunk(c); });
        // The decoded length replaces the scanned one. At 44100 Hz and 4 bytes a frame, 176400
        // bytes are 44100 frames, or 1000 ms.
        d.lengthMs = double(chunk->alen / Uint32(bytesPerFrame_)) * 1000.0 / frequency_;
    } else {
        if (chunk) Mix_FreeChunk(chunk);
        say("sound: cannot decode " + d.label + " (" + Mix_GetError() + "); it plays silently");
    }
}

// A sound that is still playing goes on, since its slot holds its own reference to the samples.
void SdlMixerBackend::unload(Handle sound) { sounds_.erase(sound); }

double SdlMixerBackend::length(Handle sound) const {
    auto it = sounds_.find(sound);
    return it == sounds_.end() ? 0 : it->second.lengthMs;
}

// Returns the index of a free slot, doubling the channels when none is left (16 become 32). The
// first new channel has the old size as its index. If the mixer grants no more, -1 sends the sound
// to the silent path. Growing may move the slots, so no Slot reference may be held across this
// call.
int SdlMixerBackend::freeSlot() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == Slot::State::Free) return int(i);
    int want = std::max(kInitialChannels, int(slots_.size()) * 2);
    int got = Mix_AllocateChannels(want);
    if (got <= int(slots_.size())) return -1;
    int first = int(slots_.size());
    slots_.resize(std::size_t(got));
    return first;
}

// Returns a fresh id in every case, even for an unknown sound, which gets length 0 and goes to
// silent_. The completion is moved into a slot only after the mixer has accepted the sound, so a
// failed start can still pass it on to silent_.
SoundBackend::ChannelId SdlMixerBackend::play(Handle sound, double startMs, int loops, double volume, Completion done) {
    ChannelId id = nextChannel_++;
    PlaybackClock c;
    c.startedAt = now_;
    c.startMs = std::max(0.0, startMs);
    c.plays = playCount(loops);
    auto it = sounds_.find(sound);
    Data* d = it == sounds_.end() ? nullptr : &it->second;
    if (d) decode(*d);
    c.lengthMs = d ? d->lengthMs : 0;

    if (d && d->chunk && c.runMs() > 0) {
        int index = freeSlot();
        if (index >= 0) {
            Slot& s = slots_[std::size_t(index)];
            Mix_Chunk* toPlay = d->chunk.get();
            // Rounded to whole frames before the multiplication, so the offset never splits a
            // sample. 500 ms at 44100 Hz is 22050 frames, or 88200 bytes at 4 bytes a frame.
            Uint32 offset = Uint32(std::llround(c.startMs * frequency_ / 1000.0)) * Uint32(bytesPerFrame_);
            if (offset > 0 && offset < d->chunk->alen) {
                // This chunk is a view without a copy of the samples; freeing it frees only the
                // header, and s.chunk must keep the samples alive.
                s.tail = Mix_QuickLoad_RAW(d->chunk->abuf + offset, d->chunk->alen - offset);
                if (s.tail) toPlay = s.tail;
            }
            Mix_Volume(index, int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
            // The mixer counts repeats after the first play, hence one less than plays.
            if (Mix_PlayChannel(index, toPlay, c.plays - 1) == index) {
                s.state = Slot::State::Playing;
                s.id = id;
                s.chunk = d->chunk;
                s.clock = c;
                s.done = std::move(done);
                slotOf_[id] = index;
                return id;
            }
            say("sound: cannot play " + d->label + " (" + Mix_GetError() + "); it plays silently");
            if (s.tail) Mix_FreeChunk(s.tail);
            s.tail = nullptr;
        }
    }
    silent_.add(id, c, std::move(done));
    return id;
}

// Clears everything but the state, which the caller sets. The tail goes first because it points
// into the chunk's samples. Calling it again on an emptied slot does nothing, which happens when a
// stopped channel is later reported finished.
void SdlMixerBackend::releaseSlot(Slot& s) {
    if (s.tail) Mix_FreeChunk(s.tail);
    s.tail = nullptr;
    s.chunk.reset();
    if (s.id) slotOf_.erase(s.id);
    s.id = 0;
    // Held in a local so that it is destroyed last, when the slot is already empty and its id no
    // longer maps to it.
    Completion dropped = std::move(s.done);
    s.done = nullptr;
}

// The completion of a stopped mixer sound is dropped without being run.
void SdlMixerBackend::stop(ChannelId channel) {
    auto it = slotOf_.find(channel);
    if (it == slotOf_.end()) {
        silent_.remove(channel);
        return;
    }
    int index = it->second;
    Slot& s = slots_[std::size_t(index)];
    // Halting reports the channel finished (now, or already queued if it had just ended);
    // the slot waits for that report before it is used again.
    Mix_HaltChannel(index);
    s.state = Slot::State::Stopped;
    releaseSlot(s);
}

void SdlMixerBackend::setVolume(ChannelId channel, double volume) {
    auto it = slotOf_.find(channel);
    // The volume is held to 0 to 1 and scaled to the mixer's range of 128, so 0.5 becomes 64. Ids
    // without a slot are ignored, as silent sounds have nothing to turn down.
    if (it != slotOf_.end()) Mix_Volume(it->second, int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

std::optional<double> SdlMixerBackend::position(ChannelId channel) const {
    std::int64_t now = now_.value_or(0);
    auto it = slotOf_.find(channel);
    if (it != slotOf_.end()) {
        const Slot& s = slots_[std::size_t(it->second)];
        // The mixer does not tell how far a chunk has played: estimate it from the clock,
        // held short of the end until the mixer reports it.
        double p = s.clock.position(now);
        // Past its time by the clock but not yet reported, a 1000 ms sound stands at 999, though
        // never before its start offset.
        if (s.clock.endedBy(now)) p = std::max(s.clock.startMs, s.clock.lengthMs - 1);
        return p;
    }
    return silent_.position(channel, now);
}

void SdlMixerBackend::stopAll() {
    // The ids are copied first because stop() erases from slotOf_, which would break a loop over
    // the map itself.
    std::vector<ChannelId> ids;
    for (const auto& [id, index] : slotOf_) ids.push_back(id);
    for (ChannelId id : ids) stop(id);
    silent_.clear();
}

void SdlMixerBackend::poll(std::int64_t nowMs) {
    now_ = nowMs;
    std::vector<int> finished;
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        // Swapping keeps the lock short, so the audio thread is not held up while slots are
        // released.
        finished.swap(gFinished);
    }
    std::vector<Completion> due;
    for (int index : finished) {
        if (index < 0 || std::size_t(index) >= slots_.size()) continue;
        Slot& s = slots_[std::size_t(index)];
        // A stopped slot only becomes free here; its completion was already dropped by stop().
        if (s.state == Slot::State::Playing) {
            due.push_back(std::move(s.done));
            s.done = nullptr;
        }
        if (s.state != Slot::State::Free) {
            releaseSlot(s);
            s.state = Slot::State::Free;
        }
    }
    for (auto& d : silent_.takeFinished(nowMs)) due.push_back(std::move(d));
    // Completions run last, from a local list: one may start or stop sounds, which changes the
    // slots and maps, and it finds the finished channels already free.
    for (auto& d : due) {
        if (d) d();
    }
}

}  // namespace platform
