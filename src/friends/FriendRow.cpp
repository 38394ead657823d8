/*
 * Puts a friend's values into the clips of a row, with each frame number passing through
 * showFrame. A clip the row does not have is skipped there.
 */
#include "FriendRow.h"

#include <algorithm>

#include "account/Friend.h"
#include "hub/HubUi.h"
#include "shell/Tamsel.h"

namespace friends {

void showFrame(const std::shared_ptr<platform::MovieClip>& clip, std::int64_t frame) {
    if (!clip) return;
    // At least 1, because std::clamp needs its upper bound not to lie below the lower one. With 5
    // frames, 9 shows frame 5 and 0 shows frame 1.
    const std::int64_t last = std::max(1, clip->totalFrames());
    clip->gotoAndStop(static_cast<int>(std::clamp<std::int64_t>(frame, 1, last)));
}

void showGenie(const std::shared_ptr<platform::MovieClip>& row, std::uint32_t charID, std::uint32_t face) {
    auto icon = hub::clipAt(row, "genie_icon");
    // The character frame is set first, then the face on the _mc found inside the icon.
    showFrame(icon, charID);
    showFrame(hub::clipAt(icon, "_mc"), face);
}

std::string studyLevelName(std::uint32_t level) {
    return level < Tamsel::levelName_ar.size() ? Tamsel::levelName_ar[level] : std::string();
}

void showHero(const std::shared_ptr<platform::MovieClip>& info, std::uint32_t heroNum) {
    auto mark = hub::clipAt(info, "heroMark_m");
    auto ring = hub::clipAt(info, "heroRing_bg");
    for (const auto& c : {mark, ring})
        if (c) c->setVisible(heroNum > 0);
    if (heroNum > 0) showFrame(mark, std::min<std::int64_t>(heroNum, MAX_HERO_FRAME));
}

void drawPerson(const std::shared_ptr<platform::MovieClip>& row, const Friend& f) {
    showGenie(row, f.genie.charID, f.genie.basicFace);
    auto info = hub::clipAt(row, "_mc");
    hub::setText(info, "nickname_txt", f.nickName);
    hub::setText(info, "studyLevel_txt", studyLevelName(f.studyLevel));
    hub::setText(info, "genieLevel_txt", std::to_string(f.genie.level));
    // The friendship value itself is the frame number, so a bar of 100 frames would be full from
    // 100 on.
    showFrame(hub::clipAt(info, "friendShip_bar"), f.friendShip);
    showHero(info, f.heroNum);
}

}  // namespace friends
