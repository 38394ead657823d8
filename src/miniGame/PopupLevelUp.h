#pragma once
// The level-up popup of a typing game's result page: the leading genie's experience bar run
// again from the per cent before the run to the per cent after it, level by level, with the
// level number turning at each level-up, a level-up sound and a reward sound, and a close
// button live from the popup's cue 33. It reports nothing back; closing takes it away, and its
// cue and bar watches, sounds and button end with it (or with its opener's end()).
#include <cstdint>
#include <memory>
#include <string>

#include "miniGame/ExpBarRun.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
class Sound;
}  // namespace platform
class Tamsel;

namespace miniGame {

class PopupLevelUp : public platform::Lifetime {
public:
    static constexpr double X = -63, Y = -1198;
    static constexpr int CUE_STAND = 6, CUE_LEVELUP_SOUND = 16, CUE_RUN = 21, CUE_CLOSE = 33, CUE_REWARD_SOUND = 58;

    PopupLevelUp(Tamsel& tamsel, std::shared_ptr<platform::MovieClip> parent, std::uint32_t beforeLevel,
                 std::uint32_t beforePerExp, std::uint32_t nextLevel, std::uint32_t nextPerExp,
                 std::string symbol = "$v_popup_levelUp");
    ~PopupLevelUp();
    PopupLevelUp(const PopupLevelUp&) = delete;
    PopupLevelUp& operator=(const PopupLevelUp&) = delete;

    void drawPopup();
    // Takes the popup away with everything it started.
    void end();

    bool open() const { return page_mc != nullptr && !kit_.ended(); }
    std::uint32_t curShowLevel() const { return curShowLevel_; }
    bool barRunning() const { return run_ && run_->running(); }
    const std::shared_ptr<platform::MovieClip>& clip() const { return page_mc; }

private:
    std::shared_ptr<platform::MovieClip> child(const std::string& path) const;
    void onFrame(platform::Event& e);
    void onCue(int frame);
    void runBar();
    void showLevel(std::uint32_t level);
    void onClose(platform::Event& e);

    PageKit kit_;
    std::shared_ptr<platform::MovieClip> parent_;
    std::string symbol_;
    std::shared_ptr<platform::MovieClip> page_mc, bar_;
    std::shared_ptr<platform::Sound> snd_levelup, snd_reward_on;
    std::uint32_t beforePerExp_, nextLevel_, nextPerExp_;
    std::uint32_t curShowLevel_;
    int lastFrame_ = 0;
    std::unique_ptr<ExpBarRun> run_;
    bool cuesOver_ = false;
};

}  // namespace miniGame
