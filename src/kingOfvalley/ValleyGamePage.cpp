/*
 * Configures the shared unit chooser with the valley's maps and progress, and answers its tap by
 * opening the companion popup. The page holds one popup at a time, and ends it before the chooser.
 */
#include "kingOfvalley/ValleyGamePage.h"

#include "kingOfvalley/PopupFriendSelect.h"
#include "platform/Runtime.h"
#include "shell/Tamsel.h"

namespace kingOfvalley {

namespace {
miniGame::ChooserGame valleyChooser(std::function<void()> onTap) {
    miniGame::ChooserGame game;
    game.pageSymbol = "valleyGamePage_m";
    game.gnbFrame = 2;
    game.mapSymbol = "$valleyMap_";
    game.runPage = Tamsel::VALLEY_RUNNING;
    game.curLevel = &Jindo::curValleyLevel;
    game.levelMember = &Jindo::valleyLevelMember;
    game.today = &Jindo::getTodayValleyUnits;
    game.rows = &Jindo::getValleyJindo;
    game.onTap = std::move(onTap);
    return game;
}
}  // namespace

ValleyGamePage::ValleyGamePage(Tamsel& tamsel)
    : tamsel_(tamsel), chooser_(tamsel, valleyChooser([this] { openCompanion(); })) {}

ValleyGamePage::~ValleyGamePage() { end(); }

void ValleyGamePage::openCompanion() {
    if (popup_) {
        // The old popup must end before the new one is built: both use the same popup id and the
        // same stored choice, so a later end() would close the new window and clear its choice.
        popup_->end();
        platform::Runtime::current().release(std::move(popup_));
    }
    popup_ = std::make_shared<PopupFriendSelect>(tamsel_);
}

void ValleyGamePage::end() {
    // A popup still open leaves no companion behind; a choice carried on by play together stays.
    if (popup_) popup_->end();
    chooser_.end();
}

}  // namespace kingOfvalley
