#pragma once
// The back key's confirmation popup "1000": the quit question on the top-level pages, the
// "back to the home page" question during a run.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

class Tamsel;
class Popup;
class Genie;

class PopupEnd : public platform::EventDispatcher {
public:
    static constexpr const char* popupID = "1000";
    // Where the leading genie stands in the question's content clip (the middle of its feet).
    static constexpr double GENIE_FEET_X = 502, GENIE_FEET_Y = 1146;

    explicit PopupEnd(Tamsel& tamsel);
    ~PopupEnd() override;
    // Closes the popup if it is open; otherwise does nothing.
    void end();

    bool isEnd() const { return isEnd_; }
    bool isOpen() const { return popup_ != nullptr; }
    std::int32_t popup_seq() const { return popup_seq_; }

private:
    void onYes(platform::Event& e);
    void onNo(platform::Event& e);
    void close();
    void disarm();

    Tamsel& tamsel_;
    std::int32_t popup_seq_ = -1;
    std::shared_ptr<Popup> popup_;
    bool isEnd_ = true;
    std::shared_ptr<Genie> genie_;
    std::shared_ptr<platform::MovieClip> genie_mc_;
};
