#pragma once
// The banner carousel of the home page: a ring of five banners, turned one tab at a time by
// the arrows or by a swipe. A step squeezes the banner shown and grows its neighbour in its
// place; the banners do not follow the finger, a swipe only starts a turn when it ends. A
// still tap opens the tab shown.
//
// The position p runs over [0, 5): at rest the tab shown; during a step between the banners
// a and a + 1 (ring order) it is a + 1 - (scale of a).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"

class HomeCarousel : public platform::EventDispatcher {
public:
    static constexpr int N = 5;
    // The arrows' speed: a tenth of a banner per frame.
    static constexpr double ARROW_SPEED = 0.1;
    static constexpr double MIN_SWIPE_SPEED = 0.05;
    static constexpr double SWIPE_DIVISOR = 760;
    // A gesture that ends closer than this to where it began is a tap.
    static constexpr int TAP_SLOP = 10;

    // `holder` takes the pointer; `banners` are its children by tab, origin at their left edge.
    HomeCarousel(const std::shared_ptr<platform::Sprite>& holder,
                 std::vector<std::shared_ptr<platform::MovieClip>> banners);
    ~HomeCarousel() override;

    // Called after every step with the new whole position (the home page draws that tab).
    std::function<void()> onStep;
    // Called for a tap with the tab shown.
    std::function<void(int tab)> onTap;

    // At rest on `tab`: only that banner shown, at full width.
    void resetAt(int tab);
    // The arrows.
    void leftMove();
    void rightMove();
    // Stops stepping and the gesture for good.
    void end();

    double position() const { return current_pageNum; }
    int target() const { return target_pageNum; }
    bool isMoving() const { return isMoving_; }
    double speed() const { return speed_; }
    std::uint32_t direction() const { return direction_; }
    // The whole tab at rest (the nearest one while turning).
    int currentTab() const;
    bool inputEnabled() const { return inputOn_; }

private:
    void setCurrentPage();
    void initStartRightMove();
    void initStartLeftMove();
    void startMovePage();
    void stopStepping();
    void rightPage(platform::Event& e);
    void leftPage(platform::Event& e);
    // One frame of a step: the leaving page narrows and the arriving one widens beside it,
    // after it going right; going left the leaving page is the one placed after.
    void stepFrame(bool right);
    void finishStep();
    void startPageDrag(platform::Event& e);
    void pageDrag(platform::Event& e);
    void stopPageDrag(platform::Event& e);
    void endGesture();
    void clickBanner();
    static int wrap(int i) { return ((i % N) + N) % N; }

    std::weak_ptr<platform::Sprite> holder_;
    std::vector<std::shared_ptr<platform::MovieClip>> pageMc_ar;
    double current_pageNum = 0;
    int target_pageNum = 0;
    int curMovePage = 0;
    int nextMovePage = 0;
    bool isMoving_ = false;
    bool stepping_ = false;
    std::uint32_t direction_ = 0;
    double speed_ = 0;
    std::int32_t startX = 0, saveX = 0, moveWeight = 0;
    bool gesture_ = false;
    bool inputOn_ = false;
    bool ended_ = false;
};
