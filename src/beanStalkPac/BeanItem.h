#pragma once
// The beanstalk game's two items, as two buttons with a count each at the top left of the
// module clip: the time stop and the dictionary. Their number and strength come from the game
// genie's magic and dexterity (BeanRules). A time stop holds the live clouds (each shows its
// clock), the cloud timer and the sky for its seconds while the child can still type; its
// end brings the next cloud 5 s later. A dictionary solves some live clouds at random, scored
// as typed answers.
//
// A pause of the app holds a running time stop's remaining time (pause / resume); the page's
// resume() leaves the cloud timer off while the stop runs, and the clouds stay held by it.
// removeItem() (and the destructor) cancels the stop timer and takes the panel away; nothing
// of it fires afterwards.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Lifetime.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MovieClip;
class Timer;
}  // namespace platform

namespace beanStalkPac {

class BeanField;

class BeanItem : public platform::Lifetime {
public:
    enum Kind : std::uint32_t { TimeStop = 0, Dictionary = 1 };
    static constexpr double kPanelX = 25, kPanelY = 30;
    static constexpr int kUsableFrame = 1, kUnusableFrame = 2;

    // The panel goes on `beanMc`; the items start usable (the page disables them at once).
    BeanItem(BeanField& field, platform::DisplayObjectContainer& beanMc, double mana, double dex);
    ~BeanItem();
    BeanItem(const BeanItem&) = delete;
    BeanItem& operator=(const BeanItem&) = delete;

    void makeItem(double mana, double dex);
    void enableItem(bool isEnable);
    // A tap on an item: the tap sound, then the item's effect when one is left.
    void useItem(Kind kind);
    void deleteItem(Kind kind);
    void drawUseItem(Kind kind);
    // The stop timer has run out.
    void resumeTime();
    // Ends a running time stop without a cloud timer and disables both items.
    void stopItem();
    // The app goes to the background and back: a running stop's time waits meanwhile.
    void pause();
    void resume();
    void removeItem();

    std::uint32_t count(Kind kind) const { return item_ar[kind]; }
    double stopSeconds() const { return stopTime; }
    std::uint32_t cloudsPerDictionary() const { return dicNum; }
    bool stopRunning() const { return stopOn_; }
    // The stop's time still to run, in ms (0 when none runs).
    double stopMsLeft() const;
    std::shared_ptr<platform::MovieClip> button(Kind kind) const;
    std::shared_ptr<platform::MovieClip> countClip(Kind kind) const;
    bool usable(Kind kind) const { return usable_[kind]; }

private:
    void showItem(Kind kind, bool usable);
    void onTapTime(platform::Event& e);
    void onTapDictionary(platform::Event& e);
    void listen(Kind kind, bool on);
    void onStopTimer(platform::Event& e);
    void armStopTimer(double ms);
    void dropStopTimer();
    // Every cloud held or released by the time stop.
    void holdClouds(bool hold);

    BeanField& field_;
    std::array<std::uint32_t, 2> item_ar{};
    double stopTime = 0;
    std::uint32_t dicNum = 0;
    std::array<bool, 2> usable_{};
    std::shared_ptr<platform::MovieClip> box_, panel_;
    std::shared_ptr<platform::Timer> stopTimer_;
    double stopLeftMs_ = 0;  // while the app is away
    bool stopOn_ = false;
    bool paused_ = false;
};

}  // namespace beanStalkPac
