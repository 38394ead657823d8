#pragma once
// The valley's result page: the shared result page with the valley's art, run state, genie
// and home page (the chooser, or the home page when the run came from its list).
#include "kingOfvalley/Valley.h"
#include "miniGame/ResultPage.h"

namespace kingOfvalley {

class EndPage : public RunPage {
public:
    explicit EndPage(Valley& valley);
    void draw() override;
    void end() override;

    miniGame::ResultPage& result() { return result_; }

private:
    miniGame::ResultPage result_;
};

}  // namespace kingOfvalley
