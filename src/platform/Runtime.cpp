#include "Runtime.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "AssetLibrary.h"
#include "Browser.h"
#include "Credentials.h"
#include "EnterFrameRegistry.h"
#include "FileSystem.h"
#include "Http.h"
#include "MovieClip.h"
#include "Random.h"
#include "SoundBackend.h"
#include "Stage.h"
#include "Timer.h"
#include "Tween.h"

namespace platform {

namespace {
Runtime* currentRuntime = nullptr;

void collectPlaying(DisplayObjectContainer& c, std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& child : c.children()) {
        if (auto* mc = child->asMovieClip(); mc && mc->isPlaying()) out.push_back(child);
        if (auto* box = child->asContainer()) collectPlaying(*box, out);
    }
}
}  // namespace

void NativeApp::activate() {
    if (active_) return;
    active_ = true;
    dispatchEvent(Event(events::ACTIVATE));
}

void NativeApp::deactivate() {
    if (!active_) return;
    active_ = false;
    dispatchEvent(Event(events::DEACTIVATE));
}

void NativeApp::exit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

void EnterFrameRegistry::add(EventDispatcher* d) {
    if (slots_.try_emplace(d, order_.size()).second) order_.push_back(d);
}

void EnterFrameRegistry::remove(EventDispatcher* d) {
    const auto it = slots_.find(d);
    if (it == slots_.end()) return;
    order_[it->second] = nullptr;
    slots_.erase(it);
    ++holes_;
    // Holes are closed once they are as many as the members, so leaving stays O(1) on average.
    if (sweeping_ == 0 && holes_ > 16 && holes_ >= slots_.size()) compact();
}

void EnterFrameRegistry::compact() {
    std::size_t kept = 0;
    for (EventDispatcher* d : order_) {
        if (!d) continue;
        slots_[d] = kept;
        order_[kept++] = d;
    }
    order_.resize(kept);
    holes_ = 0;
}

void EnterFrameRegistry::broadcast() {
    if (holes_ > 0 && sweeping_ == 0) compact();
    struct Sweep {  // holds compaction off until the sweep is over, even if a listener throws
        int& count;
        explicit Sweep(int& c) : count(++c) {}
        ~Sweep() { --count; }
    } sweep(sweeping_);
    // Members that join now are appended past `end` and wait for the next frame; the list is
    // read by index because it may grow (and move) while a listener runs.
    const std::size_t end = order_.size();
    for (std::size_t i = 0; i < end; ++i) {
        EventDispatcher* d = order_[i];
        if (!d) continue;  // left before its turn, or destroyed
        auto keep = d->weak_from_this().lock();
        Event e(events::ENTER_FRAME);
        e.setDispatchState(d, d, EventPhase::AtTarget);
        d->invokeListeners(e, false);
        if (Runtime::exists()) Runtime::current().drainReleases();
    }
}

RuntimeServices::RuntimeServices() = default;
RuntimeServices::~RuntimeServices() = default;
RuntimeServices::RuntimeServices(RuntimeServices&&) noexcept = default;
RuntimeServices& RuntimeServices::operator=(RuntimeServices&&) noexcept = default;

Runtime::Runtime(RuntimeServices services, std::int64_t startMs, std::int64_t wallEpochMs)
    : services_(std::move(services)), start_(startMs), now_(startMs), wallAtStart_(wallEpochMs) {
    previous_ = currentRuntime;
    currentRuntime = this;
    stage_ = std::make_shared<Stage>();
}

Runtime::~Runtime() {
    // Objects still alive outside must not call back into a runtime that is gone.
    for (Timer* t : timers_)
        if (t) t->stop();
    for (Tween* t : tweens_)
        if (t) t->stop();
    releases_.clear();
    tasks_.clear();
    stage_->removeChildren();
    stage_.reset();
    currentRuntime = previous_;
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw std::logic_error("no runtime");
    return *currentRuntime;
}

bool Runtime::exists() { return currentRuntime != nullptr; }

void Runtime::post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

void Runtime::release(std::shared_ptr<void> obj) {
    if (obj) releases_.push_back(std::move(obj));
}

void Runtime::drainReleases() {
    // Releasing may run destructors that release more; loop until quiet.
    while (!releases_.empty()) {
        auto batch = std::move(releases_);
        releases_.clear();
        batch.clear();
    }
}

void Runtime::trace(const std::string& line) {
    if (traceSink_)
        traceSink_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Runtime::deliverTasks() {
    if (services_.http) services_.http->poll(now_);
    drainReleases();
    if (services_.sound) services_.sound->poll(now_);
    drainReleases();
    // Tasks posted while delivering wait for the next tick.
    auto batch = std::move(tasks_);
    tasks_.clear();
    for (auto& task : batch) {
        task();
        drainReleases();
    }
}

void Runtime::addTimer(Timer* t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void Runtime::removeTimer(Timer* t) {
    auto it = std::find(timers_.begin(), timers_.end(), t);
    if (it != timers_.end()) *it = nullptr;  // compacted after the firing loop
}

std::int64_t Runtime::nextTimerDue() const {
    std::int64_t best = -1;
    for (const Timer* t : timers_)
        if (t && t->running() && (best < 0 || t->due() < best)) best = t->due();
    return best;
}

void Runtime::fireTimers(std::int64_t upTo) {
    // Earliest due first, then the one made first; a timer may fire again in the same call
    // when its next beat is also due.
    for (int guard = 0; guard < 10000; ++guard) {
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            if (!t || !t->running() || t->due() > upTo) continue;
            if (!next || t->due() < next->due() || (t->due() == next->due() && t->sequence() < next->sequence()))
                next = t;
        }
        if (!next) break;
        auto keep = next->weak_from_this().lock();
        next->fire();
        drainReleases();
    }
    std::erase(timers_, nullptr);
}

void Runtime::addTween(Tween* t) {
    if (std::find(tweens_.begin(), tweens_.end(), t) == tweens_.end()) tweens_.push_back(t);
}

void Runtime::removeTween(Tween* t) {
    auto it = std::find(tweens_.begin(), tweens_.end(), t);
    if (it != tweens_.end()) *it = nullptr;
}

void Runtime::stepTweens() {
    // Tweens started during this step begin stepping on the next tick.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i];
        if (!t) continue;
        auto keep = t->weak_from_this().lock();
        t->step(now_);
        drainReleases();
    }
    std::erase(tweens_, nullptr);
}

void Runtime::advanceTimelines() {
    // The list is kept between ticks so that a steady frame allocates nothing.
    playing_.clear();
    collectPlaying(*stage_, playing_);
    for (auto& obj : playing_) {
        auto* mc = obj->asMovieClip();
        if (mc && mc->onStage()) mc->advanceFrame();
    }
    playing_.clear();
    drainReleases();
}

void Runtime::pump(std::int64_t nowMs) {
    now_ = std::max(now_, nowMs);
    deliverTasks();
    fireTimers(now_);
}

void Runtime::tick(std::int64_t nowMs) {
    now_ = std::max(now_, nowMs);
    ++frames_;
    deliverTasks();
    fireTimers(now_);
    stepTweens();
    advanceTimelines();
    EnterFrameRegistry::instance().broadcast();
    drainReleases();
}

}  // namespace platform
