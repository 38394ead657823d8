/*
 * Turns a ring of banners by changing their horizontal scales frame by frame. Arrows and swipes
 * set speed_ and move target_pageNum; startMovePage then picks the leaving and arriving banner,
 * stepFrame runs on each frame, and finishStep tidies up and starts the next step until the target
 * is reached. During a step the position is worked out from the scales, at rest from the one
 * visible banner, so scale, visibility and isMoving_ have to change together. Gestures touch this
 * machinery when they end, either as a tap or as a turn.
 */
#include "HomeCarousel.h"

#include <cmath>
#include <cstdlib>

#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;

HomeCarousel::HomeCarousel(const std::shared_ptr<platform::Sprite>& holder,
                           std::vector<std::shared_ptr<platform::MovieClip>> banners)
    : holder_(holder), pageMc_ar(std::move(banners)) {
    // With no holder or a wrong number of banners nothing is wired up and inputOn_ stays false.
    if (!holder || pageMc_ar.size() != static_cast<std::size_t>(N)) return;
    // The holder is the one target of the gesture: a press on a banner is a press on it, and
    // it is left only when the pointer leaves the whole banner area.
    holder->setMouseChildren(false);
    holder->addEventListener(ev::MOUSE_DOWN, this, &HomeCarousel::startPageDrag);
    holder->addEventListener(ev::MOUSE_UP, this, &HomeCarousel::stopPageDrag);
    holder->addEventListener(ev::MOUSE_OUT, this, &HomeCarousel::stopPageDrag);
    inputOn_ = true;
}

HomeCarousel::~HomeCarousel() { end(); }

// May run more than once, since the destructor calls it again after a page has done so. ended_
// tells finishStep to stop when this was called from inside its onStep.
void HomeCarousel::end() {
    stopStepping();
    if (auto holder = holder_.lock()) {
        holder->removeEventListener(ev::MOUSE_DOWN, this, &HomeCarousel::startPageDrag);
        holder->removeEventListener(ev::MOUSE_UP, this, &HomeCarousel::stopPageDrag);
        holder->removeEventListener(ev::MOUSE_OUT, this, &HomeCarousel::stopPageDrag);
        holder->removeEventListener(ev::MOUSE_MOVE, this, &HomeCarousel::pageDrag);
    }
    gesture_ = false;
    inputOn_ = false;
    ended_ = true;
}

// Rounds to the nearest tab and wraps: 4.3 gives 4, while 4.6 rounds to 5 and becomes 0.
int HomeCarousel::currentTab() const { return wrap(static_cast<int>(std::floor(current_pageNum + 0.5))); }

void HomeCarousel::resetAt(int tab) {
    stopStepping();
    tab = wrap(tab);
    current_pageNum = tab;
    target_pageNum = tab;
    isMoving_ = false;
    // All banners are put back, not just the new one, because a turn cut off midway leaves two of
    // them squeezed and one shifted.
    for (int i = 0; i < N; ++i) {
        auto& b = pageMc_ar[i];
        b->setVisible(i == tab);
        b->setScaleX(1);
        b->setX(0);
    }
}

void HomeCarousel::setCurrentPage() {
    if (pageMc_ar.size() != static_cast<std::size_t>(N)) return;
    if (stepping_ || isMoving_) {
        // The pair of the running step: a is the one that comes first in ring order.
        const int a = direction_ == 1 ? curMovePage : nextMovePage;
        // Turning right from 4 to 0 with banner 4 at scale 0.7 gives 4.3. Turning left from 0 to
        // 4, a is the arriving banner 4; at scale 0 it gives 5, which the fmod brings back to 0,
        // the tab being left.
        double p = a + 1 - pageMc_ar[a]->scaleX();
        p = std::fmod(p, double(N));
        if (p < 0) p += N;
        current_pageNum = p;
        return;
    }
    for (int i = 0; i < N; ++i)
        if (pageMc_ar[i]->visible()) {
            current_pageNum = i;
            return;
        }
}

void HomeCarousel::leftMove() {
    speed_ = ARROW_SPEED;
    initStartLeftMove();
}

void HomeCarousel::rightMove() {
    speed_ = ARROW_SPEED;
    initStartRightMove();
}

void HomeCarousel::initStartRightMove() {
    setCurrentPage();
    // The listener and the two banners of the running step stay as they are; finishStep finds the
    // new target and goes on. The new speed_ already applies to the step under way.
    if (isMoving_ && direction_ == 1) {
        // Same direction: the running turn only ends one tab further.
        target_pageNum = wrap(target_pageNum + 1);
        return;
    }
    if (!isMoving_) {
        target_pageNum = target_pageNum + 1;
    } else {
        // Reversal: go back to the banner being left, dropping any further tabs asked for.
        stopStepping();
        // Example: a left turn from 2 to 1 caught at 1.3 gets 1 + 1 = 2 as its target, so banner 2
        // grows back. From 4.3 the sum is 5, which the wrap below makes 0.
        target_pageNum = static_cast<int>(std::floor(current_pageNum)) + 1;
    }
    target_pageNum = wrap(target_pageNum);
    direction_ = 1;
    startMovePage();
}

void HomeCarousel::initStartLeftMove() {
    setCurrentPage();
    if (isMoving_ && direction_ == 0) {
        target_pageNum = wrap(target_pageNum - 1);
        return;
    }
    if (!isMoving_) {
        target_pageNum = target_pageNum - 1;
    } else {
        stopStepping();
        // The mirror case: a right turn from 1 to 2 caught at 1.3 gets 2 - 1 = 1.
        target_pageNum = static_cast<int>(std::ceil(current_pageNum)) - 1;
    }
    target_pageNum = wrap(target_pageNum);
    direction_ = 0;
    startMovePage();
}

void HomeCarousel::startMovePage() {
    // This ends a chain of steps. Each finished step leaves a whole number in current_pageNum, so
    // comparing doubles exactly works here.
    if (current_pageNum == static_cast<double>(target_pageNum)) {
        isMoving_ = false;
        return;
    }
    if (direction_ == 1) {
        // At 1.3, going right means banner 1 leaves and 2 arrives; going left, the ceil below
        // makes 2 leave and 1 arrive. A reversed step therefore keeps the same pair with the roles
        // swapped, and the scales carry on from where they were.
        curMovePage = wrap(static_cast<int>(std::floor(current_pageNum)));
        nextMovePage = wrap(curMovePage + 1);
    } else {
        curMovePage = wrap(static_cast<int>(std::ceil(current_pageNum)));
        nextMovePage = wrap(curMovePage - 1);
    }
    auto& arriving = pageMc_ar[nextMovePage];
    // A fresh banner grows from nothing; one caught part way by a reversal keeps its scale.
    if (arriving->scaleX() == 1) arriving->setScaleX(0);
    // Shown as soon as it has a width: a banner of no width would still be hit by the pointer.
    arriving->setVisible(arriving->scaleX() > 0);
    for (int i = 0; i < N; ++i)
        if (i != curMovePage && i != nextMovePage) pageMc_ar[i]->setVisible(false);
    pageMc_ar[curMovePage]->setVisible(true);
    isMoving_ = true;
    stepping_ = true;
    if (direction_ == 1)
        addEventListener(ev::ENTER_FRAME, this, &HomeCarousel::rightPage);
    else
        addEventListener(ev::ENTER_FRAME, this, &HomeCarousel::leftPage);
}

// Both listeners are removed whatever the direction, so callers need not know which one is
// running.
void HomeCarousel::stopStepping() {
    removeEventListener(ev::ENTER_FRAME, this, &HomeCarousel::rightPage);
    removeEventListener(ev::ENTER_FRAME, this, &HomeCarousel::leftPage);
    stepping_ = false;
}

void HomeCarousel::rightPage(Event&) { stepFrame(true); }

void HomeCarousel::leftPage(Event&) { stepFrame(false); }

void HomeCarousel::stepFrame(bool right) {
    auto& leaving = pageMc_ar[curMovePage];
    auto& arriving = pageMc_ar[nextMovePage];
    // The last piece, no wider than one step of speed_, is left to finishStep, so the leaving
    // scale never reaches 0 or goes below it here.
    if (leaving->scaleX() > speed_) {
        leaving->setScaleX(leaving->scaleX() - speed_);
        arriving->setScaleX(1 - leaving->scaleX());
        arriving->setVisible(true);
        // The left one of the pair rests at x 0 and the other is placed at its right edge. Going
        // right the leaving banner is the left one, going left it is the arriving one.
        if (right)
            arriving->setX(leaving->x() + leaving->width());
        else
            leaving->setX(arriving->x() + arriving->width());
        return;
    }
    finishStep();
}

// Order matters. The leaving banner must be hidden and isMoving_ cleared before setCurrentPage,
// which then finds the arriving banner as the one visible. Its scale goes back to 1 because
// startMovePage takes any other scale for a step caught midway. onStep comes after that, as it
// reads the new position.
void HomeCarousel::finishStep() {
    stopStepping();
    auto& leaving = pageMc_ar[curMovePage];
    auto& arriving = pageMc_ar[nextMovePage];
    leaving->setVisible(false);
    leaving->setScaleX(1);
    leaving->setX(0);
    arriving->setScaleX(1);
    arriving->setX(0);
    isMoving_ = false;
    setCurrentPage();
    if (onStep) onStep();
    // The page may have been ended from inside the drawing; nothing more then.
    if (ended_) return;
    startMovePage();
}

void HomeCarousel::startPageDrag(Event& e) {
    if (!inputOn_) return;
    auto& m = static_cast<platform::MouseEvent&>(e);
    setCurrentPage();
    // Both start at the press, so a press without any move measures a distance of 0 and counts as
    // a tap.
    startX = saveX = static_cast<std::int32_t>(m.localX());
    gesture_ = true;
    if (auto holder = holder_.lock()) holder->addEventListener(ev::MOUSE_MOVE, this, &HomeCarousel::pageDrag);
}

void HomeCarousel::pageDrag(Event& e) {
    if (!gesture_) return;
    auto& m = static_cast<platform::MouseEvent&>(e);
    const auto x = static_cast<std::int32_t>(m.localX());
    // Holds just the latest move, not the whole distance. A finger going left gives a positive
    // weight, which turns the ring right.
    moveWeight = saveX - x;
    saveX = x;
}

void HomeCarousel::stopPageDrag(Event&) {
    // Release and leaving the holder both end here; the flag lets the first one act and drops the
    // second.
    if (!gesture_) return;
    endGesture();
    if (std::abs(startX - saveX) < TAP_SLOP) {
        clickBanner();
        return;
    }
    // The last move sets the speed: 76 px give 0.1 of a banner per frame, while 19 px would give
    // 0.025 and are raised to 0.05.
    speed_ = moveWeight / SWIPE_DIVISOR;
    if (speed_ < 0) {
        speed_ = std::max(-speed_, MIN_SWIPE_SPEED);
        initStartLeftMove();
    } else {
        speed_ = std::max(speed_, MIN_SWIPE_SPEED);
        initStartRightMove();
    }
}

void HomeCarousel::endGesture() {
    gesture_ = false;
    if (auto holder = holder_.lock()) holder->removeEventListener(ev::MOUSE_MOVE, this, &HomeCarousel::pageDrag);
}

void HomeCarousel::clickBanner() {
    // The holder takes no more presses: one tap leaves the page.
    if (auto holder = holder_.lock()) {
        holder->removeEventListener(ev::MOUSE_DOWN, this, &HomeCarousel::startPageDrag);
        holder->removeEventListener(ev::MOUSE_UP, this, &HomeCarousel::stopPageDrag);
        holder->removeEventListener(ev::MOUSE_OUT, this, &HomeCarousel::stopPageDrag);
    }
    // Cleared before onTap, which may leave the page and call end() on this carousel before it
    // returns.
    inputOn_ = false;
    Tamsel::playTapSnd();
    if (onTap) onTap(currentTab());
}
