#pragma once
// The first page of a review: the genie's greeting, the level and unit, the reward-box kind,
// the goal, and the five hearts handed out one by one; start loads the unit (under the loading
// overlay) and asks for the first test, which ends this page at its cue; back leaves the run.
#include <memory>
#include <string>

#include "shell/PageKit.h"
#include "vocaStudyPac/RunPage.h"
#include "vocaStudyPac/RunUi.h"

namespace vocaFinalStudyPac {

class VocaFinalStudy;

class StartPage : public vocaStudyPac::RunPage {
public:
    // The talk box is closing or closed from this frame on.
    static constexpr int TALK_CLOSING = 91;

    explicit StartPage(VocaFinalStudy& root);
    void drawPage() override;
    void end() override;

    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }

private:
    void onContent(int frame, int last);
    void onStartDown(platform::Event& e);
    void onStartUp(platform::Event& e);
    void onStartOutside(platform::Event& e);
    void onBack(platform::Event& e);
    void onGameStart(platform::Event& e);
    void disarm();
    bool live() const;

    VocaFinalStudy& root_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc, btn_start, btn_back;
    std::string genieWords;
    vocaStudyPac::Watch content_;
    int contentFrame_ = 0;
    bool armed_ = false;
};

}  // namespace vocaFinalStudyPac
