/*
 * Works out playback from start times and lengths alone, with no audio device involved. A play
 * gets its start time at the first takeFinished after it was added, and leaves the map when its
 * total time is over or it is removed. Completions are handed back, not run here, so they may add
 * or remove channels freely.
 */
#include "SoundClock.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

double PlaybackClock::position(std::int64_t now) const {
    double run = runMs();
    if (!startedAt || run <= 0) return std::min(startMs, lengthMs);
    double elapsed = double(now) - double(*startedAt);
    if (elapsed <= 0) return startMs;
    // With startMs 200, lengthMs 1000 and 3 plays, one run is 800 and the total 2400: 1000 ms
    // after the start the position is 200 + 200 = 400, and from 2400 on it stays at 1000.
    if (elapsed >= totalMs()) return lengthMs;
    return startMs + std::fmod(elapsed, run);
}

void ClockChannels::add(SoundBackend::ChannelId id, PlaybackClock clock, SoundBackend::Completion done) {
    channels_[id] = Entry{clock, std::move(done)};
}

bool ClockChannels::remove(SoundBackend::ChannelId id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return false;
    // The completion may own the last reference to a channel object: let it go only after
    // the map no longer holds the entry.
    SoundBackend::Completion dropped = std::move(it->second.done);
    channels_.erase(it);
    return true;
}

void ClockChannels::clear() {
    // Swapping first means the map is already empty when the completions, and any channels they
    // own, are destroyed.
    std::map<SoundBackend::ChannelId, Entry> dropped;
    dropped.swap(channels_);
}

std::optional<double> ClockChannels::position(SoundBackend::ChannelId id, std::int64_t now) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return std::nullopt;
    return it->second.clock.position(now);
}

std::vector<SoundBackend::ChannelId> ClockChannels::ids() const {
    std::vector<SoundBackend::ChannelId> out;
    for (const auto& [id, e] : channels_) out.push_back(id);
    return out;
}

std::vector<SoundBackend::Completion> ClockChannels::takeFinished(std::int64_t now) {
    std::vector<std::tuple<double, SoundBackend::ChannelId>> due;
    for (auto& [id, e] : channels_) {
        // A play with nothing to run has a total of 0, so it starts and ends in this same call.
        if (!e.clock.startedAt) e.clock.startedAt = now;
        if (e.clock.endedBy(now)) due.emplace_back(double(*e.clock.startedAt) + e.clock.totalMs(), id);
    }
    std::sort(due.begin(), due.end());
    std::vector<SoundBackend::Completion> out;
    out.reserve(due.size());
    for (const auto& [end, id] : due) {
        auto it = channels_.find(id);
        out.push_back(std::move(it->second.done));
        channels_.erase(it);
    }
    return out;
}

}  // namespace platform
