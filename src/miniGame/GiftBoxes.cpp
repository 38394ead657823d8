/*
 * Runs a gift box scene: the player opens one or two boxes, the rest open by themselves as decoys,
 * and a list of the rewards follows. The calls go drawPopup, showPopup for the intro, then arm to
 * take taps. From there a single frame listener does the timing: an opened box has a Watch, and
 * step() compares its animation frame with cue frames to play sounds, show amounts and open the
 * next box. What the player wins comes from the game's reward lists; the decoy amounts are only
 * displayed.
 */
#include "miniGame/GiftBoxes.h"

#include <algorithm>

#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace miniGame {

namespace {
constexpr std::uint32_t kCoinKind = 1;
constexpr int kPickFace2 = 1, kRubyFace2 = 2, kDecoyFace2 = 3, kClosedFace3 = 5, kDecoyFace3 = 6;
// Cue frames within a box's animation; a trailing 2 or 3 is the mode they belong to.
constexpr int kPickAmount2 = 46, kPickAmount3 = 45, kPickEnd2 = 70, kPickEnd3 = 69;
constexpr int kDecoyAmount = 12, kDecoyNext = 13, kDecoyEnd2 = 17, kDecoyEnd3 = 16;
constexpr int kPickRewardOn = 11, kPickAlert = 46, kDecoyAlert = 5;
}  // namespace

std::string GiftBoxes::amountText(std::uint64_t n) {
    std::string s = std::to_string(n);
    if (s.size() > 3) s.insert(s.size() - 3, ",");
    return s;
}

std::uint32_t GiftBoxes::decoyAmount(std::uint32_t mode, std::int32_t r) {
    if (mode == 3) {
        // The bounds are cumulative, so an amount's share is the gap to the bound before it: r =
        // 699 gives 3000, r = 700 gives 5000.
        if (r < 400) return 2000;
        if (r < 700) return 3000;
        if (r < 880) return 5000;
        if (r < 950) return 7000;
        if (r < 990) return 10000;
        return 20000;
    }
    if (r < 400) return 2000;
    if (r < 640) return 3000;
    if (r < 760) return 5000;
    return 7000;
}

GiftBoxes::GiftBoxes(Tamsel& tamsel, GiftGame game) : game_(std::move(game)), kit_(tamsel) {
    // Any mode but 3 plays as 2, so later code need test for one value only.
    if (game_.mode != 3) game_.mode = 2;
    allowed_ = game_.mode == 2 ? 2 : 1;
    remainNum_ = BOXES - allowed_;
    // The decoys are drawn now, before any box is touched.
    for (std::uint32_t i = 0; i < remainNum_; ++i) {
        // Without a random source r is 0 and every decoy shows 2000.
        const std::int32_t r = game_.randRange ? game_.randRange(0, game_.mode == 2 ? 799 : 999) : 0;
        randNum_ar.push_back(decoyAmount(game_.mode, r));
    }
    // Boxes are numbered from 1, so slot 0 goes unused.
    open_.assign(BOXES + 1, false);
    snd_reward_on = platform::Sound::fromSymbol("$snd_reward_on");
    snd_reward_alert = platform::Sound::fromSymbol("$snd_reward_alert");
    snd_reward = platform::Sound::fromSymbol("$snd_reward");
}

GiftBoxes::~GiftBoxes() { end(); }

std::shared_ptr<platform::MovieClip> GiftBoxes::box(std::uint32_t i) const {
    return popup_mc ? popup_mc->find<platform::MovieClip>("popup.sel_" + std::to_string(i)) : nullptr;
}

void GiftBoxes::drawPopup() {
    if (popup_mc || kit_.ended()) return;
    popup_mc = kit_.addClip(game_.boxSymbol, "popup_gift", game_.parent.get());
    popup_mc->setX(0);
    popup_mc->setY(0);
    if (auto notice = popup_mc->find<platform::MovieClip>("popup.popup_notice"))
        notice->gotoAndStop(game_.mode == 2 ? 1 : 2);
    for (std::uint32_t i = 1; i <= BOXES; ++i)
        if (auto b = box(i)) {
            // A mode 2 box turns to its coin or ruby face when tapped; a tapped mode 3 box keeps
            // this one.
            b->gotoAndStop(game_.mode == 2 ? kPickFace2 : kClosedFace3);
            if (auto anim = b->find<platform::MovieClip>("_mc")) anim->gotoAndStop(1);
            // The plate shows once its amount is written.
            if (auto plate = b->find<platform::MovieClip>("_mc.numStr")) plate->setVisible(false);
        }
    kit_.listen(popup_mc, ev::ENTER_FRAME, this, &GiftBoxes::onFrame);
}

void GiftBoxes::showPopup() {
    if (!popup_mc || kit_.ended() || introWatched_) return;
    popup_mc->gotoAndPlay(1);
    introWatched_ = true;
}

// The intro ends at the clip's last frame, once.
void GiftBoxes::introTick() {
    if (!introWatched_ || !popup_mc) return;
    if (popup_mc->currentFrame() < popup_mc->totalFrames()) return;
    // Cleared before the callback, which may then start the intro again or end the popup.
    introWatched_ = false;
    popup_mc->stop();
    if (game_.introEnded) game_.introEnded();
}

void GiftBoxes::sound(const std::shared_ptr<platform::Sound>& snd, const char* name) {
    if (game_.playSnd) return game_.playSnd(name);
    if (Tamsel::isEffectSnd) kit_.play(snd);
}

void GiftBoxes::arm() {
    if (armed_ || kit_.ended() || !popup_mc) return;
    armed_ = true;
    listenBoxes(true);
}

void GiftBoxes::listenBoxes(bool on) {
    // Opened boxes are skipped; onBox has already taken their listener off.
    for (std::uint32_t i = 1; i <= BOXES; ++i)
        if (!open_[i]) kit_.listen(on, box(i), ev::CLICK, this, &GiftBoxes::onBox);
}

void GiftBoxes::onBox(platform::Event& e) {
    std::uint32_t i = 0;
    for (std::uint32_t k = 1; k <= BOXES; ++k)
        if (box(k) && e.currentTarget() == box(k).get()) i = k;
    if (i == 0 || open_[i] || clickNum_ >= allowed_) return;
    auto b = box(i);
    kit_.unlisten(b, ev::CLICK, this, &GiftBoxes::onBox);
    open_[i] = true;
    // The choice sound comes with the tap, before the box turns.
    Tamsel::playChoiceSnd();
    // Rewards follow the order of taps, not the box: the first tap gets entry 0 wherever it lands.
    const std::uint32_t k = ++clickNum_;
    if (game_.mode == 2) {
        // A tap beyond the reward list gets the ruby face, matching the plate shown later.
        const bool coins = k <= game_.successKind.size() && game_.successKind[k - 1] == kCoinKind;
        b->gotoAndStop(coins ? kPickFace2 : kRubyFace2);
    }
    if (auto anim = b->find<platform::MovieClip>("_mc")) anim->gotoAndPlay(1);
    // The last seen frame starts at 1, where the animation does, so the cues are all still to
    // come.
    watches_.push_back(Watch{i, k, 0, 1, false});
    if (clickNum_ >= allowed_) listenBoxes(false);
}

void GiftBoxes::onFrame(platform::Event&) {
    introTick();
    // A step may open the next box or end the popup: run over a copy, by box.
    const auto current = watches_;
    for (const Watch& w : current) {
        if (kit_.ended()) return;
        // Found again by box, since an earlier step may have added, erased or cleared watches.
        auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& x) { return x.box == w.box; });
        if (it == watches_.end()) continue;
        if (!step(*it)) {
            // step() may grow the vector and leave the old iterator invalid, hence a second
            // search.
            auto again = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& x) { return x.box == w.box; });
            if (again != watches_.end()) watches_.erase(again);
        }
    }
}

// One frame of a box's animation; false once its watch ends.
bool GiftBoxes::step(Watch& w) {
    auto b = box(w.box);
    auto anim = b ? b->find<platform::MovieClip>("_mc") : nullptr;
    if (!anim) return false;
    const int f = anim->currentFrame();
    // True once per cue even when frames are skipped: going from 44 to 47 passes 45 and 46
    // together.
    auto passed = [&](int cue) { return w.last < cue && f >= cue; };
    const bool pick = w.pick > 0;
    if (pick) {
        const int amountAt = game_.mode == 2 ? kPickAmount2 : kPickAmount3;
        const int endAt = game_.mode == 2 ? kPickEnd2 : kPickEnd3;
        if (passed(kPickRewardOn)) sound(snd_reward_on, "snd_reward_on");
        if (passed(amountAt)) {
            const std::uint32_t k = w.pick - 1;
            const bool has = k < game_.successKind.size() && k < game_.successNum.size();
            // A pick without a reward at its place shows the ruby plate with 0.
            showPlate(w.box, has && game_.successKind[k] == kCoinKind, has ? game_.successNum[k] : 0);
        }
        if (passed(kPickAlert)) sound(snd_reward_alert, "snd_reward_alert");
        w.last = f;
        if (f >= endAt) {
            // Decoys wait for the last pick; with two allowed, the end of the first starts
            // nothing.
            if (w.pick == allowed_) openDecoy();
            return false;
        }
        return true;
    }
    const int endAt = game_.mode == 2 ? kDecoyEnd2 : kDecoyEnd3;
    if (passed(kDecoyAlert)) sound(snd_reward_alert, "snd_reward_alert");
    if (passed(kDecoyAmount)) showPlate(w.box, true, w.decoy < randNum_ar.size() ? randNum_ar[w.decoy] : 0);
    if (passed(kDecoyNext) && !w.nextDone && remainNum_ > 0) {
        // Written before openDecoy, whose push_back can move the element w refers to; w is not
        // touched afterwards.
        w.nextDone = true;
        w.last = f;
        openDecoy();
        // This box plays on unwatched; just the last decoy is followed to its end, where the
        // result opens.
        return false;
    }
    w.last = f;
    if (f >= endAt) {
        if (remainNum_ == 0) {
            showResult();
        }
        return false;
    }
    return true;
}

// The next decoy: the first box not open, the decoys taken from the last drawn.
void GiftBoxes::openDecoy() {
    if (remainNum_ == 0) return showResult();
    // Lowered first, so the count doubles as the index: 3 left gives randNum_ar[2].
    --remainNum_;
    std::uint32_t i = 1;
    while (i <= BOXES && open_[i]) ++i;
    if (i > BOXES) return showResult();
    open_[i] = true;
    auto b = box(i);
    // A missing clip uses up its turn, so the recursion ends when none remain.
    if (!b) return openDecoy();
    b->gotoAndStop(game_.mode == 2 ? kDecoyFace2 : kDecoyFace3);
    if (auto anim = b->find<platform::MovieClip>("_mc")) anim->gotoAndPlay(1);
    // Pick 0 marks a decoy for step().
    watches_.push_back(Watch{i, 0, remainNum_, 1, false});
}

void GiftBoxes::showPlate(std::uint32_t i, bool coins, std::uint64_t amount) {
    auto b = box(i);
    auto plate = b ? b->find<platform::MovieClip>("_mc.numStr") : nullptr;
    if (!plate) return;
    plate->gotoAndStop(coins ? 1 : 2);
    plate->setVisible(true);
    if (auto txt = plate->find<platform::TextField>("num_txt")) txt->setText(amountText(amount));
}

// The box popup goes; the rewards are listed.
void GiftBoxes::showResult() {
    if (reward_mc || kit_.ended()) return;
    // A box still in onFrame's copy then finds no watch and is passed over.
    watches_.clear();
    if (popup_mc && popup_mc->parent()) popup_mc->parent()->removeChild(popup_mc.get());
    reward_mc = kit_.addClip(game_.rewardSymbol, "popup_reward", game_.parent.get());
    reward_mc->setX(0);
    reward_mc->setY(0);
    const std::size_t n = std::min(game_.successKind.size(), game_.successNum.size());
    if (auto popup = reward_mc->find<platform::MovieClip>("popup")) popup->gotoAndStop(n == 1 ? 2 : 1);
    // Only the slots the art has are filled.
    for (std::size_t k = 0;; ++k) {
        auto slot = reward_mc->find<platform::MovieClip>("popup.rs_" + std::to_string(k));
        // Slots run from rs_0 to the first one missing; with two rewards, rs_2 onward is hidden.
        if (!slot) break;
        slot->setVisible(k < n);
        if (k >= n) continue;
        slot->gotoAndStop(game_.successKind[k] == kCoinKind ? 1 : 2);
        if (auto txt = slot->find<platform::TextField>("num.num_txt"))
            txt->setText(amountText(game_.successNum[k]) + "개");
    }
    if (auto close = reward_mc->find<platform::MovieClip>("popup.btn_close")) {
        close->gotoAndStop(2);
        kit_.listen(close, ev::CLICK, this, &GiftBoxes::onClose);
    }
    reward_mc->gotoAndPlay(1);
    sound(snd_reward, "snd_reward");
}

void GiftBoxes::onClose(platform::Event&) {
    Tamsel::playTapSnd();
    auto close = reward_mc ? reward_mc->find<platform::MovieClip>("popup.btn_close") : nullptr;
    if (close) {
        close->gotoAndStop(1);
        // Taken off before moveOn, so a second tap cannot move the run on twice.
        kit_.unlisten(close, ev::CLICK, this, &GiftBoxes::onClose);
    }
    // The run ends the battle page, and these boxes with it, inside the call.
    if (game_.moveOn) game_.moveOn();
}

void GiftBoxes::end() {
    watches_.clear();
    introWatched_ = false;
    kit_.end();
}

}  // namespace miniGame
