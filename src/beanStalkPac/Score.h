#pragma once
// The score of one beanstalk game: the points of each solved cloud with the combo, the count
// of solves, the end bonuses and the experience (the numbers are BeanRules'), and its display:
// seven reels that roll upward to the new digits, a comma from 1000, and a pop-up of each
// solve's points (and the combo above 1) that rises and fades in 3 s.
#include <cstdint>
#include <memory>
#include <vector>

#include "beanStalkPac/BeanRules.h"
#include "platform/Lifetime.h"

namespace platform {
class Event;
class MovieClip;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class Score : public platform::Lifetime {
public:
    static constexpr double kDigitStep = 45;

    Score(platform::MovieClip& scoreClip, platform::MovieClip& popLayer, std::int32_t level, bool replay);
    ~Score();

    // The points of a cloud of `kind` solved in `pass`; counts the solve and moves the combo.
    std::uint32_t computeScore(std::int32_t kind, std::int32_t pass);
    void setScore(std::uint32_t plusScore) { score += plusScore; }
    void drawScore();
    void drawPopScore(double x, double y, std::uint32_t points);
    std::int32_t getScore() const { return static_cast<std::int32_t>(score); }
    // The item bonuses and, on a clear, 100 a unit.
    void computeEndScore(bool cleared, std::int32_t unit, const std::vector<std::uint32_t>& items);
    std::int32_t computeExp() const { return rules::experience(trueNum, replay_, level_); }
    void removeScore();

    std::uint32_t combo = 0;
    std::uint32_t trueNum = 0;

    // For tests and the benchmark: the reels and the pop-ups still rising.
    const std::vector<std::shared_ptr<platform::MovieClip>>& reels() const { return reels_; }
    const std::shared_ptr<platform::MovieClip>& comma() const { return comma_; }
    std::size_t popUps() const { return pops_.size(); }

private:
    struct PopUp {
        std::shared_ptr<platform::MovieClip> clip;
        std::shared_ptr<platform::Tween> tween;
    };
    void rollReel(std::size_t place, std::uint32_t from, std::uint32_t to);
    void onPopFinished(platform::Event& e);

    std::int32_t level_;
    bool replay_;
    std::uint32_t score = 0;
    std::array<std::uint32_t, rules::kScorePlaces> before_{}, after_{};
    std::shared_ptr<platform::MovieClip> reelBox_, mask_, comma_, pop_mc_;
    std::vector<std::shared_ptr<platform::MovieClip>> reels_;
    std::vector<std::shared_ptr<platform::Tween>> reelTweens_;
    std::vector<PopUp> pops_;
};

}  // namespace beanStalkPac
