/*
 * Drives the background clip by frame numbers: changeMap or clearMap starts the clip at a
 * transition label and adds a frame listener, and onFrame compares the current frame with the
 * map's cues until the last one removes it. The two flags tell onFrame which kind of transition is
 * playing. The caller sets the next map's number before changeMap, because it becomes the current
 * one at the end cue.
 */
#include "kingOfvalley/Map.h"

#include <string>

#include "com/tavrin/LoadingEvent.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace kingOfvalley {

namespace {
std::string stillLabel(std::uint32_t map) { return "BG" + std::to_string(map); }
std::string nextLabel(std::uint32_t map) { return "BG" + std::to_string(map) + "_NEXT"; }
}  // namespace

Map::Cues Map::cuesOf(std::uint32_t map) {
    switch (map) {
        case 1: return {100, 115, 130};
        case 2: return {222, 231, 246};
        case 3: return {338, 347, 362};
        // The last map has only a closing stop. Its zero cues are not reached, as changeMap
        // refuses to start from it.
        default: return {459, 0, 0};
    }
}

Map::Map(std::shared_ptr<platform::MovieClip> background, std::function<void()> showBlind)
    : map_mc(std::move(background)), showBlind_(std::move(showBlind)) {
    snd_open = platform::Sound::fromSymbol("$snd_open");
}

Map::~Map() { end(); }

void Map::drawMap() {
    if (map_mc) map_mc->gotoAndStop(stillLabel(curMapNum));
}

void Map::changeMap() {
    if (!map_mc || curMapNum >= LAST_MAP) return;
    isChangeMap_ = true;
    fadedIn_ = false;
    map_mc->gotoAndPlay(nextLabel(curMapNum));
    playOpen();
    watch();
}

void Map::clearMap() {
    if (!map_mc) return;
    isClearMap_ = true;
    // Playback starts from nextMapNum while onFrame takes the stop frame from curMapNum, so both
    // must name the same map here. A finished change leaves them equal.
    map_mc->gotoAndPlay(nextLabel(nextMapNum));
    playOpen();
    watch();
}

void Map::playOpen() {
    if (!Tamsel::isEffectSnd || !snd_open) return;
    if (openChannel_) openChannel_->stop();
    openChannel_ = snd_open->play();
}

void Map::watch() {
    if (watching_ || !map_mc) return;
    watching_ = true;
    map_mc->addEventListener(platform::events::ENTER_FRAME, this, &Map::onFrame);
}

void Map::unwatch() {
    if (!watching_) return;
    watching_ = false;
    if (map_mc) map_mc->removeEventListener(platform::events::ENTER_FRAME, this, &Map::onFrame);
}

void Map::onFrame(platform::Event&) {
    if (!map_mc) return;
    const int frame = map_mc->currentFrame();
    const Cues cues = cuesOf(curMapNum);
    if (isClearMap_) {
        // The closing scene uses the same frames as a change but halts before the fade-in: map 1
        // stops at 100, ahead of 115.
        if (frame >= cues.closingStop) {
            isClearMap_ = false;
            map_mc->gotoAndStop(cues.closingStop);
            unwatch();
            dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_CHANGE_MAP_END));
        }
        return;
    }
    if (!isChangeMap_) return unwatch();
    if (!fadedIn_ && frame >= cues.fadeIn) {
        fadedIn_ = true;
        if (showBlind_) showBlind_();
        dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_CHANGE_MAP_FADEIN));
        // The page's blind may have ended the map meanwhile.
        if (!map_mc || !isChangeMap_) return;
    }
    if (frame >= cues.end) {
        unwatch();
        // The number moves on before the event, so listeners read the new map; isChangeMap() still
        // answers true while they run.
        curMapNum = nextMapNum;
        map_mc->gotoAndStop(stillLabel(curMapNum));
        dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_CHANGE_MAP_END));
        isChangeMap_ = false;
    }
}

void Map::stop() {
    // A still map is left alone, here and in resume, which would otherwise set it playing.
    if ((isChangeMap_ || isClearMap_) && map_mc) map_mc->stop();
}

void Map::resume() {
    if ((isChangeMap_ || isClearMap_) && map_mc) map_mc->play();
}

// May be called repeatedly, as the destructor calls it too. No end event is sent for a transition
// cut short.
void Map::end() {
    unwatch();
    if (openChannel_) openChannel_->stop();
    openChannel_.reset();
    isChangeMap_ = false;
    isClearMap_ = false;
}

}  // namespace kingOfvalley
