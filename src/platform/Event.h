/*
 * Carries one notification through an EventDispatcher: a string type, flags fixed at construction,
 * and a dispatch state that changes on the way. dispatchEvent clears the stop flags, then sets
 * target, current target and phase before it calls the listeners of each dispatcher on the path.
 * Listeners answer through the event itself: the stop flags end the walk, and the prevented flag
 * becomes the return value of dispatchEvent. Subclasses add read-only data, and a listener that
 * takes a subclass is reached through a dynamic_cast on the event.
 */
#pragma once
// Events of the display list and of services: string-typed, with target, current target and phase.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // The virtual destructor also makes the class polymorphic, which the dynamic_cast in the
    // dispatcher's typed listeners depends on.
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopped_ = true; }
    // Sets both flags, because the two loops test different ones: invokeListeners breaks on
    // stoppedNow_, and dispatchEvent leaves the path on stopped_. With stopPropagation alone the
    // remaining listeners of the current object still run.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    // On an event that is not cancelable this has no effect, so dispatchEvent still returns true.
    void preventDefault() {
        if (cancelable_) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediateStopped() const { return stoppedNow_; }

    // Set by the dispatcher only.
    void setDispatchState(EventDispatcher* target, EventDispatcher* current, EventPhase phase) {
        target_ = target;
        currentTarget_ = current;
        phase_ = phase;
    }
    // Leaves prevented_ alone, so an event sent a second time still reports an earlier
    // preventDefault.
    void resetPropagation() { stopped_ = stoppedNow_ = false; }

private:
    std::string type_;
    bool bubbles_ = false;
    bool cancelable_ = false;
    EventPhase phase_ = EventPhase::None;
    // Both pointers are non-owning. After a dispatch currentTarget_ is null again but target_
    // stays set, and the dispatcher's keep-alive has ended by then.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

// Event types used by the platform itself.
namespace events {
inline constexpr const char* ADDED = "added";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
// Adding a listener for this type also enters the dispatcher in the EnterFrameRegistry; the entry
// goes when the last such listener does.
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";
inline constexpr const char* IO_ERROR = "ioError";
inline constexpr const char* OPEN = "open";
inline constexpr const char* PROGRESS = "progress";
inline constexpr const char* HTTP_STATUS = "httpStatus";
inline constexpr const char* SOUND_COMPLETE = "soundComplete";
inline constexpr const char* TIMER = "timer";
inline constexpr const char* TIMER_COMPLETE = "timerComplete";
inline constexpr const char* MOTION_CHANGE = "motionChange";
inline constexpr const char* MOTION_FINISH = "motionFinish";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
}  // namespace events

class MouseEvent : public Event {
public:
    // Bubbles unless told otherwise and is not cancelable, so preventDefault does nothing on it.
    MouseEvent(std::string type, double stageX, double stageY, bool bubbles = true)
        : Event(std::move(type), bubbles, false), stageX_(stageX), stageY_(stageY) {}
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    // Position in the current target's coordinates (computed on read).
    double localX() const;
    double localY() const;

private:
    double stageX_, stageY_;
};

// Key codes as the pages use them.
namespace keys {
inline constexpr std::uint32_t ENTER = 13;
inline constexpr std::uint32_t ESCAPE = 27;
inline constexpr std::uint32_t BACKSPACE = 8;
inline constexpr std::uint32_t BACK = 16777238;  // the device back key
inline constexpr std::uint32_t MENU = 16777234;
}  // namespace keys

class KeyboardEvent : public Event {
public:
    // Bubbles and is cancelable, so a listener's preventDefault makes dispatchEvent return false
    // to the sender.
    KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0)
        : Event(std::move(type), true, true), keyCode_(keyCode), charCode_(charCode) {}
    std::uint32_t keyCode() const { return keyCode_; }
    std::uint32_t charCode() const { return charCode_; }

private:
    std::uint32_t keyCode_, charCode_;
};

class ProgressEvent : public Event {
public:
    // Neither bubbles nor can be prevented: besides capture listeners on ancestors, only the
    // target's own listeners get it.
    ProgressEvent(std::string type, std::uint64_t loaded, std::uint64_t total)
        : Event(std::move(type)), loaded_(loaded), total_(total) {}
    std::uint64_t bytesLoaded() const { return loaded_; }
    std::uint64_t bytesTotal() const { return total_; }

private:
    std::uint64_t loaded_, total_;
};

class ErrorEvent : public Event {
public:
    ErrorEvent(std::string type, std::string text) : Event(std::move(type)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform
