#pragma once
// A sound backend for tests: plays nothing, records every play and stop, and completes each
// play on the virtual clock (the times poll() is given) after its real length: the MP3's
// length from its frames, less the start offset, times the play count. An empty sound
// completes at the next poll.
#include <map>
#include <string>
#include <vector>

#include "SoundBackend.h"
#include "SoundClock.h"

namespace platform {

class RecordingSoundBackend : public SoundBackend {
public:
    struct PlayRecord {
        ChannelId channel = 0;
        std::string sound;  // the label given to load() (a symbol name, "bytes:<size>"), or "empty"
        double startMs = 0;
        int loops = 0;  // as the caller passed it
        double volume = 1;
        std::int64_t atMs = 0;  // the clock of the last poll
    };
    struct StopRecord {
        ChannelId channel = 0;
        bool wasPlaying = false;
        std::int64_t atMs = 0;
    };

    Handle load(std::string bytes, std::string label) override;
    void unload(Handle sound) override;
    double length(Handle sound) const override;
    ChannelId play(Handle sound, double startMs, int loops, double volume, Completion done) override;
    void stop(ChannelId channel) override;
    void setVolume(ChannelId channel, double volume) override;
    std::optional<double> position(ChannelId channel) const override;
    void stopAll() override;
    void poll(std::int64_t nowMs) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    const std::vector<StopRecord>& stops() const { return stops_; }
    int stopAllCount() const { return stopAllCount_; }
    // The labels of all plays so far, in order.
    std::vector<std::string> playedSounds() const;
    bool isPlaying(ChannelId channel) const { return clock_.contains(channel); }
    std::vector<ChannelId> playingChannels() const { return clock_.ids(); }
    // The channel's volume as last set (its volume at play when never changed).
    double volume(ChannelId channel) const;
    // Sounds loaded and not unloaded.
    std::size_t loadedCount() const { return sounds_.size(); }
    std::int64_t now() const { return now_; }
    void clearRecords();

private:
    struct Data {
        std::string label;
        double lengthMs = 0;
    };
    std::map<Handle, Data> sounds_;
    Handle nextHandle_ = 1;
    ChannelId nextChannel_ = 1;
    ClockChannels clock_;
    std::map<ChannelId, double> volumes_;
    std::vector<PlayRecord> plays_;
    std::vector<StopRecord> stops_;
    int stopAllCount_ = 0;
    std::int64_t now_ = 0;
    bool polled_ = false;
};

}  // namespace platform
