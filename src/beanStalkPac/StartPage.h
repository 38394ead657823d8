#pragma once
// The beanstalk's ready page: the shared ready page with the beanstalk's art, top bar frame 3,
// run state and next-page event (which opens the game page).
#include "beanStalkPac/BeanStalk.h"
#include "miniGame/ReadyPage.h"

namespace beanStalkPac {

class StartPage : public RunPage {
public:
    explicit StartPage(BeanStalk& beanStalk);
    void draw() override;
    void end() override;

    miniGame::ReadyPage& ready() { return ready_; }

private:
    miniGame::ReadyPage ready_;
};

}  // namespace beanStalkPac
