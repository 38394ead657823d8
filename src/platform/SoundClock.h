#pragma once
// Playback timing on the runtime clock, shared by the backends: where a play is and when its
// last time ends. Plays that have no device behind them (tests, a machine without audio,
// undecodable bytes) are completed from here by their length.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "SoundBackend.h"

namespace platform {

struct PlaybackClock {
    std::optional<std::int64_t> startedAt;  // unset until the backend's first poll
    double startMs = 0;  // where each time starts in the sound
    double lengthMs = 0;  // the whole sound
    int plays = 1;

    double runMs() const { return lengthMs > startMs ? lengthMs - startMs : 0; }
    double totalMs() const { return runMs() * plays; }
    // Milliseconds into the sound at `now` (within the current time through it).
    double position(std::int64_t now) const;
    bool endedBy(std::int64_t now) const { return startedAt && double(now) >= double(*startedAt) + totalMs(); }
};

class ClockChannels {
public:
    void add(SoundBackend::ChannelId id, PlaybackClock clock, SoundBackend::Completion done);
    bool contains(SoundBackend::ChannelId id) const { return channels_.count(id) != 0; }
    // Drops a channel and its completion; false when it was not there.
    bool remove(SoundBackend::ChannelId id);
    void clear();
    std::optional<double> position(SoundBackend::ChannelId id, std::int64_t now) const;
    std::vector<SoundBackend::ChannelId> ids() const;

    // Starts the plays made before the first poll at `now`, then takes out the channels whose
    // last time has ended by `now`, ordered by end time, then by id, and returns their
    // completions for the caller to run (after its own state is consistent).
    std::vector<SoundBackend::Completion> takeFinished(std::int64_t now);

private:
    struct Entry {
        PlaybackClock clock;
        SoundBackend::Completion done;
    };
    std::map<SoundBackend::ChannelId, Entry> channels_;
};

}  // namespace platform
