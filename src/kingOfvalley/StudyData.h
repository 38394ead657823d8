#pragma once
// The start of a valley run: posts the member, level, unit, picks and companion, checks the
// whole reply before it spends anything, then takes the charged coins, the favourite snack and
// the owned picks, keeps the items in effect and the reward lists on the root, fills the word
// sounds and stops the main music. "game_start" follows on this object.
//
// Every way it can go wrong (no leading genie, a refusal, a transport failure, a reply for
// another member or one that the battle cannot play) shows its toast in the run's container and
// sends "save_error" on this object, so the page takes its overlay away; nothing is spent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/tavrin/SendPost.h"
#include "platform/EventDispatcher.h"

namespace platform {
class Sound;
class Event;
}  // namespace platform
class LoadSaveFile;

namespace kingOfvalley {

class Valley;

class StudyData : public platform::EventDispatcher {
public:
    static constexpr const char* TRANSPORT_ERROR = "통신 오류입니다. 다시 시도해 주세요.";
    static constexpr const char* FAULTY_REPLY = "통신 결과에 오류가 있습니다. 다시  시도해 주세요.";

    explicit StudyData(Valley& valley);
    ~StudyData() override;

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

    Valley& valley;
    std::shared_ptr<com::tavrin::SendPost> sendPost_;
    std::shared_ptr<LoadSaveFile> loader_;
    bool ended_ = false;
};

}  // namespace kingOfvalley
