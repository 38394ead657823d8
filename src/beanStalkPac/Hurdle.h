#pragma once
// The monsters of the beanstalk field: a bat that roams the upper half for the rest of the
// game, a goblin that flies in, sets off a bomb over the field and flies out, and a witch that
// flies in, casts a spell that locks the hints of every cloud then alive, and flies out. None
// hurts the genie or touches the score; a pause of the app or a time stop does not hold them.
//
// Each is made on the page's monster layer with the number the page gave it and starts its
// first move at once. removeHurdle() (the page sweeping its monsters, or the destructor) ends
// its moves, waits and cues and takes its clip away without a word to the page, so a sweep
// never sees its list change; a goblin or witch that has flown out removes itself the same
// way and then reports its number with the field's removeHurdle(seq), as the last thing it
// does. Its sounds go through the field's playSnd.
#include <cstdint>
#include <memory>

#include "beanStalkPac/ClipCues.h"
#include "platform/Lifetime.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MovieClip;
class Timer;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class BeanField;

class Hurdle : public platform::Lifetime {
public:
    static constexpr int kFlyFrame = 1, kActFrame = 2;

    virtual ~Hurdle() = default;
    Hurdle(const Hurdle&) = delete;
    Hurdle& operator=(const Hurdle&) = delete;

    virtual void removeHurdle() = 0;

    const std::uint32_t hurdleSeq;
    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

protected:
    Hurdle(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq, const char* symbol);
    // Stops a tween and lets it go once the event that may come from it has unwound.
    static void dropTween(std::shared_ptr<platform::Tween>& tween);
    // The clip off its layer, for good.
    void takeClipAway();

    BeanField& field_;
    std::shared_ptr<platform::MovieClip> clip_;
};

// A goblin or a witch: fly in to the middle, play the act, fly out, report.
class VisitingHurdle : public Hurdle {
public:
    void removeHurdle() override;

    bool acting() const { return cues_.following(); }
    const std::shared_ptr<platform::Tween>& flight() const { return tween_; }

protected:
    struct Visit {
        double startX, y, inSeconds, outSeconds;
    };
    VisitingHurdle(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq, const char* symbol,
                   Visit visit);
    void flyIn();
    // The cues of the act's animation `_mc` (frame 2 of the clip).
    virtual std::vector<ClipCues::Cue> actCues() = 0;

private:
    void onArrived(platform::Event& e);
    void onFlownOut(platform::Event& e);
    void act();
    void flyOut();
    void fly(double fromX, double toX, double seconds, void (VisitingHurdle::*then)(platform::Event&));

    Visit visit_;
    std::shared_ptr<platform::Tween> tween_;
    ClipCues cues_;
    bool removed_ = false;
};

class Goblin : public VisitingHurdle {
public:
    static constexpr int kAttackCue = 2, kBlastCue = 29;
    Goblin(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq);
    ~Goblin() override;

private:
    std::vector<ClipCues::Cue> actCues() override;
};

class Witch : public VisitingHurdle {
public:
    static constexpr int kDangerCue = 10, kSpellCue = 13;
    Witch(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq);
    ~Witch() override;

private:
    std::vector<ClipCues::Cue> actCues() override;
};

class Bat : public Hurdle {
public:
    static constexpr double kFarX = 880, kFarY = 860, kFieldW = 1080, kFieldH = 960;
    Bat(BeanField& field, platform::DisplayObjectContainer& layer, std::uint32_t seq);
    ~Bat() override;

    void moveBat();
    void stopBat();
    void removeHurdle() override;

    double moveX = 0, moveY = 0, speed = 0, stayTime = 0;
    bool waiting() const { return stayTimer_ != nullptr; }
    bool big() const { return cues_.following(); }

private:
    void drawBat();
    void onMoved(platform::Event& e);
    void stayBat(platform::Event& e);
    void bigBat();
    void endBigBat();

    std::shared_ptr<platform::Tween> tweenX_, tweenY_;
    std::shared_ptr<platform::Timer> stayTimer_;
    bool bigNext_ = false;
    ClipCues cues_;
    bool removed_ = false;
};

}  // namespace beanStalkPac
