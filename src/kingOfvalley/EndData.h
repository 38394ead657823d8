#pragma once
// The end of a valley run: posts the result with its key, and applies the reply: the coins
// and cookie points won, the unit's progress, the leading genie's experience and level (before
// and after, for the result page). "game_endPage" follows on this object.
//
// A refusal shows the server's message in a toast. A transport failure, or a reply without
// its numbers or with a date that is no date, shows a box whose OK posts the same request
// again (the service answers a resend of an ended run with its first reply and credits once).
// Both send "save_error" on this object, so the caller takes its overlay away.
#include <cstdint>
#include <memory>
#include <string>

#include "com/tavrin/SendPost.h"
#include "platform/EventDispatcher.h"

namespace platform {
class Event;
}
class AlertPopup;

namespace kingOfvalley {

class Valley;

class EndData : public platform::EventDispatcher {
public:
    static constexpr const char* TRANSPORT_ERROR = "통신 오류입니다. 다시 시도해 주세요.";

    explicit EndData(Valley& valley);
    ~EndData() override;

    void loadData();
    void end();

    com::tavrin::SendPost::Fields requestFields() const;

    std::uint32_t bestScore = 0;
    std::uint32_t studyMin = 0;
    std::uint32_t rubySeq = 0;
    std::uint32_t endDate = 0;

    // The box that offers the resend, while it is open.
    const std::shared_ptr<AlertPopup>& retryBox() const { return retryBox_; }

private:
    void post();
    void onSaveEnd(platform::Event& e);
    void onSaveError(platform::Event& e);
    void offerResend();
    void onResend(platform::Event& e);
    void closeBox();
    void dropPost();
    void failed();

    Valley& valley;
    com::tavrin::SendPost::Fields fields_;
    std::shared_ptr<com::tavrin::SendPost> sendPost_;
    std::shared_ptr<AlertPopup> retryBox_;
    bool ended_ = false;
};

}  // namespace kingOfvalley
