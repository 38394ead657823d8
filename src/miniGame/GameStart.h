#pragma once
// The start of a typing game run (the valley and the beanstalk share it): posts the member,
// level, unit and picks (and whatever field the game adds), checks the whole reply before it
// spends anything, then takes the charged coins, three of the leader's favourite snack above
// level 0 and each owned pick below 16, keeps the items in effect and the reward lists on the
// root, loads the word sounds and stops the main music. "game_start" follows on this object.
//
// Every way it can go wrong (no leading genie, a refusal, a transport failure, a reply the
// game cannot play) shows its toast in the run's container and sends "save_error" on this
// object, so the page takes its overlay away; nothing is spent. A reply for another member is
// either one of those or, where the game says so, passed over without a word or an event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/tavrin/SendPost.h"
#include "miniGame/ExchangeRun.h"
#include "miniGame/GameReplies.h"
#include "platform/EventDispatcher.h"

namespace platform {
class Sound;
class Event;
}  // namespace platform
class LoadSaveFile;

namespace miniGame {

class GameStart : public platform::EventDispatcher {
public:
    static constexpr const char* TRANSPORT_ERROR = "통신 오류입니다. 다시 시도해 주세요.";
    static constexpr const char* FAULTY_REPLY = "통신 결과에 오류가 있습니다. 다시  시도해 주세요.";
    static constexpr std::uint32_t SNACK_COST = 3;

    GameStart(ExchangeRun run, StartRules rules);
    ~GameStart() override;

    void loadData();
    void end();

    // The form of the start request, in the order it is sent.
    com::tavrin::SendPost::Fields requestFields() const;

    std::vector<std::string> word_ar, mean_ar, sndStr_ar;
    std::vector<std::shared_ptr<platform::Sound>> snd_ar;

private:
    void onSaveEnd(platform::Event& e);
    void onSaveError(platform::Event& e);
    void onSounds(platform::Event& e);
    void fail(const std::string& text);
    void dropPost();

    ExchangeRun run_;
    StartRules rules_;
    std::shared_ptr<com::tavrin::SendPost> sendPost_;
    std::shared_ptr<LoadSaveFile> loader_;
    bool ended_ = false;
};

}  // namespace miniGame
