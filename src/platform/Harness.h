#pragma once
// A headless app on a virtual clock, driven as a child would drive it: tap named buttons,
// type, press the back key, let time pass, and read what the screen shows and what was sent.
// Tests use it with the fake transport, in-memory files and credentials, the recording sound
// backend and a seeded random source; the script mode uses it with the real transport.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DisplayObject.h"
#include "Runtime.h"

namespace platform {

class FakeTransport;
class MemoryFileSystem;
class MemoryCredentialStore;
class RecordingSoundBackend;
class RecordingBrowser;
class TextField;

class Harness {
public:
    struct Options {
        std::string assetDir = TAMSEL_ASSET_DIR;
        bool strictAssets = true;
        std::uint64_t seed = 1;
        // 2026-12-26 09:00 in Seoul.
        std::int64_t wallEpochMs = 1'798'243'200'000;
        // Null: the fake transport, in-memory files and credentials.
        std::unique_ptr<HttpTransport> transport;
        std::unique_ptr<FileSystem> files;
        std::unique_ptr<CredentialStore> credentials;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();

    Runtime& runtime() { return *runtime_; }
    Stage& stage();
    // The test doubles (each throws std::logic_error when a real service was given instead).
    FakeTransport& net();
    MemoryFileSystem& files();
    MemoryCredentialStore& credentials();
    RecordingSoundBackend& sounds();
    RecordingBrowser& browser();
    const std::vector<std::string>& traces() const { return traces_; }
    bool traced(const std::string& needle) const;

    // Time: frames at 30 a second; advance fires timers at their own due times in between.
    void frames(int n);
    void advance(std::int64_t ms);
    // Real-time wait (bounded) until no request or download is in flight; frames go on meanwhile.
    bool idle(std::int64_t maxRealMs = 15000);

    // Finds an object by a dotted path from the stage ("main_mc.page.btn_ok"), or else the
    // topmost visible object whose path ends with these names ("btn_ok", "popup.btn_yes").
    DisplayObjectPtr find(const std::string& path) const;
    template <class T>
    std::shared_ptr<T> find(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }
    bool exists(const std::string& path) const { return find(path) != nullptr; }
    // Visible on screen: it and all its ancestors are visible and it is on the stage.
    bool visibleOnScreen(const std::string& path) const;
    // What a child sees: shown, with some of it within the stage, and not under a layer drawn
    // above it that covers the whole stage (an open box's dim layer). Fails with the reason in
    // lastError().
    bool inSight(const std::string& path);

    // A press and release at the middle of the part of the object's bounds that lies on the
    // stage. Fails (with a reason in lastError()) when there is no such object, none of it is
    // on the stage, or another object takes the press.
    bool tap(const std::string& path);
    void pressAt(double x, double y);
    void moveTo(double x, double y);
    void releaseAt(double x, double y);
    // A press, a move in steps over `ms`, and a release: a swipe or a fling.
    void swipe(double x0, double y0, double x1, double y1, std::int64_t ms, int steps = 6);
    // Focuses the field and types the text character by character (IME commits for Hangul).
    bool type(const std::string& path, const std::string& utf8);
    // The IME's syllable in progress for the focused field.
    void compose(const std::string& utf8);
    // The device back key; true when the app consumed it.
    bool back();
    bool key(std::uint32_t keyCode);

    // What a text field shows (a password field: its mask); nullopt when there is none.
    std::optional<std::string> text(const std::string& path) const;
    // The display tree as indented text: names, symbols, frames, positions, visibility, texts.
    std::string dump() const;
    bool screenshot(const std::string& pngPath);

    const std::string& lastError() const { return error_; }

    // Device events.
    void deactivate();
    void activate();

private:
    // The object at `path` when it is shown; null (with the reason in lastError()) otherwise.
    DisplayObjectPtr shown(const std::string& path);

    std::unique_ptr<Runtime> runtime_;
    FakeTransport* fake_ = nullptr;
    MemoryFileSystem* memFiles_ = nullptr;
    MemoryCredentialStore* memCredentials_ = nullptr;
    RecordingSoundBackend* sounds_ = nullptr;
    RecordingBrowser* browser_ = nullptr;
    std::vector<std::string> traces_;
    std::int64_t frame_ = 0;
    std::int64_t clockStart_ = 0;
    std::string error_;
};

}  // namespace platform
