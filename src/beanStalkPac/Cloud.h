#pragma once
// One cloud of the beanstalk field: it carries a Korean meaning across the sky in four passes,
// each lower, larger and with a stronger hint (none, the first letter, the whole word), until
// it is solved, leaves after pass 4 (hurting the genie) or is swept by the page. A bomb cloud
// goes off half-way through pass 4; a lightning cloud strikes at a quarter point of pass 3 or
// 4 (the hit on frame 15 of its strike), then flies the rest of that pass in the rest of its
// time. Every pass change zeroes the game's combo.
//
// Two holds stop its motion (flight, strike, rain) where it stands: the app's pause
// (stopCloud / resumeCloud, every cloud) and a time stop (timeStop, which holds a cloud only
// while it can be solved: a solved or exploding cloud goes on). The motion runs when neither
// holds it, so a pause inside a time stop leaves the cloud still until the time stop ends.
//
// It reports itself gone with the field's removeCloud(seq, flag), as the last thing it does;
// after removeCloud() or end() nothing of it fires.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "beanStalkPac/ClipCues.h"
#include "platform/Lifetime.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MovieClip;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class BeanField;

class Cloud : public platform::Lifetime {
public:
    // The cloud clip's frames: flying, flying with the hint locked, solved rain (kinds 0, 1, 2,
    // 4) or explosion and strike (3, 5), solved rain of kinds 3 and 5.
    static constexpr int kFlyFrame = 1, kLockedFrame = 2, kRainOrBlastFrame = 3, kBlastRainFrame = 4;
    static constexpr int kStrikeHitFrame = 15, kLightningRainCue = 17;
    static constexpr double kScaleStep = 0.07;

    Cloud(BeanField& field, platform::DisplayObjectContainer& layer, std::int32_t kind, std::uint32_t skyStage,
          std::string word, std::string mean, std::int32_t seq);
    ~Cloud();
    Cloud(const Cloud&) = delete;
    Cloud& operator=(const Cloud&) = delete;

    std::int32_t getCloudStep() const { return cloudStep; }
    // Solved and scored by the page: the rain plays, then removeCloud(1).
    void correctCloud();
    void stopCloud();
    void resumeCloud();
    // A time stop begins (true) or ends (false); a live cloud shows its clock meanwhile.
    void timeStop(bool on);
    // The witch's spell on a live cloud: its locked look, and no hint from now on.
    void closeHint();
    // Takes the clip away and reports to the field: 0 gone, 1 solved, 2 swept.
    void removeCloud(std::uint32_t flag);
    // The same without a report: what the page's end() does to what is left.
    void end();
    void setSeq(std::int32_t s) { seq = s; }
    std::int32_t getSeq() const { return seq; }
    void turnOverCloud();

    const std::int32_t kind;
    const std::string word;
    const std::string mean;
    bool isHideHint = false;
    bool isAlive = true;
    bool isBombing = false;
    std::shared_ptr<platform::MovieClip> cloud_mc;

    // What tests and the page's pictures look at.
    bool isLeft() const { return isLeft_; }
    const std::array<double, 4>& passTimes() const { return speed_ar; }
    std::int32_t bombPoint() const { return bombTime; }
    bool flying() const;
    bool held() const { return paused_ || (timeStopped_ && isAlive); }
    std::string hintText() const;
    std::shared_ptr<platform::MovieClip> body() const;

private:
    void drawCloud(std::uint32_t skyStage);
    void writeMeaning();
    void showFrame(int frame);
    void moveCloud();
    void onFlightEnd(platform::Event& e);
    void endPass();
    void goOff();
    void strikeHit();
    void afterGoingOff();
    void dropFlight();
    // Holds or releases the motion after a change of either hold.
    void applyHolds();
    bool rightwards() const;

    BeanField& field_;
    std::int32_t seq;
    std::int32_t cloudStep = 1;
    bool isLeft_ = false;
    std::array<double, 4> speed_ar{};
    std::int32_t bombTime = 0;
    bool locked_ = false;  // the witch's look
    bool paused_ = false, timeStopped_ = false;
    bool motionHeld_ = false;
    bool removed_ = false;
    std::shared_ptr<platform::Tween> flight_;
    bool flightGoesOff_ = false;
    ClipCues cues_;
    // The animations that were running when the motion was held, to play on from there.
    std::vector<std::shared_ptr<platform::MovieClip>> heldClips_;
};

}  // namespace beanStalkPac
