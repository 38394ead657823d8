#pragma once
// A list of rows that scrolls inside its window (the art's mask_mc), by the friend pages' rule:
// a press anywhere on the list drags it along its axis within [rest - range, rest], only while
// the range is above 0; the speed is measured from each press, and any non-zero last move
// flings on by speed^2 / 30 px over speed / 900 s on a strong ease-out, never past the range.
//
// The range is the list's length minus the window's, plus (for the vertical lists) a tenth of
// the window, cut to whole pixels; a list whose range falls below 0 goes back to rest.
//
// The tap rule of the rows' buttons: a press records its key and where the list stood; a
// release acts only when its key is the last one pressed and the list has not moved since,
// so a finger that drags the list never sets off the button it started on.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/MovieClip.h"
#include "platform/Sprite.h"

class FlingScroller;

namespace friends {

class FriendList {
public:
    enum class Axis { Vertical, Horizontal };

    // The list goes on `page` at the window's position, masked by it.
    FriendList(const std::shared_ptr<platform::MovieClip>& page, Axis axis, bool overscroll);
    ~FriendList();
    FriendList(const FriendList&) = delete;
    FriendList& operator=(const FriendList&) = delete;

    const std::shared_ptr<platform::Sprite>& content() const { return list_; }
    // Takes the rows off; the list keeps its position.
    void clear();
    // A row at `offset` px from the list's start along its axis.
    void add(const std::shared_ptr<platform::DisplayObject>& row, double offset);
    // After the rows are in: the hit area over the whole list and the range.
    void layout();

    std::int32_t range() const { return range_; }
    double rest() const { return rest_; }
    double position() const;

    // The tap rule.
    void press(const std::string& key);
    bool accepts(const std::string& key) const;
    void clearPress() { pressKey_.clear(); }

    // A drag or a fling under way stops where it is.
    void stop();
    const FlingScroller* scroller() const { return scroller_.get(); }
    // Stops everything and takes the list's handlers off; the clip stays where it is.
    void end();

private:
    Axis axis_;
    bool overscroll_;
    std::shared_ptr<platform::Sprite> list_;
    std::shared_ptr<FlingScroller> scroller_;
    double rest_ = 0;
    double window_ = 0, windowCross_ = 0;
    double length_ = 0, cross_ = 0;  // extent of the rows along and across the axis
    std::int32_t range_ = 0;
    std::string pressKey_;
    double pressPos_ = 0;
};

}  // namespace friends
