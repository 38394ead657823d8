/*
 * Shows how a run ended and plays it out in phases: the score roll with its item bonuses, the
 * experience bar, the stars and the new-record badge. drawPage() puts the clips in their starting
 * state, then startPage(0) raises the running flags and starts the phases, which timers and
 * onFrame() carry on side by side. Each phase clears its flag and calls phaseEnded(), which opens
 * the level-up popup once sequenceOver() holds and a level was gained. Item bonuses are also
 * written back through game_.score.
 */
#include "miniGame/ResultPage.h"

#include <algorithm>
#include <limits>

#include "miniGame/ExpBarRun.h"
#include "miniGame/PopupLevelUp.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace miniGame {

namespace {
constexpr std::uint32_t kCoinKind = 1;
constexpr std::uint32_t kFirstPointItem = 14, kLastPointItem = 17, kPercentItem = 17;

// Pairs the two lists by index up to the shorter one; the 64-bit sum is held to the 32-bit maximum
// instead of wrapping.
std::uint32_t coinsOf(const std::vector<std::uint32_t>& kinds, const std::vector<std::uint32_t>& nums) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < kinds.size() && i < nums.size(); ++i)
        if (kinds[i] == kCoinKind) sum += nums[i];
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

// Zero counts as one digit, so a counter at 0 still shows a place.
std::uint32_t digitsOf(std::int64_t v) {
    std::uint32_t n = 1;
    while (v >= 10) v /= 10, ++n;
    return n;
}

std::int64_t largestOf(std::uint32_t places) {
    std::int64_t most = 1;
    for (std::uint32_t i = 0; i < places; ++i) most *= 10;
    return most - 1;
}

// A point item's bonus to the shown score; 17 takes a fifth, halves rounded up.
std::int64_t bonusOf(std::uint32_t id, std::int64_t shown) {
    switch (id) {
        case 14: return 10000;
        case 15: return 20000;
        case 16: return 50000;
        // For 12343 this is (24686 + 5) / 10 = 2469, in whole numbers throughout.
        case kPercentItem: return (shown * 2 + 5) / 10;
        default: return 0;
    }
}
}  // namespace

ResultPage::ResultPage(Tamsel& tamsel, ResultGame game) : tamsel_(tamsel), game_(std::move(game)), kit_(tamsel) {
    // A missing score counts as 0, and a score equal to the best is no record.
    const std::int64_t score = game_.score ? *game_.score : 0;
    // The play score before any bonus against the best before this run.
    isNewRecord_ = static_cast<std::int64_t>(game_.bestScore) < score;
    // The success list counts only for a clear in a reward mode above 1; any other end, a clear in
    // mode 1 included, shows the coins of the fail list.
    plusCoin_ = game_.isClear && game_.rewardMode > 1 ? coinsOf(game_.successKind, game_.successNum)
                                                      : coinsOf(game_.failKind, game_.failNum);
    isLevelUp_ = game_.nextLevel > game_.beforeLevel;
    // Held to the three stars the page has: with 5, startStar(3) would return at once and leave
    // starRunning_ set.
    game_.getStar = std::min<std::uint32_t>(game_.getStar, 3);
    using platform::Sound;
    snd_clear = Sound::fromSymbol("$snd_result_clear");
    snd_over = Sound::fromSymbol("$snd_result_over");
    snd_score = Sound::fromSymbol("$v_snd_score");
    snd_star = Sound::fromSymbol("$snd_star");
    snd_record = Sound::fromSymbol("$snd_record");
}

ResultPage::~ResultPage() { end(); }

std::shared_ptr<platform::MovieClip> ResultPage::child(const std::string& path) const {
    return page_mc ? page_mc->find<platform::MovieClip>(path) : nullptr;
}

// A counter: ones in num_0 upward, the places the number does not use hidden, the commas by
// its length. A number wider than the places shows the largest they hold.
void ResultPage::drawCounter(const std::string& holder, std::uint32_t places, std::int64_t value, int frameOfZero,
                             const char* comma0, const char* comma1) {
    // With frameOfZero 2, the value 1234 puts num_0 to num_3 at frames 6, 5, 4 and 3, hides the
    // higher places and shows comma0, since more than three digits are used.
    value = std::clamp<std::int64_t>(value, 0, largestOf(places));
    const std::uint32_t used = digitsOf(value);
    std::int64_t rest = value;
    for (std::uint32_t i = 0; i < places; ++i) {
        if (auto slot = child(holder + ".num_" + std::to_string(i))) {
            slot->gotoAndStop(static_cast<int>(rest % 10) + frameOfZero);
            slot->setVisible(i < used);
        }
        rest /= 10;
    }
    if (comma0)
        if (auto c = child(holder + "." + comma0)) c->setVisible(used > 3);
    if (comma1)
        if (auto c = child(holder + "." + comma1)) c->setVisible(used > 6);
}

// The score's places at digit 0, before a roll; the others hidden.
void ResultPage::drawScorePlaces() {
    const std::int64_t value = std::min<std::int64_t>(shown_, largestOf(SCORE_PLACES));
    // This also sets how many places the next roll goes through, so it must run after shown_
    // changes and before startRoll().
    rollPlaces_ = digitsOf(value);
    for (std::uint32_t i = 0; i < SCORE_PLACES; ++i)
        if (auto slot = child("score_m.num_" + std::to_string(i))) {
            slot->gotoAndStop(1);
            slot->setVisible(i < rollPlaces_);
        }
    if (auto c = child("score_m.comma_0")) c->setVisible(rollPlaces_ > 3);
    if (auto c = child("score_m.comma_1")) c->setVisible(rollPlaces_ > 6);
}

void ResultPage::drawPage() {
    if (drawn_ || kit_.ended()) return;
    drawn_ = true;
    page_mc = kit_.addClip(game_.isClear ? game_.clearSymbol : game_.overSymbol, "resultPage_m", game_.container.get());
    page_mc->setX(0);
    page_mc->setY(0);
    if (Tamsel::isEffectSnd) kit_.play(game_.isClear ? snd_clear : snd_over);

    if (auto badge = child("newRecord_m")) {
        badge->gotoAndStop(1);
        badge->setVisible(isNewRecord_);
    }
    drawCounter("coin_num", COIN_PLACES, plusCoin_, 2, "num_comma", nullptr);
    if (auto holder = child("genie_container"); holder && game_.placeGenie)
        endGenie_ = game_.placeGenie(*holder, game_.isClear);
    if (auto bar = child("expBar_m")) {
        bar->gotoAndStop(static_cast<int>(ExpBarRun::barFrame(game_.beforePerExp)));
        ExpBarRun::drawLevel(*bar, game_.beforeLevel);
    }
    drawCounter("bestScore_m", SCORE_PLACES, game_.bestScore, 2, "comma_0", "comma_1");
    if (auto gift = child("gift_ani")) {
        const bool shown = game_.isClear && (game_.rewardMode == 2 || game_.rewardMode == 3);
        gift->setVisible(shown);
        if (shown) {
            gift->gotoAndStop(game_.rewardMode == 2 ? 2 : 1);
            if (auto inner = gift->find<platform::MovieClip>("_mc")) inner->gotoAndPlay(1);
        }
    }
    for (int k = 0; k < 3; ++k)
        if (auto star = child("star_" + std::to_string(k))) star->gotoAndStop(1);

    for (std::uint32_t id : game_.useItem)
        if (id >= kFirstPointItem && id <= kLastPointItem) showItem_ar.push_back(id);
    // Ascending order puts the fixed bonuses before item 17, whose fifth then includes them: 30000
    // with items 14 and 17 becomes 40000, then 48000. An id listed twice adds its bonus twice.
    std::stable_sort(showItem_ar.begin(), showItem_ar.end());
    for (std::uint32_t k = 0; k < ITEM_SLOTS; ++k) {
        if (auto bg = child("itemBox_m.bg_" + std::to_string(k)))
            bg->gotoAndStop(k < showItem_ar.size() ? (game_.isClear ? 2 : 1) : 3);
        if (auto icon = child("itemBox_m.item_" + std::to_string(k))) icon->setVisible(false);
    }

    shown_ = game_.score ? std::max<std::int32_t>(*game_.score, 0) : 0;
    drawScorePlaces();
    if (auto home = child("btn_home")) {
        home->gotoAndStop(2);
        kit_.listen(home, ev::CLICK, this, &ResultPage::onHome);
    }
    kit_.listen(page_mc, ev::ENTER_FRAME, this, &ResultPage::onFrame);
    // Comes last because the phases work on the clips, the score and the frame listener set up
    // above.
    startPage(0);
}

void ResultPage::startPage(int step) {
    if (kit_.ended()) return;
    switch (step) {
        case 0: {
            // The flags go up before any phase starts, so one that ends early does not find the
            // sequence over while another still waits on its timer.
            expRunning_ = scoreRunning_ = true;
            starRunning_ = game_.isClear && game_.getStar > 0;
            recordRunning_ = isNewRecord_;
            auto bar = child("expBar_m");
            bar_ = std::make_unique<ExpBarRun>(
                kit_, bar, game_.beforeLevel, game_.nextLevel, game_.nextPerExp,
                [bar](std::uint32_t level) {
                    if (bar) ExpBarRun::drawLevel(*bar, level);
                },
                [this] {
                    expRunning_ = false;
                    phaseEnded();
                });
            playLoop();
            startRoll();
            if (starRunning_) starTimer_ = kit_.after(STAR_DELAY_MS, [this] { startPage(1); });
            if (recordRunning_) recordTimer_ = kit_.after(RECORD_DELAY_MS, [this] { startPage(2); });
            bar_->start();
            break;
        }
        case 1: startStar(0); break;
        case 2:
            if (auto badge = child("newRecord_m")) {
                badge->gotoAndPlay(1);
                if (auto inner = badge->find<platform::MovieClip>("mc")) inner->gotoAndPlay(1);
                recordLast_ = 1;
                recordWatched_ = true;
            } else {
                // There is no badge to watch, so the phase ends here; otherwise the level-up popup
                // would keep waiting for it.
                recordRunning_ = false;
                phaseEnded();
            }
            break;
        case 3:
            itemIdx_ = 0;
            nextItem();
            break;
        case 4:
            scoreRunning_ = false;
            phaseEnded();
            break;
        default: break;
    }
}

// The previous loop is stopped first, so scoreChannel_ never loses hold of one still running. With
// effect sounds off it stays empty and stopLoop() has nothing to stop.
void ResultPage::playLoop() {
    stopLoop();
    if (Tamsel::isEffectSnd) scoreChannel_ = kit_.play(snd_score, 0, 100);
}

void ResultPage::stopLoop() {
    if (scoreChannel_) scoreChannel_->stop();
    scoreChannel_.reset();
}

// Rolls the places from the ones up: each plays from frame 1 and stops at its digit's frame
// (a 0 once round its loop).
void ResultPage::startRoll() {
    // Only the ones place starts here; rollTick() starts each further place when the one before it
    // has stopped.
    rollPlace_ = 0;
    rolling_ = true;
    rollTicks_ = 0;
    if (auto slot = child("score_m.num_0")) slot->gotoAndPlay(1);
}

void ResultPage::onFrame(platform::Event&) {
    if (rolling_) rollTick();
    if (kit_.ended()) return;
    starTick();
    if (kit_.ended()) return;
    recordTick();
}

// Works on one place at a time. For 305, num_0 stops at frame 6, num_1 at frame 1 and num_2 at
// frame 4; then rollPlace_ reaches rollPlaces_, which is 3, and the roll is over.
void ResultPage::rollTick() {
    const std::int64_t value = std::min<std::int64_t>(shown_, largestOf(SCORE_PLACES));
    std::int64_t rest = value;
    for (std::uint32_t i = 0; i < rollPlace_; ++i) rest /= 10;
    const int digit = static_cast<int>(rest % 10);
    auto slot = child("score_m.num_" + std::to_string(rollPlace_));
    ++rollTicks_;
    // A missing or broken place stops once round, so the roll always ends.
    if (slot && slot->currentFrame() != digit + 1 && rollTicks_ < 20) return;
    if (slot) slot->gotoAndStop(digit + 1);
    ++rollPlace_;
    rollTicks_ = 0;
    if (rollPlace_ >= rollPlaces_) return rollEnded();
    if (auto next = child("score_m.num_" + std::to_string(rollPlace_))) next->gotoAndPlay(1);
}

// Called after each roll. With two items there are three rolls: the play score's leads to step 3,
// the first item's to nextItem() and the second item's to step 4.
void ResultPage::rollEnded() {
    rolling_ = false;
    stopLoop();
    if (itemIdx_ >= showItem_ar.size()) return startPage(4);
    if (itemIdx_ == 0) return startPage(3);
    nextItem();
}

// The next point item: its icon (three slots; a fourth adds its bonus without one), its bonus
// to the shown score, and a new roll.
void ResultPage::nextItem() {
    if (itemIdx_ >= showItem_ar.size()) return startPage(4);
    const std::uint32_t id = showItem_ar[itemIdx_];
    Tamsel::playChoiceSnd();
    if (itemIdx_ < ITEM_SLOTS)
        if (auto icon = child("itemBox_m.item_" + std::to_string(itemIdx_))) {
            icon->gotoAndStop(static_cast<int>(id) - 10);
            icon->setVisible(true);
        }
    const std::int64_t bonus = bonusOf(id, shown_);
    shown_ += bonus;
    // The total goes back through game_.score held to the 32-bit maximum, while shown_ keeps the
    // 64-bit value. isNewRecord_ was settled in the constructor, so bonuses do not change it.
    if (game_.score)
        *game_.score =
            static_cast<std::int32_t>(std::min<std::int64_t>(shown_, std::numeric_limits<std::int32_t>::max()));
    ++itemIdx_;
    drawScorePlaces();
    playLoop();
    startRoll();
}

// A missing star clip ends the star phase at once, and the stars after it are not started.
void ResultPage::startStar(std::uint32_t k) {
    if (k >= 3) return;
    auto star = child("star_" + std::to_string(k));
    if (!star) {
        starRunning_ = false;
        return phaseEnded();
    }
    star->gotoAndPlay(1);
    stars_[k] = StarWatch{true, false, 1};
}

void ResultPage::starTick() {
    for (std::uint32_t k = 0; k < 3; ++k) {
        StarWatch& w = stars_[k];
        if (!w.watched) continue;
        auto star = child("star_" + std::to_string(k));
        if (!star) {
            w.watched = false;
            continue;
        }
        const int f = star->currentFrame();
        // A cue counts as passed when it lies after the last frame seen and not beyond this one,
        // so a slow tick does not lose it.
        const bool passedNext = w.last < STAR_NEXT_CUE && f >= STAR_NEXT_CUE;
        const bool passedSound = w.last < STAR_SOUND_CUE && f >= STAR_SOUND_CUE;
        w.last = f;
        if (passedNext && !w.nextDone) {
            w.nextDone = true;
            // With getStar 2, star 0 starts star 1 here; star 1 then finds 2 < 2 false and ends
            // the phase, so the phase is over at the last star's STAR_NEXT_CUE.
            if (k + 1 < game_.getStar) {
                startStar(k + 1);
            } else {
                starRunning_ = false;
                phaseEnded();
                if (kit_.ended()) return;
            }
        }
        if (passedSound) {
            if (Tamsel::isEffectSnd) kit_.play(snd_star);
            w.watched = false;
        }
    }
}

void ResultPage::recordTick() {
    if (!recordWatched_) return;
    auto badge = child("newRecord_m");
    if (!badge) return;
    const int f = badge->currentFrame();
    if (recordLast_ < RECORD_SOUND_CUE && f >= RECORD_SOUND_CUE && Tamsel::isEffectSnd) kit_.play(snd_record);
    recordLast_ = f;
    // The phase ends with the badge's last frame, not with its sound, so it takes as long with
    // effect sounds off.
    if (f >= badge->totalFrames()) {
        recordWatched_ = false;
        recordRunning_ = false;
        phaseEnded();
    }
}

// After the last phase, whichever it is, the level-up popup once, for a level gained.
void ResultPage::phaseEnded() {
    // A phase that ends while others still run returns here. popup_ stays set after the popup is
    // closed, so a later call opens no second one.
    if (!sequenceOver() || !isLevelUp_ || popup_ || kit_.ended()) return;
    popup_ = std::make_unique<PopupLevelUp>(tamsel_, page_mc, game_.beforeLevel, game_.beforePerExp, game_.nextLevel,
                                            game_.nextPerExp, game_.levelUpSymbol);
    popup_->drawPopup();
}

// The button is live from drawPage() on, so a tap can cut the phases short; end() then stops what
// is still running.
void ResultPage::onHome(platform::Event&) {
    Tamsel::playTapSnd();
    if (auto home = child("btn_home")) home->gotoAndStop(1);
    // The run ends this page inside the call: nothing of it is touched after.
    kit_.go(Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : game_.homePage);
}

// The check on the kit turns a second call, such as the destructor's after a normal end, into
// nothing, so the sounds are not stopped again.
void ResultPage::end() {
    if (kit_.ended()) return;
    if (game_.endStopsAllSounds) platform::stopAllSounds();
    if (bar_) bar_->stop();
    if (popup_) popup_->end();
    rolling_ = false;
    kit_.end();
    if (endGenie_) {
        // Moved into a local before the call, so the callable stays alive even if the page goes
        // away while it runs.
        auto endGenie = std::move(endGenie_);
        endGenie();
    }
}

}  // namespace miniGame
