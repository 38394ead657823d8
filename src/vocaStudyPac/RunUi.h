#pragma once
// Small helpers the run's pages share: named children, texts, digit reels, one-time frame
// cues of a clip (watched through the page's kit, so they end with the page) and effect
// sounds that obey the effect switch.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MovieClip.h"
#include "platform/TextField.h"

class PageKit;
namespace platform {
class Sound;
}

namespace vocaStudyPac {

std::shared_ptr<platform::MovieClip> clipAt(const std::shared_ptr<platform::MovieClip>& root, std::string_view path);
std::shared_ptr<platform::TextField> textAt(const std::shared_ptr<platform::MovieClip>& root, std::string_view path);
void setText(const std::shared_ptr<platform::MovieClip>& root, std::string_view path, const std::string& text);
void stopAt(const std::shared_ptr<platform::MovieClip>& clip, int frame);
// Plays on from `frame`, also when that frame holds the clip (its rest frame).
void playFrom(const std::shared_ptr<platform::MovieClip>& clip, int frame);
void show(const std::shared_ptr<platform::MovieClip>& clip, bool visible);

// A watch on a clip's frames: `onFrame` gets each frame the clip stands on at an enter-frame
// and returns false to stop watching. It stops with the kit too.
class Watch {
public:
    void stop() { *on_ = false; }
    bool active() const { return *on_; }
    std::shared_ptr<bool> on_ = std::make_shared<bool>(true);
};
Watch watch(PageKit& kit, const std::shared_ptr<platform::MovieClip>& clip, std::function<bool(int frame)> onFrame);

// Digit reels `prefix`0 (ones) up: reel i shows digit i of `value` at frame digit + 1 and is
// visible; the reels above its length are hidden at frame 1. `places` reels in all. With
// `topAt` set, the highest digit stands on reel topAt (pop-ups): reel (topAt + 1 - L + i).
void drawDigits(const std::shared_ptr<platform::MovieClip>& holder, const std::string& prefix, std::int64_t value,
                int places, int topAt = -1);
// Thousands commas of a board: comma_0 from 4 digits, comma_1 from 7.
void drawCommas(const std::shared_ptr<platform::MovieClip>& board, std::int64_t value);

// The effect sound plays only while effects are on.
void playEffect(const std::shared_ptr<platform::Sound>& sound);

}  // namespace vocaStudyPac
