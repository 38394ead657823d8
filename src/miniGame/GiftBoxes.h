#pragma once
// The gift boxes after a cleared run of a unit on today's list (the valley and the beanstalk
// share them): six boxes, two picks in mode 2 and one in mode 3. The k-th pick shows the k-th
// reward of the success list the start reply gave; the boxes not picked then open one after
// another with decoy coin amounts drawn when the boxes are made; a result popup lists the
// rewards and its close moves the run on. The boxes take taps only once the game says the
// end request's reply was applied (arm()).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
class Sound;
}  // namespace platform
class Tamsel;

namespace miniGame {

struct GiftGame {
    std::string boxSymbol = "$v_popup_gift_change_ani", rewardSymbol = "$v_popup_reward_ani";
    std::shared_ptr<platform::MovieClip> parent;  // the battle page's clip
    std::uint32_t mode = 2;  // 2: two picks of six, 3: one
    std::vector<std::uint32_t> successKind, successNum;
    std::function<std::int32_t(std::int32_t, std::int32_t)> randRange;
    std::function<void()> moveOn;  // the run's next page (the result page)
    // Where the three reward sounds go ("snd_reward_on", "snd_reward_alert", "snd_reward"),
    // when the game plays them itself; otherwise the boxes play them, effect sounds on.
    std::function<void(const std::string&)> playSnd;
    // Called once at the last frame of the box popup's intro (showPopup()).
    std::function<void()> introEnded;
};

class GiftBoxes : public platform::Lifetime {
public:
    static constexpr std::uint32_t BOXES = 6;
    // One comma before the last three digits, never more.
    static std::string amountText(std::uint64_t n);
    // A decoy amount for a draw r (0..799 in mode 2, 0..999 in mode 3).
    static std::uint32_t decoyAmount(std::uint32_t mode, std::int32_t r);

    GiftBoxes(Tamsel& tamsel, GiftGame game);
    ~GiftBoxes();
    GiftBoxes(const GiftBoxes&) = delete;
    GiftBoxes& operator=(const GiftBoxes&) = delete;

    void drawPopup();
    // Plays the box popup's clip from frame 1 as an intro; at its last frame `introEnded`.
    // The boxes take taps once armed, whether or not the intro has ended.
    void showPopup();
    // The end reply was applied: the boxes take taps.
    void arm();
    void end();

    const std::vector<std::uint32_t>& decoys() const { return randNum_ar; }
    std::uint32_t picks() const { return clickNum_; }
    bool armed() const { return armed_; }
    bool introRunning() const { return introWatched_; }

private:
    struct Watch {
        std::uint32_t box = 0;
        std::uint32_t pick = 0;  // 1.., or 0 for a decoy
        std::uint32_t decoy = 0;  // the decoy shown
        int last = 0;
        bool nextDone = false;
    };
    std::shared_ptr<platform::MovieClip> box(std::uint32_t i) const;
    void listenBoxes(bool on);
    void onBox(platform::Event& e);
    void onFrame(platform::Event& e);
    bool step(Watch& w);
    void openDecoy();
    void showPlate(std::uint32_t i, bool coins, std::uint64_t amount);
    void showResult();
    void onClose(platform::Event& e);
    void introTick();
    void sound(const std::shared_ptr<platform::Sound>& snd, const char* name);

    GiftGame game_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> popup_mc, reward_mc;
    std::shared_ptr<platform::Sound> snd_reward_on, snd_reward_alert, snd_reward;
    std::vector<std::uint32_t> randNum_ar;
    std::vector<bool> open_;
    std::vector<Watch> watches_;
    std::uint32_t allowed_ = 2, clickNum_ = 0, remainNum_ = 0;
    bool armed_ = false;
    bool introWatched_ = false;
};

}  // namespace miniGame
