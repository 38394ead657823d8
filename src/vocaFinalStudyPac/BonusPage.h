#pragma once
// The heart bonus, between the last test and the result screen of a review with hearts left:
// the kept hearts turn into points one by one, the bonus (the level's factor x hearts x 5000)
// is added to the score the result screen shows (never sent: the end request went before),
// and the next button leads on once the paper has come in, when this page also ends the test
// page that led here.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/PageKit.h"
#include "vocaStudyPac/RunPage.h"
#include "vocaStudyPac/RunUi.h"

namespace platform {
class Sound;
}

namespace vocaFinalStudyPac {

class VocaFinalStudy;

class BonusPage : public vocaStudyPac::RunPage {
public:
    static constexpr std::int64_t POINTS_PER_HEART = 5000;
    // The bonus of `hearts` kept on a level with the score factor `factor`.
    static std::uint32_t bonus(double factor, std::uint32_t hearts);

    explicit BonusPage(VocaFinalStudy& root);
    void drawPage() override;
    void stop() override;
    void resume() override;
    void end() override;

    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }
    bool nextLive() const { return nextLive_; }
    std::uint32_t added() const { return added_; }

private:
    void onContent(int frame);
    void addBonus();
    void onPaper(int frame);
    void onNextDown(platform::Event& e);
    void onNextUp(platform::Event& e);
    void onNextOutside(platform::Event& e);

    VocaFinalStudy& root_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc, content_m, bgPaper_m, btn_next;
    std::string genieWords;
    std::shared_ptr<platform::Sound> snd_gameClear, snd_reward;
    vocaStudyPac::Watch content_, paper_;
    std::uint32_t added_ = 0;
    int contentFrame_ = 0;
    bool nextLive_ = false;
    bool bonusAdded_ = false;
};

}  // namespace vocaFinalStudyPac
