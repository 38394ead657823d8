#pragma once
// The first page of a word-study run: the level and unit, the run music, an opening that ends
// on the run's reward icon and a highlighted start button; start loads the unit (the loading
// overlay over the page) and then lays the start popup; back leaves the run for the page that
// asked for it.
#include <memory>

#include "RunPage.h"
#include "RunUi.h"
#include "shell/PageKit.h"

namespace platform {
class Sound;
}

namespace vocaStudyPac {

class VocaStudy;

class StartPage : public RunPage {
public:
    explicit StartPage(VocaStudy& root);
    void drawPage() override;
    void end() override;

private:
    void onStart(platform::Event& e);
    void onBack(platform::Event& e);
    void onGameStart(platform::Event& e);
    void stopOpening();

    VocaStudy& root_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc;
    std::shared_ptr<platform::Sound> snd_start, snd_reward_alert;
    Watch arrow_, icon_, button_;
};

}  // namespace vocaStudyPac
