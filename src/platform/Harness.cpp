/*
 * Runs the app without a window on a clock that moves only when told to. The constructor fills
 * each service the caller left out with an in-memory double, keeps a plain pointer to it and hands
 * ownership to the runtime. frames() and advance() move the clock, and idle() uses them while it
 * waits for the network. Input methods look objects up by path, pass events to the stage and then
 * drain the runtime's releases. Checks and actions that return false for a missing or unreachable
 * object leave the reason in error_.
 */
#include "Harness.h"

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "AssetLibrary.h"
#include "Browser.h"
#include "Credentials.h"
#include "FakeTransport.h"
#include "FileSystem.h"
#include "Http.h"
#include "MovieClip.h"
#include "Random.h"
#include "RecordingSoundBackend.h"
#include "Screenshot.h"
#include "Stage.h"
#include "TextField.h"
#include "Utf8.h"

namespace platform {

namespace {
// Computed from the frame number, not by adding 33 each time, so rounding never builds up: frames
// 1, 2 and 3 fall at 33, 66 and 100 ms, and frame 30 at exactly 1000.
constexpr std::int64_t frameTime(std::int64_t frame) { return frame * 1000 / 30; }

// Names from the stage down to the object, joined by dots.
std::string pathOf(const DisplayObject& o) {
    std::string p = o.name();
    // Stops before the root, which has no parent, so the stage's own name is not part of the path.
    for (auto* c = o.parent(); c && c->parent(); c = c->parent()) p = c->name() + "." + p;
    return p;
}

// Matches whole names only: "btn_ok" fits "popup.btn_ok" but not "popup.my_btn_ok". The size
// comparison must come first, as it keeps the subtractions from wrapping.
bool endsWithPath(const std::string& full, const std::string& suffix) {
    if (full == suffix) return true;
    return full.size() > suffix.size() && full.compare(full.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        full[full.size() - suffix.size() - 1] == '.';
}

bool shownOnScreen(const DisplayObject& o) {
    if (!o.onStage()) return false;
    // One hidden or fully transparent ancestor is enough to hide the object.
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

// The part of a rectangle that lies on the stage; empty when none does.
Rect onStage(const Rect& r, const Stage& stage) {
    const double l = std::max(r.x, 0.0), t = std::max(r.y, 0.0);
    const double rr = std::min(r.right(), double(stage.stageWidth())),
                 bb = std::min(r.bottom(), double(stage.stageHeight()));
    // A rectangle that only touches the stage's edge counts as outside. One from x = -20 with
    // width 50 becomes 0 to 30.
    return rr > l && bb > t ? Rect{l, t, rr - l, bb - t} : Rect{};
}

std::string offStage(const std::string& path, const Rect& r) {
    return path + " lies outside the stage (at " + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ")";
}

// The first shown object drawn after `target` (outside its own subtree and its ancestors)
// whose bounds cover the whole stage: a dim layer or an overlay that hides it from the child.
const DisplayObject* layerAbove(const DisplayObjectContainer& c, const DisplayObject& target, const Stage& stage,
                                bool& passed) {
    // Walks the tree in child order. `passed` is shared by all levels of the recursion: once the
    // target is met deep in one branch, later siblings of its ancestors count as above it.
    for (const auto& child : c.children()) {
        if (child.get() == &target) {
            passed = true;
            continue;
        }
        // Skips the whole subtree. The target is still reached, because inSight() has already made
        // sure that its ancestors are shown.
        if (!child->visible() || child->alpha() <= 0) continue;
        const bool ancestor = child->asContainer() && child->asContainer()->contains(&target);
        if (passed && !ancestor) {
            const Rect b = child->getBounds(nullptr);
            if (b.x <= 0 && b.y <= 0 && b.right() >= stage.stageWidth() && b.bottom() >= stage.stageHeight())
                return child.get();
        }
        if (auto* box = child->asContainer())
            if (auto* found = layerAbove(*box, target, stage, passed)) return found;
    }
    return nullptr;
}

// Each later match replaces the earlier one, so the last in child order wins. Hidden objects are
// skipped with everything inside them, but transparent ones are not.
void findLast(DisplayObjectContainer& c, const std::string& suffix, DisplayObjectPtr& best) {
    for (const auto& child : c.children()) {
        if (!child->visible()) continue;
        if (endsWithPath(pathOf(*child), suffix)) best = child;
        if (auto* box = child->asContainer()) findLast(*box, suffix, best);
    }
}

// Writes one line per object, two spaces deeper per level, and adds details only where they tell
// something: frames for clips with more than one, alpha when it is not 1. A line may read: popup
// <box> frame 2/5 @10,20 hidden.
void dumpTree(const DisplayObject& o, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (o.name().empty() ? "(unnamed)" : o.name());
    if (!o.symbolName().empty()) out << " <" << o.symbolName() << ">";
    if (auto* mc = const_cast<DisplayObject&>(o).asMovieClip(); mc && mc->totalFrames() > 1)
        out << " frame " << mc->currentFrame() << "/" << mc->totalFrames();
    out << " @" << o.x() << "," << o.y();
    if (!o.visible()) out << " hidden";
    if (o.alpha() != 1) out << " alpha " << o.alpha();
    if (auto* tf = const_cast<DisplayObject&>(o).asTextField()) out << " \"" << tf->displayedText() << "\"";
    out << "\n";
    if (auto* c = const_cast<DisplayObject&>(o).asContainer())
        for (const auto& child : c->children()) dumpTree(*child, depth + 1, out);
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
    RuntimeServices s;
    if (options.transport) {
        s.http = std::move(options.transport);
    } else {
        auto fake = std::make_unique<FakeTransport>();
        // The pointer is taken before the move, which empties the unique_ptr. It stays null when a
        // real service was given; net(), files() and credentials() test for that.
        fake_ = fake.get();
        s.http = std::move(fake);
    }
    if (options.files) {
        s.files = std::move(options.files);
    } else {
        auto mem = std::make_unique<MemoryFileSystem>();
        memFiles_ = mem.get();
        s.files = std::move(mem);
    }
    if (options.credentials) {
        s.credentials = std::move(options.credentials);
    } else {
        auto mem = std::make_unique<MemoryCredentialStore>();
        memCredentials_ = mem.get();
        s.credentials = std::move(mem);
    }
    // Sound and browser are recorded even when the other services are real.
    auto sound = std::make_unique<RecordingSoundBackend>();
    sounds_ = sound.get();
    s.sound = std::move(sound);
    auto browser = std::make_unique<RecordingBrowser>();
    browser_ = browser.get();
    s.browser = std::move(browser);
    s.assets = std::make_unique<AssetLibrary>(options.assetDir);
    s.assets->setStrict(options.strictAssets);
    s.random = std::make_unique<Random>(options.seed);
    runtime_ = std::make_unique<Runtime>(std::move(s), clockStart_, options.wallEpochMs);
    // The sink holds `this`, so the harness has to stay at one address; with its unique_ptr member
    // and its own destructor it can be neither copied nor moved.
    runtime_->setTraceSink([this](const std::string& line) { traces_.push_back(line); });
    // An unknown frame label is a fault of the code: loud in tests, ignored in the app.
    MovieClip::setStrictLabels(options.strictAssets);
}

// The setting belongs to the class, not to this harness, so it would otherwise outlast it.
Harness::~Harness() { MovieClip::setStrictLabels(false); }

Stage& Harness::stage() { return runtime_->stage(); }

FakeTransport& Harness::net() {
    if (!fake_) throw std::logic_error("this harness uses a real transport");
    return *fake_;
}
MemoryFileSystem& Harness::files() {
    if (!memFiles_) throw std::logic_error("this harness uses real files");
    return *memFiles_;
}
MemoryCredentialStore& Harness::credentials() {
    if (!memCredentials_) throw std::logic_error("this harness uses a real credential store");
    return *memCredentials_;
}
RecordingSoundBackend& Harness::sounds() { return *sounds_; }
RecordingBrowser& Harness::browser() { return *browser_; }

bool Harness::traced(const std::string& needle) const {
    for (const auto& t : traces_)
        if (t.find(needle) != std::string::npos) return true;
    return false;
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        ++frame_;
        // The time comes from the frame count, so frames stay on their grid even after advance()
        // has stopped between two of them.
        runtime_->tick(clockStart_ + frameTime(frame_));
    }
}

// Moves the clock to exactly `ms` later, stopping at timers and frames in order. From 0 with ms =
// 50 and a timer due at 20: pump at 20, frame at 33, then pump at 50, since the next frame at 66
// is too late.
void Harness::advance(std::int64_t ms) {
    const std::int64_t end = runtime_->now() + ms;
    while (true) {
        const std::int64_t nextFrame = clockStart_ + frameTime(frame_ + 1);
        const std::int64_t due = runtime_->nextTimerDue();
        // A timer due exactly on a frame is left to that frame's tick. The last test demands
        // progress: pumping again at the current time would not move the clock, and the loop might
        // never end.
        if (due >= 0 && due < nextFrame && due <= end && due > runtime_->now()) {
            runtime_->pump(due);
            continue;
        }
        if (nextFrame > end) break;
        frames(1);
    }
    if (runtime_->now() < end) runtime_->pump(end);
}

bool Harness::idle(std::int64_t maxRealMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
    // A few frames first, so that requests started by timers or by the last input are out.
    frames(2);
    auto last = std::chrono::steady_clock::now();
    // Posted tasks count too, so the wait does not end while work is still queued for the runtime.
    // The limit is real time, also with the fake transport.
    while (runtime_->http().inFlight() > 0 || runtime_->hasPostedTasks()) {
        if (std::chrono::steady_clock::now() > until) {
            error_ = "still waiting for the network after " + std::to_string(maxRealMs) + " ms";
            return false;
        }
        // With the fake transport there is nothing real to wait for, so virtual frames run on
        // without sleeping.
        if (fake_) {
            frames(1);
            continue;
        }
        // On a real transport the app's clock follows the real one, so its timeouts mean what
        // they say (a frame per wait ran it about six times too fast).
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        // Adds only the whole milliseconds used, not the time up to `now`, so fractions carry
        // over: after 5.7 ms the app advances 5 and the other 0.7 counts next time.
        last += std::chrono::milliseconds(ms);
        if (ms > 0)
            advance(ms);
        else
            runtime_->pump(runtime_->now());
    }
    // Gives the app two frames to act on the last results before the caller looks.
    frames(2);
    return true;
}

DisplayObjectPtr Harness::find(const std::string& path) const {
    // An empty path would match unnamed objects in findLast(), since an unnamed child of the stage
    // has an empty path itself.
    if (path.empty()) return nullptr;
    if (auto exact = runtime_->stage().find(path)) return exact;
    DisplayObjectPtr best;
    findLast(runtime_->stage(), path, best);
    return best;
}

bool Harness::visibleOnScreen(const std::string& path) const {
    auto o = find(path);
    return o && shownOnScreen(*o);
}

// The returned pointer shares ownership, so the object outlives a press that removes it from the
// stage.
DisplayObjectPtr Harness::shown(const std::string& path) {
    auto o = find(path);
    if (!o) {
        error_ = "no object at " + path;
        return nullptr;
    }
    if (!shownOnScreen(*o)) {
        error_ = path + " is not shown";
        return nullptr;
    }
    return o;
}

// Checks in turn that the object is shown, is on the stage and is not covered; the first failure
// sets the reason. Only a single object that covers the whole stage counts as cover, so two halves
// side by side do not.
bool Harness::inSight(const std::string& path) {
    auto o = shown(path);
    if (!o) return false;
    const Rect b = o->getBounds(nullptr);
    // An object with empty bounds passes here, although tap() refuses it.
    if (!b.empty() && onStage(b, stage()).empty()) {
        error_ = offStage(path, b);
        return false;
    }
    bool passed = false;
    if (const DisplayObject* layer = layerAbove(stage(), *o, stage(), passed)) {
        error_ = path + " is under " + (layer->name().empty() ? std::string("an unnamed layer") : layer->name()) +
            ", which covers the stage";
        return false;
    }
    return true;
}

bool Harness::tap(const std::string& path) {
    auto o = shown(path);
    if (!o) return false;
    const Rect whole = o->getBounds(nullptr);
    if (whole.empty()) {
        error_ = path + " has nothing to press";
        return false;
    }
    // A child's finger reaches only what is on the stage: the part of the object there.
    const Rect b = onStage(whole, stage());
    if (b.empty()) {
        error_ = offStage(path, whole) + ": no tap reaches it";
        return false;
    }
    // The middle of the visible part, not of the whole: an object from x = -40 with width 100
    // shows 0 to 60 and is pressed at 30.
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    DisplayObject* under = stage().objectUnder(x, y);
    // The press counts as reaching the object when the stage finds the object itself, something
    // inside it or a container around it. This is settled before the press, which may change the
    // tree.
    const bool reaches = under == o.get() || (o->asContainer() && o->asContainer()->contains(under)) ||
        (under->asContainer() && under->asContainer()->contains(o.get()));
    // The press may end the object under it: name it first.
    const std::string coveredBy = under->name().empty() ? "an unnamed object" : under->name();
    // The press is sent even when something covers the object, as a real finger would do, so a
    // false result can still have had an effect on the cover.
    pressAt(x, y);
    releaseAt(x, y);
    if (!reaches) {
        error_ = path + " is covered by " + coveredBy;
        return false;
    }
    return true;
}

// Pointer events do not move the clock; call frames() or advance() to let time pass between them.
void Harness::pressAt(double x, double y) {
    stage().pointerDown(x, y);
    runtime_->drainReleases();
}
void Harness::moveTo(double x, double y) {
    stage().pointerMove(x, y);
    runtime_->drainReleases();
}
void Harness::releaseAt(double x, double y) {
    stage().pointerUp(x, y);
    runtime_->drainReleases();
}

void Harness::swipe(double x0, double y0, double x1, double y1, std::int64_t ms, int steps) {
    pressAt(x0, y0);
    // At least one step, since the step count divides below.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Whole milliseconds: 100 ms in 6 steps gives 16 each, 96 in all. No time passes between
        // the last move and the release.
        advance(ms / steps);
        moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    releaseAt(x1, y1);
}

bool Harness::type(const std::string& path, const std::string& utf8) {
    // Null also when the object exists but is not a text field. Unlike tap(), typing does not
    // check that the field is shown.
    auto field = find<TextField>(path);
    if (!field) {
        error_ = "no text field at " + path;
        return false;
    }
    stage().setFocus(field);
    // One text event per code point, with releases drained after each, so the app can react
    // between characters.
    for (char32_t c : utf8::decode(utf8)) {
        stage().textInput(utf8::encode(c));
        runtime_->drainReleases();
    }
    return true;
}

void Harness::compose(const std::string& utf8) { stage().textEditing(utf8); }

bool Harness::back() { return key(keys::BACK); }

bool Harness::key(std::uint32_t keyCode) {
    // Only the key-down decides the result; the key-up follows whether or not the press was
    // consumed.
    const bool used = stage().keyDown(keyCode);
    runtime_->drainReleases();
    stage().keyUp(keyCode);
    return used;
}

std::optional<std::string> Harness::text(const std::string& path) const {
    // Reads hidden fields too, so pair it with visibleOnScreen() or inSight() when it matters that
    // the text can be seen.
    auto field = find<TextField>(path);
    if (!field) return std::nullopt;
    return field->displayedText();
}

std::string Harness::dump() const {
    std::ostringstream out;
    dumpTree(runtime_->stage(), 0, out);
    return out.str();
}

bool Harness::screenshot(const std::string& pngPath) { return writeScreenshot(stage(), pngPath); }

void Harness::deactivate() {
    runtime_->app().deactivate();
    runtime_->drainReleases();
}
void Harness::activate() {
    runtime_->app().activate();
    runtime_->drainReleases();
}

}  // namespace platform
