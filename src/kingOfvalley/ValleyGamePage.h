#pragma once
// The valley's unit chooser (page VALLEY_PAGE): the shared chooser with the valley's maps,
// progress rows and level; a tap opens the companion popup, which leads on to the study-pack
// check and the run.
#include <memory>

#include "miniGame/UnitChooser.h"
#include "shell/Page.h"

namespace kingOfvalley {

class PopupFriendSelect;

class ValleyGamePage : public Page {
public:
    explicit ValleyGamePage(Tamsel& tamsel);
    ~ValleyGamePage() override;
    void end() override;

    miniGame::UnitChooser& chooser() { return chooser_; }
    // The companion popup of the last tap (null before the first).
    PopupFriendSelect* companion() const { return popup_.get(); }

private:
    void openCompanion();

    Tamsel& tamsel_;
    std::shared_ptr<PopupFriendSelect> popup_;
    miniGame::UnitChooser chooser_;
};

}  // namespace kingOfvalley
