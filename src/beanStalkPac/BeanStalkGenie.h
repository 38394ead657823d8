#pragma once
// The beanstalk game's working copy of the leading genie: it stands at the foot of the stalk,
// shows the faces of the game's situations (the valley genie's faces, plus frame 7 for a bomb
// and 8 for a strike), lets a reaction face give way to its follow-up 2000 ms later, and
// climbs with the stalk. It holds only the full energy; the bar counts what is left. Nothing
// done to the copy reaches the stored genie.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "account/Genie.h"
#include "platform/Lifetime.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MovieClip;
class Timer;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class BeanStalkGenie : public Genie, public platform::Lifetime {
public:
    static constexpr double kFallBackMs = 2000;
    static constexpr int kBombFace = 7, kLightningFace = 8;

    // A copy of `stored`; its character clip shows "normal" at (0, 0), in no parent yet.
    BeanStalkGenie(const Genie& stored, std::shared_ptr<platform::MovieClip> holder);
    ~BeanStalkGenie() override;

    void setXY(double x, double y);
    // The full energy n (the page passes the whole part of phy + 23).
    void initEnergy(std::uint32_t n) { phy = n; }
    std::uint32_t getEnergy() const;
    // The face of a situation; "good", "great", "bad" and the damages fall back after 2000 ms.
    void situation(std::string_view kind);
    // Linear vertical moves of the character clip; the one started last governs it.
    void upGenie(double fromY, double toY, double seconds);
    void downGenie(double toY);
    void genieVisible(bool show);
    void removeChildMc();
    void addChildMc(platform::DisplayObjectContainer& parent);
    // A pending fall-back runs on through a pause.
    void stop() {}
    void resume() {}
    // No fall-back afterwards; the clip leaves its parent.
    void end();

    int faceFrame() const;
    bool fallBackPending() const;
    const std::shared_ptr<platform::MovieClip>& clip() const { return genie_mc; }

private:
    void show(std::string_view kind);
    void onFallBack(platform::Event& e);
    void stopTimer();
    void move(double fromY, double toY, double seconds);

    std::shared_ptr<platform::MovieClip> p_mc;
    platform::DisplayObjectContainer* genieParent = nullptr;
    std::shared_ptr<platform::Tween> tween;
    std::shared_ptr<platform::Timer> emotionTimer;
    std::string afterEmotion;
};

}  // namespace beanStalkPac
