#pragma once
// The beanstalk's result page: the shared result page with the beanstalk's art, run state,
// genie and home page (the beanstalk chooser, or the home page when the run came from its
// list). Leaving it stops only its own sounds.
#include "beanStalkPac/BeanStalk.h"
#include "miniGame/ResultPage.h"

namespace beanStalkPac {

class EndPage : public RunPage {
public:
    explicit EndPage(BeanStalk& beanStalk);
    void draw() override;
    void end() override;

    miniGame::ResultPage& result() { return result_; }

private:
    miniGame::ResultPage result_;
};

}  // namespace beanStalkPac
