#pragma once
// The genie's energy in one beanstalk game and its bar: 100 frames, 1 full, 100 empty. A loss
// lowers the energy (never below 0) and the bar plays forward to the frame of what is left,
// one frame a tick; a new loss while it runs moves the target on.
#include <cstdint>
#include <memory>

#include "platform/Lifetime.h"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform

namespace beanStalkPac {

class Energy : public platform::Lifetime {
public:
    Energy(platform::MovieClip& view, std::uint32_t total);
    ~Energy();

    void setEnergy(std::int32_t minusEnergy, bool isDraw);
    void drawEnergy();
    std::int32_t getEnergy() const { return energy; }
    std::int32_t getTotalEnergy() const { return static_cast<std::int32_t>(totalEnergy); }
    void removeEnergy();

    const std::shared_ptr<platform::MovieClip>& bar() const { return bar_; }
    std::int32_t target() const { return targetFrame; }

private:
    void onFrame(platform::Event& e);
    void unfollow();

    std::uint32_t totalEnergy;
    std::int32_t energy;
    std::int32_t targetFrame = 1;
    std::shared_ptr<platform::MovieClip> bar_;
    bool following_ = false;
};

}  // namespace beanStalkPac
