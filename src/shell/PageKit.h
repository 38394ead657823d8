#pragma once
// The page kit: what a page starts, held in one place and ended in one call.
//
// A page holds one PageKit (a member, made with the document object) and starts its boxes,
// timers, sounds, requests and listeners through it; the page's end() calls kit.end().
//
//   class Shop : public Page {
//       PageKit kit_;
//       ...
//   };
//   Shop::Shop(Tamsel& t) : kit_(t) {
//       page_mc_ = kit_.addClip("$m_shopPage", "shop_page");
//       kit_.setBoxParent(page_mc_, 0, -83);
//       kit_.button(hub::clipAt(page_mc_, "btn_buy"), this, &Shop::onBuy);
//   }
//   void Shop::onBuy(Event&) {
//       if (kit_.requestOut()) return;
//       kit_.tamsel().showLoading();
//       kit_.request({{"uIdx", ...}}, Tamsel::SHOP_URL,
//                    [this](const platform::XmlNode& root) { ... kit_.go(Tamsel::MAIN_PAGE); },
//                    PageKit::Failure::box(PageKit::TRANSPORT_TEXT_SPACED));
//   }
//   void Shop::end() { kit_.end(); }
//
// What it owns: the clips given to addClip()/own(); the boxes of box(), okBox() and askBox();
// the timers of after() and every(); the tweens of tween(); the channels of play(); the
// requests of request(); the listeners of listen() and button(). Nothing else: the page's models and the
// document's layers, overlays and music stay the page's and the document's.
//
// The order of end(): no callback of the kit runs from its first line on; then the timers
// and tweens stop, the sound channels stop (no completion follows), the requests are cancelled, the
// listeners come off their targets and the buttons are disarmed, the boxes close, and the
// owned clips come off their parents, last. end() runs once; later calls, and the
// destructor, do nothing more. Objects that may be sending the event being handled are
// dropped only when it has unwound (the runtime's deferred release).
//
// A request that failed (SendPost reports "save_error" once the resends it allows are spent;
// it alone decides them): the loading overlay closes, then the Failure says what the page
// shows: a kind-1 box with its text, or, for a request the user may send again (the end of
// a run), a kind-2 box with the text whose OK sends the same request once more
// (SendPost::repeat(): the same fields and request id, so the service acts on it once);
// then its `then` runs. A reply that is not XML is a failure too.
//
// What it never does: it never changes page by itself (go() is asked for), never calls the
// page after end(), never resends a request without the user's OK, never touches a box,
// timer, request or clip it was not given, and never runs a callback inside the call that
// started it (replies, ticks and completions come from the runtime's tick).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "com/tavrin/SendPost.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/Lifetime.h"
#include "platform/MovieClip.h"
#include "platform/Xml.h"

namespace platform {
class Timer;
class Tween;
class Sound;
class SoundChannel;
}  // namespace platform
class AlertPopup;
class Tamsel;

class PageKit : public platform::Lifetime {
public:
    // The transport texts the pages show (each page quotes the one it uses).
    static constexpr const char* TRANSPORT_TEXT = "통신 오류입니다. 다시 시도해 주세요.";
    static constexpr const char* TRANSPORT_TEXT_SPACED = "통신 오류 입니다. 다시 시도해 주세요.";
    static constexpr const char* FAULTY_REPLY_TEXT = "통신 결과에 오류가 있습니다. 다시  시도해 주세요.";

    // What a page shows when a request failed.
    struct Failure {
        std::string text;  // the box's text; empty: no box
        bool offerResend = false;  // kind 2 whose OK sends the request again, else kind 1
        std::function<void()> then;  // runs after the box is shown (buttons on, a toast)

        static Failure box(std::string text, std::function<void()> then = {}) {
            return Failure{std::move(text), false, std::move(then)};
        }
        static Failure resendOnOk(std::string text, std::function<void()> then = {}) {
            return Failure{std::move(text), true, std::move(then)};
        }
        static Failure call(std::function<void()> then) { return Failure{{}, false, std::move(then)}; }
    };
    using Reply = std::function<void(const platform::XmlNode& root)>;

    explicit PageKit(Tamsel& tamsel);
    ~PageKit();
    PageKit(const PageKit&) = delete;
    PageKit& operator=(const PageKit&) = delete;

    Tamsel& tamsel() const { return tamsel_; }
    bool ended() const { return ended_; }
    // Ends everything the kit holds, in the order above.
    void end();

    // ---- Navigation ----
    // Asks the page machine for `page` (Tamsel::go); the page has been ended on return.
    void go(std::uint32_t page);

    // ---- Clips ----
    // The art `symbol`, named `name`, on `parent` (the page layer when null); off in end().
    std::shared_ptr<platform::MovieClip> addClip(const std::string& symbol, const std::string& name,
                                                 platform::DisplayObjectContainer* parent = nullptr);
    // An object the page put somewhere itself: taken off its parent in end().
    void own(const std::shared_ptr<platform::DisplayObject>& obj);

    // ---- Listeners ----
    template <class C, class E>
    void listen(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type, C* owner,
                void (C::*m)(E&)) {
        if (!target || ended_) return;
        target->addEventListener(type, owner, m);
        remember(target, type, platform::ListenerKey::member(owner, m));
    }
    void listen(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type,
                std::function<void(platform::Event&)> handler);
    template <class C, class E>
    void unlisten(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type, C* owner,
                  void (C::*m)(E&)) {
        if (target) forget(*target, type, platform::ListenerKey::member(owner, m));
    }
    // A two-frame button: the pressed look follows the finger, `m` runs on a completed tap.
    template <class C>
    void button(const std::shared_ptr<platform::MovieClip>& b, C* owner, void (C::*m)(platform::Event&)) {
        if (!b || ended_) return;
        arm(b);
        listen(b, platform::events::CLICK, owner, m);
    }

    // Undoes button(): frame 1, no pressed look, no tap.
    template <class C>
    void unbutton(const std::shared_ptr<platform::MovieClip>& b, C* owner, void (C::*m)(platform::Event&)) {
        if (!b) return;
        unlisten(b, platform::events::CLICK, owner, m);
        disarm(b);
    }

    // Controls switched on and off together: listen()/button() when `on`, else undone.
    template <class C, class E>
    void listen(bool on, const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type, C* owner,
                void (C::*m)(E&)) {
        if (on)
            listen(target, type, owner, m);
        else
            unlisten(target, type, owner, m);
    }
    template <class C>
    void button(bool on, const std::shared_ptr<platform::MovieClip>& b, C* owner, void (C::*m)(platform::Event&)) {
        if (on)
            button(b, owner, m);
        else
            unbutton(b, owner, m);
    }

    // ---- Boxes ----
    // Where boxes go (weakly held) and by how much they move back to the stage's origin,
    // for a page clip displaced from it. Without one they go on the page layer.
    void setBoxParent(const std::shared_ptr<platform::DisplayObjectContainer>& parent, std::int32_t dx = 0,
                      std::int32_t dy = 0);
    // A kind-1 box (it closes itself).
    std::shared_ptr<AlertPopup> box(const std::string& text);
    // A kind-2 box: its OK ends it, then `onOk` runs.
    std::shared_ptr<AlertPopup> okBox(const std::string& text, std::function<void()> onOk = {});
    // A kind-3 box: yes or no ends it, then the matching function runs.
    std::shared_ptr<AlertPopup> askBox(const std::string& text, std::function<void()> onYes,
                                       std::function<void()> onNo = {});
    // A box of `kind` with no answer wired (the page listens itself, through listen()).
    std::shared_ptr<AlertPopup> showBox(const std::string& text, std::uint32_t kind);
    // An open kind-2 or kind-3 box of the kit.
    bool boxOpen() const;
    void closeBoxes();

    // ---- Timers ----
    // One call of `fn` after `ms`.
    std::shared_ptr<platform::Timer> after(double ms, std::function<void()> fn);
    // `onTick` every `ms`, `repeat` times (0: for ever), then `onComplete`.
    std::shared_ptr<platform::Timer> every(double ms, int repeat, std::function<void()> onTick,
                                           std::function<void()> onComplete = {});
    // Stops a timer of the kit and forgets it.
    void cancel(std::shared_ptr<platform::Timer>& timer);

    // ---- Tweens ----
    // A tween of a display property (see Tween), started at once and stopped in end();
    // `onFinish` when it lands.
    std::shared_ptr<platform::Tween> tween(const std::shared_ptr<platform::DisplayObject>& obj, const std::string& prop,
                                           double (*ease)(double, double, double, double), double begin, double finish,
                                           double duration, bool useSeconds = true,
                                           std::function<void()> onFinish = {});

    // ---- Sounds ----
    // Plays `sound` (see Sound::play); `onComplete` after its last time through. Stopped in end().
    std::shared_ptr<platform::SoundChannel> play(const std::shared_ptr<platform::Sound>& sound, double startMs = 0,
                                                 int loops = 0, double volume = 1.0,
                                                 std::function<void()> onComplete = {});

    // ---- Requests ----
    // One form POST; `onReply` gets the root of the reply. See the failure rule above.
    void request(com::tavrin::SendPost::Fields fields, const std::string& url, Reply onReply, Failure failure);
    bool requestOut() const { return !requests_.empty(); }
    // Cancels every request still out: nothing of them arrives any more.
    void cancelRequests();

private:
    struct Listening {
        std::weak_ptr<platform::EventDispatcher> target;
        std::string type;
        platform::ListenerKey key;
    };
    struct Request {
        std::uint64_t id = 0;
        Reply onReply;
        Failure failure;
        bool underOverlay = false;
        std::shared_ptr<com::tavrin::SendPost> post;
    };

    void remember(const std::shared_ptr<platform::EventDispatcher>& target, const std::string& type,
                  platform::ListenerKey key);
    void forget(platform::EventDispatcher& target, const std::string& type, const platform::ListenerKey& key);
    void arm(const std::shared_ptr<platform::MovieClip>& b);
    void disarm(const std::shared_ptr<platform::MovieClip>& b);
    platform::ListenerKey nextKey();
    std::shared_ptr<AlertPopup> makeBox(const std::string& text, std::uint32_t kind);
    void answerBox(const std::shared_ptr<AlertPopup>& box, const char* type, std::function<void()> fn);
    std::shared_ptr<platform::Timer> startTimer(double ms, int repeat, std::function<void()> onTick,
                                                std::function<void()> onComplete);
    void send(Request request);
    std::vector<Request>::iterator findRequest(std::uint64_t id);
    void onRequestEnd(std::uint64_t id);
    void onRequestError(std::uint64_t id);
    void drop(std::shared_ptr<void> obj);

    Tamsel& tamsel_;
    bool ended_ = false;
    std::uintptr_t keys_ = 0;
    std::uint64_t requestIds_ = 0;
    std::vector<std::weak_ptr<platform::DisplayObject>> clips_;
    std::vector<Listening> listening_;
    std::vector<std::weak_ptr<platform::MovieClip>> buttons_;
    std::weak_ptr<platform::DisplayObjectContainer> boxParent_;
    bool hasBoxParent_ = false;
    std::int32_t boxDx_ = 0, boxDy_ = 0;
    std::vector<std::shared_ptr<AlertPopup>> boxes_;
    std::vector<std::shared_ptr<platform::Timer>> timers_;
    std::vector<std::shared_ptr<platform::Tween>> tweens_;
    std::vector<std::shared_ptr<platform::SoundChannel>> channels_;
    std::vector<Request> requests_;
};
