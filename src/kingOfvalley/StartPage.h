#pragma once
// The valley's ready page: the shared ready page with the valley's art, top bar frame, run
// state and next-page event.
#include <memory>

#include "kingOfvalley/Valley.h"
#include "miniGame/ReadyPage.h"

namespace kingOfvalley {

class StartPage : public RunPage {
public:
    explicit StartPage(Valley& valley);
    void draw() override;
    void end() override;

    miniGame::ReadyPage& ready() { return ready_; }

private:
    miniGame::ReadyPage ready_;
};

}  // namespace kingOfvalley
