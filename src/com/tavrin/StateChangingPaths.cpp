#include "com/tavrin/StateChangingPaths.h"

#include <algorithm>

namespace com::tavrin {

namespace {

// One line per path; each module keeps its own heading.
constexpr std::string_view kPaths[] = {
    // Sign-up and the first genie
    "/app/t9d/member_reg.html",
    "/app/t9d/selGenieSave.html",
    // Gacha and genie settings
    "/app/t9d/gacha.html",
    "/app/t9d/saveGenie.html",
    "/app/t9d/saveGenie_useItem.html",
    // Study progress: the level change and the word-study and review ends
    "/app/t9d/jindo_move.html",
    "/app/t9d/vocaStudy/vocastudy_end.html",
    "/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html",
    // Valley game: a run's start takes its snacks and items, its end credits it
    "/app/t9d/valley/valley_start.html",
    "/app/t9d/valley/valley_end.html",
    // Beanstalk game: the same
    "/app/t9d/gNb/gNb_start.html",
    "/app/t9d/gNb/gNb_end.html",
    // Friends: requests, blocking, notes with presents, claiming a present
    "/app/t9d/friend_allow.html",
    "/app/t9d/friend_ban.html",
    "/app/t9d/friend_apply.html",
    "/app/t9d/friend_writenote.html",
    "/app/t9d/friend_readnote.html",
};

}  // namespace

bool changesServerState(std::string_view path) {
    return std::find(std::begin(kPaths), std::end(kPaths), path) != std::end(kPaths);
}

std::span<const std::string_view> stateChangingPaths() { return kPaths; }

}  // namespace com::tavrin
