#pragma once
// The battle's background: four maps and the transitions between them on one timeline of the
// page's `bg_mc`. Map n stands still at the label "BGn"; its transition plays from "BGn_NEXT"
// through the closing stop, the fade-in cue and the end cue (frames below). A change tells the
// page to bring its blind in at the fade-in cue and sends "valley_change_map_fadein", then
// "valley_change_map_end" at the end cue; the closing scene of a clear stops at the closing
// frame and sends "valley_change_map_end". Each cue acts once, at or past its frame. Paused
// with the app, a playing transition holds where it is.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/EventDispatcher.h"

namespace platform {
class MovieClip;
class Sound;
class SoundChannel;
class Event;
}  // namespace platform

namespace kingOfvalley {

class Map : public platform::EventDispatcher {
public:
    struct Cues {
        int closingStop, fadeIn, end;  // fadeIn and end are 0 for the last map
    };
    static Cues cuesOf(std::uint32_t map);
    static constexpr std::uint32_t LAST_MAP = 4;

    // `showBlind` is the page's blind at the fade-in cue.
    Map(std::shared_ptr<platform::MovieClip> background, std::function<void()> showBlind);
    ~Map() override;

    void drawMap();
    void setCurMapNum(std::uint32_t n) { curMapNum = n; }
    void setNextMapNum(std::uint32_t n) { nextMapNum = n; }
    std::uint32_t getCurMapNum() const { return curMapNum; }
    void changeMap();
    void clearMap();
    void stop();
    void resume();
    void end();

    bool isChangeMap() const { return isChangeMap_; }
    bool isClearMap() const { return isClearMap_; }

private:
    void playOpen();
    void watch();
    void unwatch();
    void onFrame(platform::Event& e);

    std::shared_ptr<platform::MovieClip> map_mc;
    std::function<void()> showBlind_;
    std::shared_ptr<platform::Sound> snd_open;
    std::shared_ptr<platform::SoundChannel> openChannel_;
    std::uint32_t curMapNum = 1;
    std::uint32_t nextMapNum = 1;
    bool isChangeMap_ = false;
    bool isClearMap_ = false;
    bool fadedIn_ = false;
    bool watching_ = false;
};

}  // namespace kingOfvalley
