/*
 * Keeps a page's running work in member lists so that one pass can undo it. Starters make an
 * object, attach callbacks through listen() and store a handle: strong for boxes, timers, tweens,
 * channels and requests, weak for clips, buttons and listener targets. Callbacks that come back
 * later test ended_ first, so a late event does nothing. Finished objects leave their list when
 * their completion event arrives or when the next one of their sort is added, and drop() delays
 * the release of those that may be sending the current event.
 */
#include "PageKit.h"

#include <algorithm>

#include "AlertPopup.h"
#include "AlertPopupEvent.h"
#include "ButtonFace.h"
#include "Tamsel.h"
#include "com/tavrin/SendPostEvent.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;
using platform::Event;
namespace ev = platform::events;

PageKit::PageKit(Tamsel& tamsel) : tamsel_(tamsel) {}

PageKit::~PageKit() { end(); }

// The flag goes up before anything is stopped, so an event sent by one of the stops below finds
// ended_ true and runs no page code. Targets are weakly held, so one that is already gone is
// passed over.
void PageKit::end() {
    if (ended_) return;
    ended_ = true;
    for (auto& t : timers_) t->stop();
    for (auto& t : timers_) drop(std::move(t));
    timers_.clear();
    for (auto& t : tweens_) t->stop();
    for (auto& t : tweens_) drop(std::move(t));
    tweens_.clear();
    for (auto& ch : channels_) ch->stop();
    channels_.clear();
    cancelRequests();
    for (auto& l : listening_)
        if (auto target = l.target.lock()) target->removeEventListener(l.type, l.key);
    listening_.clear();
    for (auto& b : buttons_)
        if (auto button = b.lock()) ButtonFace::disarm(*button);
    buttons_.clear();
    closeBoxes();
    // A clip may have left its parent earlier, or never had one, so both the clip and its parent
    // are checked.
    for (auto& c : clips_)
        if (auto clip = c.lock(); clip && clip->parent()) clip->parent()->removeChild(clip.get());
    clips_.clear();
}

// Taking shared_ptr<void> lets one function accept timers, tweens, boxes and posts alike.
void PageKit::drop(std::shared_ptr<void> obj) { platform::releaseLater(obj); }

void PageKit::go(std::uint32_t page) {
    if (ended_) return;
    tamsel_.go(page);
}

// ---- Clips ----

std::shared_ptr<platform::MovieClip> PageKit::addClip(const std::string& symbol, const std::string& name,
                                                      platform::DisplayObjectContainer* parent) {
    // After end() the caller still gets a usable clip, but it is attached to nothing. The same
    // happens when no parent is given and the page layer is null.
    auto clip = platform::Runtime::current().assets().makeClip(symbol);
    clip->setName(name);
    if (!parent) parent = tamsel_.main_mc.get();
    if (parent && !ended_) parent->addChild(clip);
    own(clip);
    return clip;
}

void PageKit::own(const std::shared_ptr<platform::DisplayObject>& obj) {
    // The weak pointer means the kit does not keep the object alive: its parent or the page has
    // to.
    if (obj) clips_.push_back(obj);
}

// ---- Listeners ----

platform::ListenerKey PageKit::nextKey() { return platform::ListenerKey::of(this, ++keys_); }

void PageKit::listen(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type,
                     std::function<void(Event&)> handler) {
    if (!target || ended_) return;
    // The key joins the kit's address with a counter, so two function handlers on one target get
    // different keys (1, then 2) and both stay. The key is not returned, so unlisten() cannot take
    // such a handler off; end() can.
    const auto key = nextKey();
    target->addEventListener(type, key, std::move(handler));
    remember(target, type, key);
}

void PageKit::remember(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type,
                       platform::ListenerKey key) {
    // Listenings of targets that are gone (finished requests, timers) are forgotten.
    std::erase_if(listening_, [](const Listening& l) { return l.target.expired(); });
    // A member handler gives the same key each time, so switching a control on twice would
    // otherwise record it twice.
    for (const auto& l : listening_)
        if (l.key == key && l.type == type && l.target.lock() == target) return;
    listening_.push_back({target, type, std::move(key)});
}

void PageKit::forget(platform::EventDispatcher& target, const std::string& type, const platform::ListenerKey& key) {
    target.removeEventListener(type, key);
    std::erase_if(listening_, [&](const Listening& l) {
        return l.key == key && l.type == type && l.target.lock().get() == &target;
    });
}

// The face is armed on each call, but the button is recorded once.
void PageKit::arm(const std::shared_ptr<platform::MovieClip>& b) {
    ButtonFace::arm(*b);
    for (const auto& w : buttons_)
        if (w.lock() == b) return;
    buttons_.push_back(b);
}

void PageKit::disarm(const std::shared_ptr<platform::MovieClip>& b) {
    ButtonFace::disarm(*b);
    std::erase_if(buttons_, [&](const std::weak_ptr<platform::MovieClip>& w) { return w.expired() || w.lock() == b; });
}

// ---- Boxes ----

void PageKit::setBoxParent(const std::shared_ptr<platform::DisplayObjectContainer>& parent, std::int32_t dx,
                           std::int32_t dy) {
    boxParent_ = parent;
    // A weak pointer cannot tell "never set" from "set and since gone", so this flag remembers it.
    hasBoxParent_ = parent != nullptr;
    boxDx_ = dx;
    boxDy_ = dy;
}

std::shared_ptr<AlertPopup> PageKit::makeBox(const std::string& text, std::uint32_t kind) {
    if (ended_) return nullptr;
    std::shared_ptr<platform::DisplayObjectContainer> parent =
        hasBoxParent_ ? boxParent_.lock() : std::shared_ptr<platform::DisplayObjectContainer>(tamsel_.main_mc);
    // If the parent that was set is gone, no box appears; it does not fall back to the page layer.
    // Callers must expect null.
    if (!parent) return nullptr;
    auto box = AlertPopup::makeText(*parent, text, kind);
    // After setBoxParent(page, 0, -83) only moveY(-83) runs.
    if (boxDx_) box->moveX(boxDx_);
    if (boxDy_) box->moveY(boxDy_);
    // Boxes that closed themselves are forgotten as new ones come.
    std::erase_if(boxes_, [](const std::shared_ptr<AlertPopup>& b) { return !b->isOpen(); });
    boxes_.push_back(box);
    return box;
}

std::shared_ptr<AlertPopup> PageKit::showBox(const std::string& text, std::uint32_t kind) {
    return makeBox(text, kind);
}

std::shared_ptr<AlertPopup> PageKit::box(const std::string& text) { return makeBox(text, 1); }

// The handler is stored in the box itself, so it holds the box weakly; a strong pointer would make
// the box keep itself alive.
void PageKit::answerBox(const std::shared_ptr<AlertPopup>& box, const char* type, std::function<void()> fn) {
    std::weak_ptr<AlertPopup> weak = box;
    listen(box, type, [this, weak, fn = std::move(fn)](Event&) {
        if (ended_) return;
        if (auto b = weak.lock()) {
            // Both answers of a yes/no box come off at the first one, so the other cannot follow.
            b->removeAllEventListeners();
            b->end();
        }
        // Runs last, because it may change page and so end this kit.
        if (fn) fn();
    });
}

std::shared_ptr<AlertPopup> PageKit::okBox(const std::string& text, std::function<void()> onOk) {
    auto b = makeBox(text, 2);
    // With no box there is nothing to answer, so `onOk` never runs.
    if (b) answerBox(b, AlertPopupEvent::BTN_OK, std::move(onOk));
    return b;
}

std::shared_ptr<AlertPopup> PageKit::askBox(const std::string& text, std::function<void()> onYes,
                                            std::function<void()> onNo) {
    auto b = makeBox(text, 3);
    if (!b) return b;
    answerBox(b, AlertPopupEvent::BTN_YES, std::move(onYes));
    answerBox(b, AlertPopupEvent::BTN_NO, std::move(onNo));
    return b;
}

bool PageKit::boxOpen() const {
    // Kind-1 boxes close themselves and wait for no answer, so they don't count.
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [](const std::shared_ptr<AlertPopup>& b) { return b->isOpen() && b->kind() != 1; });
}

void PageKit::closeBoxes() {
    // The list is emptied before the boxes end, so code reached from a box's end() cannot meet a
    // half-closed list. No answer function runs for boxes closed here.
    auto boxes = std::move(boxes_);
    boxes_.clear();
    for (auto& b : boxes) {
        b->removeAllEventListeners();
        b->end();
        drop(std::move(b));
    }
}

// ---- Timers ----

std::shared_ptr<platform::Timer> PageKit::startTimer(double ms, int repeat, std::function<void()> onTick,
                                                     std::function<void()> onComplete) {
    if (ended_) return nullptr;
    auto t = std::make_shared<platform::Timer>(ms, repeat);
    if (onTick)
        listen(t, ev::TIMER, [this, onTick = std::move(onTick)](Event&) {
            if (!ended_) onTick();
        });
    std::weak_ptr<platform::Timer> weak = t;
    // Listened to even without `onComplete`, since this is what takes a finished timer out of
    // timers_. A timer with repeat 0 never completes and stays until cancel() or end().
    listen(t, ev::TIMER_COMPLETE, [this, weak, onComplete = std::move(onComplete)](Event&) {
        if (ended_) return;
        // A finished timer is forgotten, after the event that finished it.
        if (auto done = weak.lock()) {
            std::erase(timers_, done);
            drop(done);
        }
        // The timer is already out of the list here, so the callback may start another or end the
        // kit.
        if (onComplete) onComplete();
    });
    timers_.push_back(t);
    t->start();
    return t;
}

std::shared_ptr<platform::Timer> PageKit::after(double ms, std::function<void()> fn) {
    // One repeat with no tick handler: after(500, fn) ticks once at 500 ms, completes, and `fn`
    // runs on the completion.
    return startTimer(ms, 1, {}, std::move(fn));
}

std::shared_ptr<platform::Timer> PageKit::every(double ms, int repeat, std::function<void()> onTick,
                                                std::function<void()> onComplete) {
    return startTimer(ms, repeat, std::move(onTick), std::move(onComplete));
}

void PageKit::cancel(std::shared_ptr<platform::Timer>& timer) {
    if (!timer) return;
    timer->stop();
    std::erase(timers_, timer);
    // Dropped late because a timer may be cancelled from its own tick. The caller's pointer ends
    // up null, so a second cancel() returns at once.
    drop(std::move(timer));
    timer.reset();
}

// ---- Tweens ----

std::shared_ptr<platform::Tween> PageKit::tween(const std::shared_ptr<platform::DisplayObject>& obj,
                                                const std::string& prop, double (*ease)(double, double, double, double),
                                                double begin, double finish, double duration, bool useSeconds,
                                                std::function<void()> onFinish) {
    // Without an object no tween is made and `onFinish` never runs, so nothing essential should
    // hang on it alone.
    if (!obj || ended_) return nullptr;
    // Tweens that landed or were stopped, and that nobody else holds, are forgotten as new
    // ones come (one the page holds may be resumed).
    std::erase_if(tweens_,
                  [](const std::shared_ptr<platform::Tween>& t) { return !t->isPlaying() && t.use_count() == 1; });
    auto t = std::make_shared<platform::Tween>(obj, prop, ease, begin, finish, duration, useSeconds);
    tweens_.push_back(t);
    if (onFinish)
        listen(t, ev::MOTION_FINISH, [this, onFinish = std::move(onFinish)](Event&) {
            if (!ended_) onFinish();
        });
    return t;
}

// ---- Sounds ----

std::shared_ptr<platform::SoundChannel> PageKit::play(const std::shared_ptr<platform::Sound>& sound, double startMs,
                                                      int loops, double volume, std::function<void()> onComplete) {
    if (!sound || ended_) return nullptr;
    auto ch = sound->play(startMs, loops, volume);
    // No channel means no completion event: `onComplete` is not called.
    if (!ch) return ch;
    // Channels that finished are forgotten as new ones come.
    std::erase_if(channels_, [](const std::shared_ptr<platform::SoundChannel>& c) { return !c->playing(); });
    channels_.push_back(ch);
    if (onComplete)
        listen(ch, ev::SOUND_COMPLETE, [this, onComplete = std::move(onComplete)](Event&) {
            if (!ended_) onComplete();
        });
    return ch;
}

// ---- Requests ----

void PageKit::request(SendPost::Fields fields, const std::string& url, Reply onReply, Failure failure) {
    // The overlay is looked at during this call, so a page that wants it back on a resend must
    // call showLoading() before request(). After end() neither `onReply` nor the failure runs.
    if (ended_) return;
    Request r;
    r.id = ++requestIds_;
    r.post = std::make_shared<SendPost>(std::move(fields), url);
    r.onReply = std::move(onReply);
    r.failure = std::move(failure);
    // A resend after a failure puts the overlay back if the page had put it up.
    r.underOverlay = tamsel_.loading_mc != nullptr;
    send(std::move(r));
}

void PageKit::send(Request r) {
    const std::uint64_t id = r.id;
    // Copied first, because `r` is moved into the list before the post is sent. The handlers carry
    // the id, not a pointer, since the vector may move its elements.
    auto post = r.post;
    listen(post, SendPostEvent::SAVE_END, [this, id](Event&) { onRequestEnd(id); });
    listen(post, SendPostEvent::SAVE_ERROR, [this, id](Event&) { onRequestError(id); });
    requests_.push_back(std::move(r));
    post->sendPost();
}

std::vector<PageKit::Request>::iterator PageKit::findRequest(std::uint64_t id) {
    return std::find_if(requests_.begin(), requests_.end(), [id](const Request& r) { return r.id == id; });
}

void PageKit::onRequestEnd(std::uint64_t id) {
    auto it = findRequest(id);
    // A cancelled request is no longer in the list, so its late event stops here.
    if (ended_ || it == requests_.end()) return;
    Request r = std::move(*it);
    // Leaves the list before the reply is handled, so requestOut() is already false for it and
    // `onReply` may send the next request or change page.
    requests_.erase(it);
    const platform::XmlNode root = r.post->getXML();
    r.post->end();
    drop(std::move(r.post));
    if (r.onReply) r.onReply(root);
}

void PageKit::onRequestError(std::uint64_t id) {
    auto it = findRequest(id);
    if (ended_ || it == requests_.end()) return;
    Request r = std::move(*it);
    requests_.erase(it);
    // The same request (its fields and its request id, so the service acts on it once),
    // for the user to send again.
    auto repeated = r.failure.offerResend ? r.post->repeat() : nullptr;
    r.post->end();
    drop(std::move(r.post));
    tamsel_.closeLoading();
    Failure& f = r.failure;
    if (!f.text.empty()) {
        if (repeated) {
            // Shared because a std::function must be copyable, and the request has to wait for the
            // OK. `r` is moved from here on, so the text and `then` are read through `again`.
            auto again = std::make_shared<Request>(std::move(r));
            again->post = std::move(repeated);
            okBox(again->failure.text, [this, again] {
                Request next = std::move(*again);
                // The resend gets a new kit id but keeps its reply and failure, so failing again
                // offers the same box again.
                next.id = ++requestIds_;
                if (next.underOverlay) tamsel_.showLoading();
                send(std::move(next));
            });
            if (auto then = again->failure.then) then();
            return;
        }
        box(f.text);
    }
    if (f.then) f.then();
}

void PageKit::cancelRequests() {
    // Taken out of the list first, so an event sent while a post ends finds no request. The
    // loading overlay is not closed here; that stays with the page.
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& r : requests) {
        r.post->end();
        drop(std::move(r.post));
    }
}
