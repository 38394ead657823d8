#pragma once
// The one runtime of the app: the stage, the clock, timers, tweens, queued completions,
// deferred releases, the debug output and the platform services. Time is pushed in from
// outside (the main loop's monotonic clock, or a test's virtual clock); nothing here reads a
// wall clock by itself.
//
// One tick (30 a second), in this order:
//   1. completions queued since the last tick (network, sound, device) are delivered;
//   2. timers whose time has come fire, by due time, then by creation;
//   3. tweens step;
//   4. playing timelines advance one frame;
//   5. enter-frame listeners run;
//   (6. the caller draws the stage.)
// After each delivered completion, timer, tween step and listener batch the deferred
// releases are dropped, so nothing is destroyed while its own handler runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventDispatcher.h"

namespace platform {

class Stage;
class DisplayObject;
class Timer;
class Tween;
class HttpTransport;
class FileSystem;
class CredentialStore;
class SoundBackend;
class Browser;
class AssetLibrary;
class Random;

// The device: activate and deactivate (always paired), and the request to exit.
class NativeApp : public EventDispatcher {
public:
    void activate();
    void deactivate();
    bool active() const { return active_; }
    void exit(int code);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

private:
    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
};

struct RuntimeServices {
    RuntimeServices();
    ~RuntimeServices();
    RuntimeServices(RuntimeServices&&) noexcept;
    RuntimeServices& operator=(RuntimeServices&&) noexcept;
    std::unique_ptr<HttpTransport> http;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<SoundBackend> sound;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<AssetLibrary> assets;
    std::unique_ptr<Random> random;
};

class Runtime {
public:
    // `wallEpochMs` is the wall clock (ms since 1970, UTC) at monotonic time `startMs`.
    Runtime(RuntimeServices services, std::int64_t startMs, std::int64_t wallEpochMs);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime in use (the last one made and not yet destroyed).
    static Runtime& current();
    static bool exists();

    Stage& stage() { return *stage_; }
    NativeApp& app() { return app_; }
    HttpTransport& http() { return *services_.http; }
    FileSystem& files() { return *services_.files; }
    CredentialStore& credentials() { return *services_.credentials; }
    SoundBackend& sound() { return *services_.sound; }
    Browser& browser() { return *services_.browser; }
    AssetLibrary& assets() { return *services_.assets; }
    Random& random() { return *services_.random; }

    // Milliseconds of the monotonic clock (the app's getTimer).
    std::int64_t now() const { return now_; }
    // The wall clock, ms since 1970 UTC; local dates come from DateTime.h.
    std::int64_t wallNow() const { return wallAtStart_ + (now_ - start_); }
    // Moves the wall clock (a test's changed device clock); the monotonic clock is untouched.
    void setWallNow(std::int64_t epochMs) { wallAtStart_ = epochMs - (now_ - start_); }

    // One frame at monotonic time `nowMs` (see the order above).
    void tick(std::int64_t nowMs);
    // Only delivers completions and due timers (the main loop between frames).
    void pump(std::int64_t nowMs);
    std::uint64_t frameCount() const { return frames_; }

    // Runs `task` at the start of the next tick: how completions reach the app, so that no
    // request or sound answers inside the call that started it.
    void post(std::function<void()> task);
    bool hasPostedTasks() const { return !tasks_.empty(); }
    // Keeps `obj` alive until the event being handled has unwound.
    void release(std::shared_ptr<void> obj);
    void drainReleases();

    // The debug output: one free-text line per call.
    void trace(const std::string& line);
    void setTraceSink(std::function<void(const std::string&)> sink) { traceSink_ = std::move(sink); }

    // Registration of timers and tweens (done by their own classes).
    void addTimer(Timer* t);
    void removeTimer(Timer* t);
    void addTween(Tween* t);
    void removeTween(Tween* t);
    std::uint64_t nextSequence() { return ++sequence_; }
    // The earliest due time of a running timer, or -1.
    std::int64_t nextTimerDue() const;
    std::size_t runningTimers() const { return timers_.size(); }

private:
    void deliverTasks();
    void fireTimers(std::int64_t upTo);
    void stepTweens();
    void advanceTimelines();

    RuntimeServices services_;
    std::shared_ptr<Stage> stage_;
    NativeApp app_;
    std::int64_t start_, now_, wallAtStart_;
    std::uint64_t frames_ = 0;
    std::uint64_t sequence_ = 0;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<void>> releases_;
    std::vector<Timer*> timers_;
    std::vector<Tween*> tweens_;
    std::vector<std::shared_ptr<DisplayObject>> playing_;
    std::function<void(const std::string&)> traceSink_;
    Runtime* previous_ = nullptr;
};

// Drops a handle whose object may be sending the event being handled: the object goes once
// that event has unwound.
template <class T>
void releaseLater(std::shared_ptr<T>& handle) {
    if (!handle) return;
    if (Runtime::exists()) Runtime::current().release(std::move(handle));
    handle.reset();
}

// Shorthand for the debug output.
inline void trace(const std::string& line) { Runtime::current().trace(line); }

}  // namespace platform
