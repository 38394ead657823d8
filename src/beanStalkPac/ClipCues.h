#pragma once
// Following one animation clip of the field on every frame tick: each cue acts once, on the
// first tick the clip stands at or past its frame (a tick may skip frames, a paused clip waits
// where it is), and the last frame ends the follow. The owner's end() calls stop(): no cue
// acts afterwards. A cue may stop the follow or start another one; the rest of that tick's
// cues then do not act.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Lifetime.h"

namespace platform {
class Event;
class EventDispatcher;
class MovieClip;
}  // namespace platform

namespace beanStalkPac {

class ClipCues : public platform::Lifetime {
public:
    struct Cue {
        int frame = 0;
        std::function<void()> act;
    };

    ClipCues() = default;
    ClipCues(const ClipCues&) = delete;
    ClipCues& operator=(const ClipCues&) = delete;
    ~ClipCues();

    // Follows `clip` from the next tick on (a follow running before ends without its end).
    // A missing clip counts as one at its last frame: `atEnd` runs on the next tick.
    void follow(std::shared_ptr<platform::MovieClip> clip, std::vector<Cue> cues, std::function<void()> atEnd);
    void stop();
    bool following() const { return listening_; }
    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

private:
    void onFrame(platform::Event& e);

    std::shared_ptr<platform::MovieClip> clip_;
    std::vector<Cue> cues_;
    std::vector<bool> acted_;
    std::function<void()> atEnd_;
    // The follow the ticks belong to: a cue that starts or stops one ends the tick's walk.
    std::uint64_t generation_ = 0;
    bool listening_ = false;
    // The ticks come to a dispatcher of the follow's own, so a missing clip still ends it.
    std::shared_ptr<platform::EventDispatcher> ticker_;
};

}  // namespace beanStalkPac
