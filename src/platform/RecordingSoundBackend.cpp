/*
 * Stands in for audio output by keeping books: load measures a sound, play puts a channel on the
 * clock and logs it, and poll moves time on and runs the completions that have come due. Time
 * stands still between polls, so records and positions use the last polled time.
 */
#include "RecordingSoundBackend.h"

#include <algorithm>

#include "Mp3Info.h"

namespace platform {

SoundBackend::Handle RecordingSoundBackend::load(std::string bytes, std::string label) {
    Handle h = nextHandle_++;
    sounds_[h] = Data{std::move(label), scanMp3(bytes).durationMs};
    return h;
}

void RecordingSoundBackend::unload(Handle sound) { sounds_.erase(sound); }

double RecordingSoundBackend::length(Handle sound) const {
    auto it = sounds_.find(sound);
    return it == sounds_.end() ? 0 : it->second.lengthMs;
}

SoundBackend::ChannelId RecordingSoundBackend::play(Handle sound, double startMs, int loops, double volume,
                                                    Completion done) {
    ChannelId id = nextChannel_++;
    // An unknown or unloaded handle still gets a channel and a record, with length 0 and the label
    // "empty".
    auto it = sounds_.find(sound);
    PlaybackClock c;
    // Before the first poll now_ is no real time, so startedAt is left unset.
    if (polled_) c.startedAt = now_;
    c.startMs = std::max(0.0, startMs);
    c.lengthMs = it == sounds_.end() ? 0 : it->second.lengthMs;
    c.plays = playCount(loops);
    clock_.add(id, c, std::move(done));
    volumes_[id] = volume;
    plays_.push_back(PlayRecord{id, it == sounds_.end() ? "empty" : it->second.label, startMs, loops, volume, now_});
    return id;
}

void RecordingSoundBackend::stop(ChannelId channel) {
    bool was = clock_.remove(channel);
    stops_.push_back(StopRecord{channel, was, now_});
}

void RecordingSoundBackend::setVolume(ChannelId channel, double volume) {
    // An ended channel keeps its last volume, which volume() can still read.
    if (clock_.contains(channel)) volumes_[channel] = volume;
}

double RecordingSoundBackend::volume(ChannelId channel) const {
    auto it = volumes_.find(channel);
    return it == volumes_.end() ? 0 : it->second;
}

std::optional<double> RecordingSoundBackend::position(ChannelId channel) const {
    return clock_.position(channel, now_);
}

void RecordingSoundBackend::stopAll() {
    // Only the count tells of this: no StopRecord is added for the channels cleared.
    ++stopAllCount_;
    clock_.clear();
}

void RecordingSoundBackend::poll(std::int64_t nowMs) {
    // Set before the completions run, so a play started inside one is recorded at this poll's
    // time.
    now_ = nowMs;
    polled_ = true;
    for (auto& done : clock_.takeFinished(nowMs)) {
        if (done) done();
    }
}

std::vector<std::string> RecordingSoundBackend::playedSounds() const {
    std::vector<std::string> out;
    for (const auto& p : plays_) out.push_back(p.sound);
    return out;
}

void RecordingSoundBackend::clearRecords() {
    plays_.clear();
    stops_.clear();
    stopAllCount_ = 0;
}

}  // namespace platform
