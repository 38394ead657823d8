#pragma once
// The sky behind the beanstalk: a tall picture that steps 384 px down with each answer, so the
// genie seems to climb, and counts the steps into four stages (2, 3, 4 from steps 6, 11, 16).
// In stage 1 the mountains sink more slowly than the sky; each higher part's drifting clouds
// start when the sky reaches it, unless a time stop holds the sky, which starts them at its
// end. Pausing the app does not hold the sky.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class MovieClip;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class Bg {
public:
    // `stopping` is the game page's time-stop flag.
    Bg(platform::MovieClip& layer, const bool& stopping);
    ~Bg();

    void drawBG();
    void upBg();
    std::uint32_t getBgStep() const { return bgStep; }
    std::uint32_t steps() const { return upCnt; }
    void stopBg();
    void resumeBg();
    void removeBg();

    const std::shared_ptr<platform::MovieClip>& picture() const { return bg_; }

private:
    std::shared_ptr<platform::MovieClip> part(const char* path) const;
    void moveY(std::shared_ptr<platform::Tween>& tween, const std::shared_ptr<platform::MovieClip>& clip, double toY);
    void playLayer(const char* path);
    // The moving layers of the part of the sky in view.
    std::vector<const char*> layersInView() const;

    platform::MovieClip& layer_;
    const bool& stopping_;
    std::uint32_t bgStep = 1;
    std::uint32_t upCnt = 0;
    std::shared_ptr<platform::MovieClip> bg_;
    std::shared_ptr<platform::Tween> skyTween_, mountainTween_, mountain2Tween_;
};

}  // namespace beanStalkPac
