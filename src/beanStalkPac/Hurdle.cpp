/*
 * Runs the monsters as chains of events: a constructor starts a tween, its finish event starts the
 * next step, and so on. A visiting monster goes through one chain, flight in, act, flight out and
 * report, with its subclass supplying the numbers and cues. The bat loops instead, from a move to
 * a wait or a big act and back to a move. The steps share one clip, whose frame must be set before
 * the animation inside it is looked up. A removed_ flag lets the page and the destructor both ask
 * for removal.
 */
#include "beanStalkPac/Hurdle.h"

#include <cmath>

#include "beanStalkPac/BeanField.h"
#include "beanStalkPac/BeanRules.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Timer.h"
#include "platform/Tween.h"
#include "shell/Tamsel.h"

namespace beanStalkPac {

namespace {

// Where a goblin or witch stops: the middle of the field for the clip's flying look.
double middleX(const platform::MovieClip& clip) { return (Tamsel::STAGEWIDTH - clip.width()) / 2; }

constexpr double kGoneX = -400;

}  // namespace

Hurdle::Hurdle(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq, const char* symbol)
    : hurdleSeq(seq), field_(field) {
    clip_ = platform::Runtime::current().assets().makeClip(symbol);
    clip_->gotoAndStop(kFlyFrame);
    clip_->setMouseEnabled(false);
    clip_->setMouseChildren(false);
    layer.addChild(clip_);
}

void Hurdle::dropTween(std::shared_ptr<platform::Tween>& tween) {
    if (!tween) return;
    tween->stop();
    // With its listeners gone, a tween that is still held for a moment cannot call back into the
    // monster.
    tween->removeAllEventListeners();
    platform::releaseLater(tween);
}

// clip_ stays set, so clip() still answers afterwards; a second call finds no parent and does
// nothing.
void Hurdle::takeClipAway() {
    if (!clip_) return;
    if (auto* parent = clip_->parent()) parent->removeChild(clip_.get());
}

// ---- Goblin and witch ----

VisitingHurdle::VisitingHurdle(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq,
                               const char* symbol, Visit visit)
    : Hurdle(field, layer, seq, symbol), visit_(visit) {}

void VisitingHurdle::fly(double fromX, double toX, double seconds, void (VisitingHurdle::*then)(platform::Event&)) {
    // One flight at a time: an older tween left running would write the same x.
    dropTween(tween_);
    tween_ = std::make_shared<platform::Tween>(clip_, "x", platform::easing::linear, fromX, toX, seconds);
    tween_->addEventListener(platform::events::MOTION_FINISH, this, then);
}

void VisitingHurdle::flyIn() {
    clip_->setY(visit_.y);
    // The middle is worked out from the width of the flying frame: a clip 200 wide on a stage 1000
    // wide would stop at x 400.
    fly(visit_.startX, middleX(*clip_), visit_.inSeconds, &VisitingHurdle::onArrived);
}

void VisitingHurdle::onArrived(platform::Event&) {
    dropTween(tween_);
    act();
}

void VisitingHurdle::act() {
    clip_->gotoAndStop(kActFrame);
    auto anim = clip_->find<platform::MovieClip>("_mc");
    if (anim) anim->gotoAndPlay(1);
    // The cues are asked for here, not in the constructor, where the subclass's override could not
    // yet be reached.
    cues_.follow(anim, actCues(), [this] { flyOut(); });
}

void VisitingHurdle::flyOut() {
    clip_->gotoAndStop(kFlyFrame);
    fly(clip_->x(), kGoneX, visit_.outSeconds, &VisitingHurdle::onFlownOut);
}

void VisitingHurdle::onFlownOut(platform::Event&) {
    removeHurdle();
    // The last thing: the page may drop this monster now (it keeps it until the event unwinds).
    field_.removeHurdle(hurdleSeq);
}

void VisitingHurdle::removeHurdle() {
    if (removed_) return;
    removed_ = true;
    dropTween(tween_);
    cues_.stop();
    takeClipAway();
}

// The visit reads start x, y, seconds in, seconds out: 4 seconds each way here, against the
// witch's 1 and 0.7.
Goblin::Goblin(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq)
    : VisitingHurdle(field, layer, seq, "$b_hd_goblin", {Tamsel::STAGEWIDTH + 200.0, 250, 4, 4}) {
    clip_->setX(Tamsel::STAGEWIDTH);
    flyIn();
}

// Must run here, while the members it uses still exist; after an earlier removal it does nothing.
Goblin::~Goblin() { removeHurdle(); }

std::vector<ClipCues::Cue> Goblin::actCues() {
    return {{kAttackCue, [this] { field_.playSnd("snd_monster_attack2"); }},
            {kBlastCue, [this] { field_.playSnd("snd_hurdle_off4"); }}};
}

Witch::Witch(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq)
    : VisitingHurdle(field, layer, seq, "$b_hd_witch", {Tamsel::STAGEWIDTH + 200.0, 300, 1, 0.7}) {
    clip_->setX(Tamsel::STAGEWIDTH + 200.0);
    flyIn();
}

Witch::~Witch() { removeHurdle(); }

std::vector<ClipCues::Cue> Witch::actCues() {
    return {{kDangerCue, [this] { field_.playSnd("snd_danger"); }}, {kSpellCue, [this] { field_.hintCloseCloud(); }}};
}

// ---- Bat ----

Bat::Bat(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq)
    : Hurdle(field, layer, seq, "$b_hd_bat") {
    drawBat();
    moveBat();
}

Bat::~Bat() { removeHurdle(); }

void Bat::drawBat() {
    field_.playSnd("snd_bat");
    static constexpr double kPlaces[3][2] = {{100, 100}, {880, 500}, {440, 300}};
    // The clamp keeps the index inside the table whatever the draw returns.
    const auto& at = kPlaces[std::clamp(field_.randRange(0, 2), 0, 2)];
    clip_->setX(at[0]);
    clip_->setY(at[1]);
}

void Bat::moveBat() {
    if (removed_) return;
    if (stayTimer_) {
        stayTimer_->stop();
        stayTimer_->removeAllEventListeners();
        platform::releaseLater(stayTimer_);
    }
    // The draws in this order: the two distances, then the two directions.
    double dx = field_.randRange(60, 600);
    double dy = field_.randRange(60, 600);
    // A draw of 0 or 1 turns the direction round, 2 or 3 keeps it: 200 with a draw of 1 becomes
    // -200.
    if (field_.randRange(0, 3) < 2) dx = -dx;
    if (field_.randRange(0, 3) < 2) dy = -dy;
    const double x = clip_->x(), y = clip_->y();
    const double toX = rules::batMove(x, dx, kFarX, kFieldW);
    const double toY = rules::batMove(y, dy, kFarY, kFieldH);
    moveX = toX - x;
    moveY = toY - y;
    // Despite its name, speed holds the move's duration in seconds; both tweens share it, so the
    // path is a straight line.
    speed = rules::batSeconds(field_.randRange(1, 2), moveX, moveY);
    dropTween(tweenX_);
    dropTween(tweenY_);
    tweenX_ = std::make_shared<platform::Tween>(clip_, "x", platform::easing::linear, x, toX, speed);
    tweenY_ = std::make_shared<platform::Tween>(clip_, "y", platform::easing::linear, y, toY, speed);
    // Both end on the same tick; the one on y says what follows.
    tweenY_->addEventListener(platform::events::MOTION_FINISH, this, &Bat::onMoved);
    const std::int32_t next = field_.randRange(1, 10);
    // What follows is settled before the flight starts. A 5 means the big act, with no stay drawn;
    // a 7 draws a stay, and 3 then gives a 3000 ms wait.
    bigNext_ = next == 1 || next == 5;
    stayTime = bigNext_ ? 0 : field_.randRange(1, 4);
}

void Bat::onMoved(platform::Event&) {
    dropTween(tweenX_);
    dropTween(tweenY_);
    if (bigNext_) {
        bigBat();
        return;
    }
    stayTimer_ = std::make_shared<platform::Timer>(stayTime * 1000, 1);
    stayTimer_->addEventListener(platform::events::TIMER_COMPLETE, this, &Bat::stayBat);
    stayTimer_->start();
}

void Bat::stayBat(platform::Event&) { moveBat(); }

void Bat::bigBat() {
    clip_->gotoAndStop(kActFrame);
    auto big = clip_->find<platform::MovieClip>("bat_mc");
    if (big) big->gotoAndPlay(1);
    cues_.follow(big, {}, [this] { endBigBat(); });
}

void Bat::endBigBat() {
    clip_->gotoAndStop(kFlyFrame);
    moveBat();
}

// Leaves the bat where it is, with removed_ untouched, so moveBat() can set it going again.
void Bat::stopBat() {
    if (stayTimer_) {
        stayTimer_->stop();
        stayTimer_->removeAllEventListeners();
        platform::releaseLater(stayTimer_);
    }
    if (tweenX_) tweenX_->stop();
    if (tweenY_) tweenY_->stop();
}

void Bat::removeHurdle() {
    if (removed_) return;
    // Set first, so that a moveBat() from here on returns at once.
    removed_ = true;
    stopBat();
    dropTween(tweenX_);
    dropTween(tweenY_);
    cues_.stop();
    takeClipAway();
}

}  // namespace beanStalkPac
