/*
 * Reaches clips and texts by path and drives them, tolerating absent ones. Lookups give null for a
 * missing child or one of another type, and the setters then do nothing. Digit boards are drawn
 * through the same lookups, while frame watches run as enter-frame listeners on the page's kit and
 * share a flag with the Watch they return.
 */
#include "RunUi.h"

#include "platform/Event.h"
#include "platform/Sound.h"
#include "shell/PageKit.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

std::shared_ptr<platform::MovieClip> clipAt(const std::shared_ptr<platform::MovieClip>& root, std::string_view path) {
    return root ? std::dynamic_pointer_cast<platform::MovieClip>(root->find(path)) : nullptr;
}

std::shared_ptr<platform::TextField> textAt(const std::shared_ptr<platform::MovieClip>& root, std::string_view path) {
    return root ? std::dynamic_pointer_cast<platform::TextField>(root->find(path)) : nullptr;
}

void setText(const std::shared_ptr<platform::MovieClip>& root, std::string_view path, const std::string& text) {
    if (auto t = textAt(root, path)) t->setText(text);
}

void stopAt(const std::shared_ptr<platform::MovieClip>& clip, int frame) {
    if (clip) clip->gotoAndStop(frame);
}

void playFrom(const std::shared_ptr<platform::MovieClip>& clip, int frame) {
    if (!clip) return;
    // A rest frame's stop holds the clip only until it is told to play on from there.
    clip->gotoAndStop(frame);
    clip->play();
}

void show(const std::shared_ptr<platform::MovieClip>& clip, bool visible) {
    if (clip) clip->setVisible(visible);
}

Watch watch(PageKit& kit, const std::shared_ptr<platform::MovieClip>& clip, std::function<bool(int frame)> onFrame) {
    Watch w;
    // A null clip gives a watch that is already stopped, so active() is false from the start.
    if (!clip) {
        w.stop();
        return w;
    }
    // The listener and every copy of the Watch share this flag, so stop() on one copy ends the
    // watching for all. The clip is held weakly so that the listener does not keep it alive.
    auto on = w.on_;
    std::weak_ptr<platform::MovieClip> weak = clip;
    kit.listen(clip, platform::events::ENTER_FRAME, [on, weak, fn = std::move(onFrame)](platform::Event&) {
        auto c = weak.lock();
        if (!*on || !c) return;
        if (!fn(c->currentFrame())) *on = false;
    });
    return w;
}

void drawDigits(const std::shared_ptr<platform::MovieClip>& holder, const std::string& prefix, std::int64_t value,
                int places, int topAt) {
    // The sign is dropped, so a loss shows as its size. With 5 places and topAt 4, 1500 shifts up
    // by one reel: reel 0 hides, reel 1 shows the ones, and reel 4 shows the leading 1 at frame 2.
    const std::string s = std::to_string(value < 0 ? -value : value);
    const int len = static_cast<int>(s.size());
    for (int reel = 0; reel < places; ++reel) {
        auto r = clipAt(holder, prefix + std::to_string(reel));
        if (!r) continue;
        // The place of the digit this reel shows, counted from the ones.
        const int place = topAt < 0 ? reel : reel - (topAt + 1 - len);
        if (place >= 0 && place < len) {
            r->setVisible(true);
            r->gotoAndStop(s[static_cast<std::size_t>(len - 1 - place)] - '0' + 1);
        } else {
            r->setVisible(false);
            r->gotoAndStop(1);
        }
    }
}

void drawCommas(const std::shared_ptr<platform::MovieClip>& board, std::int64_t value) {
    const auto len = std::to_string(value < 0 ? -value : value).size();
    show(clipAt(board, "comma_0"), len >= 4);
    show(clipAt(board, "comma_1"), len >= 7);
}

void playEffect(const std::shared_ptr<platform::Sound>& sound) {
    if (Tamsel::isEffectSnd && sound) sound->play(0, 1);
}

}  // namespace vocaStudyPac
