#include "beanStalkPac/ClipCues.h"

#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

namespace beanStalkPac {

ClipCues::~ClipCues() { stop(); }

void ClipCues::follow(std::shared_ptr<platform::MovieClip> clip, std::vector<Cue> cues, std::function<void()> atEnd) {
    stop();
    clip_ = std::move(clip);
    cues_ = std::move(cues);
    acted_.assign(cues_.size(), false);
    atEnd_ = std::move(atEnd);
    if (!ticker_) ticker_ = std::make_shared<platform::EventDispatcher>();
    ticker_->addEventListener(platform::events::ENTER_FRAME, this, &ClipCues::onFrame);
    listening_ = true;
}

void ClipCues::stop() {
    ++generation_;
    if (listening_ && ticker_) ticker_->removeEventListener(platform::events::ENTER_FRAME, this, &ClipCues::onFrame);
    listening_ = false;
    clip_.reset();
    cues_.clear();
    acted_.clear();
    atEnd_ = nullptr;
}

void ClipCues::onFrame(platform::Event&) {
    const std::uint64_t mine = generation_;
    const int frame = clip_ ? clip_->currentFrame() : 0;
    const bool atLast = !clip_ || frame >= clip_->totalFrames();
    for (std::size_t i = 0; i < cues_.size(); ++i) {
        if (acted_[i] || (!atLast && frame < cues_[i].frame)) continue;
        acted_[i] = true;
        // Held by value: the cue may replace the list it stands in.
        const std::function<void()> act = cues_[i].act;
        if (act) act();
        if (generation_ != mine) return;
    }
    if (!atLast) return;
    const std::function<void()> end = atEnd_;
    stop();
    if (end) end();
}

}  // namespace beanStalkPac
