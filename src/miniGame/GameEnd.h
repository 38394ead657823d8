#pragma once
// The end of a typing game run (the valley and the beanstalk share it): posts the result with
// its key, and applies the reply: the coins and cookie points won, the unit's progress (a clear
// counts one more play, a game over only marks the calendar), the leading genie's experience
// and level (before and after, for the result page). "game_endPage" follows on this object.
//
// A refusal shows the server's message in a toast. A transport failure, or a reply without
// its numbers or with a date that is no date, shows a box whose OK posts the same request
// again (the service answers a resend of an ended run with its first reply and credits once).
// Without a leading genie nothing is sent and a toast says so. Each failure sends
// "save_error" on this object, so the caller takes its overlay away.
#include <cstdint>
#include <memory>
#include <string>

#include "com/tavrin/SendPost.h"
#include "miniGame/ExchangeRun.h"
#include "platform/EventDispatcher.h"

namespace platform {
class Event;
}
class AlertPopup;

namespace miniGame {

// Which of the player's progress records a game's ends go to.
enum class GameRecordKind { Valley, Bean };

struct EndRules {
    const char* path = "";
    GameRecordKind record = GameRecordKind::Valley;
    // The end key: a digest of unit, point and stars.
    std::string (*key)(std::int32_t unit, std::int32_t point, std::uint32_t stars) = nullptr;
};

class GameEnd : public platform::EventDispatcher {
public:
    static constexpr const char* TRANSPORT_ERROR = "통신 오류입니다. 다시 시도해 주세요.";

    GameEnd(ExchangeRun run, EndRules rules);
    ~GameEnd() override;

    void loadData();
    void end();

    com::tavrin::SendPost::Fields requestFields() const;

    std::uint32_t bestScore = 0;
    std::uint32_t studyMin = 0;
    std::uint32_t rubySeq = 0;
    std::uint32_t endDate = 0;

    // A sending of the request is out.
    bool pending() const { return sendPost_ != nullptr; }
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
    void storeProgress();
    void raiseLeader();

    ExchangeRun run_;
    EndRules rules_;
    com::tavrin::SendPost::Fields fields_;
    std::shared_ptr<com::tavrin::SendPost> sendPost_;
    std::shared_ptr<AlertPopup> retryBox_;
    bool ended_ = false;
};

}  // namespace miniGame
