/*
 * Places rows in a masked sprite, measures their extent and gives the scroller the distance it may
 * travel. The order is clear(), add() for each row, then layout(), since only layout() turns the
 * measured length into the range and pulls the position back inside it. Taps are judged apart from
 * scrolling, by comparing the list's position at press and at release.
 */
#include "FriendList.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "shell/FlingScroller.h"

namespace friends {

namespace {
// Used for the first scroller and for the one stop() makes, so dragging feels the same after a
// stop.
FlingScroller::Config listConfig() {
    FlingScroller::Config c;
    c.negativeLimits = false;
    c.sampleFromPress = true;
    c.fling.minSpeed = 1;
    c.fling.divisor = 30;
    return c;
}
}  // namespace

FriendList::FriendList(const std::shared_ptr<platform::MovieClip>& page, Axis axis, bool overscroll)
    : axis_(axis), overscroll_(overscroll) {
    list_ = platform::make<platform::Sprite>();
    list_->setName("list_mc");
    auto mask = page ? std::dynamic_pointer_cast<platform::MovieClip>(page->getChildByName("mask_mc")) : nullptr;
    // Without a mask the list stays at the page's origin and the window counts as 0, so the range
    // becomes the whole length.
    if (mask) {
        list_->setX(mask->x());
        list_->setY(mask->y());
        window_ = axis_ == Axis::Vertical ? mask->height() : mask->width();
        windowCross_ = axis_ == Axis::Vertical ? mask->width() : mask->height();
    }
    // Read after the list has moved to the mask, because this is the position every later limit is
    // measured from.
    rest_ = axis_ == Axis::Vertical ? list_->y() : list_->x();
    if (page) page->addChild(list_);
    if (mask) list_->setMask(mask);
    scroller_ = std::make_shared<FlingScroller>(list_, 0, 0, listConfig());
}

FriendList::~FriendList() { end(); }

double FriendList::position() const { return axis_ == Axis::Vertical ? list_->y() : list_->x(); }

// The old range stays in force until the next layout().
void FriendList::clear() {
    list_->removeChildren();
    list_->graphics().clear();
    length_ = cross_ = 0;
}

void FriendList::add(const std::shared_ptr<platform::DisplayObject>& row, double offset) {
    if (axis_ == Axis::Vertical)
        row->setY(offset);
    else
        row->setX(offset);
    list_->addChild(row);
    const double along = axis_ == Axis::Vertical ? row->height() : row->width();
    const double across = axis_ == Axis::Vertical ? row->width() : row->height();
    // The far edge of the furthest row counts, whatever the order of adding. Three rows 240 high
    // at 0, 250 and 500 give 500 + 240 = 740.
    length_ = std::max(length_, offset + along);
    cross_ = std::max(cross_, across);
}

void FriendList::layout() {
    // A transparent fill under the rows: a press between them drags the list too.
    list_->graphics().clear();
    const double length = length_;
    if (list_->numChildren() > 0) {
        list_->graphics().beginFill(0xFFFFFF, 0);
        // At least as wide as the window, so a press beside narrow rows also lands on the list.
        const double across = std::max(cross_, windowCross_);
        if (axis_ == Axis::Vertical)
            list_->graphics().drawRect(0, 0, across, length);
        else
            list_->graphics().drawRect(0, 0, length, across);
        list_->graphics().endFill();
    }
    const double margin = overscroll_ ? window_ * 0.1 : 0;
    // With a window of 600 and overscroll, the margin is 60: rows 1000 long give 1000 - 600 + 60 =
    // 460, and rows 500 long give -40, which sends the list back to rest.
    range_ = static_cast<std::int32_t>(std::trunc(length - window_ + margin));
    if (axis_ == Axis::Vertical)
        scroller_->limitHeight = range_;
    else
        scroller_->limitWidth = range_;
    // Below 0 the list goes back to rest; a list that still scrolls stays within its range.
    double pos = position();
    if (range_ < 0)
        pos = rest_;
    else
        pos = std::clamp(pos, rest_ - range_, rest_);
    if (axis_ == Axis::Vertical)
        list_->setY(pos);
    else
        list_->setX(pos);
}

void FriendList::press(const std::string& key) {
    pressKey_ = key;
    pressPos_ = position();
}

bool FriendList::accepts(const std::string& key) const {
    // Where it stood: a drag that never moved may still leave rounding dust behind.
    constexpr double STILL = 1e-6;
    // The empty key is ruled out on its own, since clearPress() leaves pressKey_ empty and two
    // empty keys would otherwise match.
    return !key.empty() && key == pressKey_ && std::abs(position() - pressPos_) < STILL;
}

void FriendList::stop() {
    if (!scroller_) return;
    // Ending the scroller stops a drag and a fling; a fresh one takes the same rest and range.
    scroller_->end();
    auto fresh = std::make_shared<FlingScroller>(list_, 0, 0, listConfig());
    // Rest and limits are copied because the list may stand anywhere in its range now, and they
    // have to be read before the old scroller is moved away below.
    fresh->initX = scroller_->initX;
    fresh->initY = scroller_->initY;
    fresh->limitWidth = scroller_->limitWidth;
    fresh->limitHeight = scroller_->limitHeight;
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(scroller_));
    scroller_ = std::move(fresh);
}

// The scroller is kept, so after an explicit end() the destructor ends it once more.
void FriendList::end() {
    if (scroller_) scroller_->end();
}

}  // namespace friends
