#pragma once
// The beanstalk game page as the objects of its field see it: the clouds, the battle items and
// the monsters hold the page by this interface and call only what is here. The page
// (GamePage) implements it; a test gives a small fake of its own.
//
// What the page makes and owns, and how:
//   Cloud(field, cloud layer, kind 0..5, sky stage, word, meaning, index in cloud_ar)
//   Bat / Witch / Goblin(field, monster layer, number), kept in the page's monster list
//   BeanItem(field, module clip bean_mc, game genie's mana, dex)
// Each has an end() (or removeCloud(2) / removeHurdle() / removeItem()) that cancels its
// timers, tweens, cues and sounds; nothing of it fires afterwards.
//
// Removals come back into the page from inside the object's own handler (a cloud's last rain
// frame, a witch's flight out): the page takes the object out of its list but keeps it alive
// until the event has unwound (platform::Runtime::release), so the call returns into a live
// object. A removal changes cloud_ar and the monster list; the page never walks a list with a
// loop that such a removal could change under it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace beanStalkPac {

class Bg;
class Cloud;

class BeanField {
public:
    virtual ~BeanField() = default;

    // The clouds on screen, oldest first; a cloud's index here is its seq. Written only by the
    // page (made, removed, renumbered); read by the items and the monsters.
    std::vector<std::shared_ptr<Cloud>> cloud_ar;
    // A time stop runs: set and cleared by BeanItem, read by the clouds and the sky.
    bool isStoping = false;

    // The game's inclusive random whole number: every draw of the field comes from here.
    virtual std::int32_t randRange(std::int32_t min, std::int32_t max) = 0;
    // An effect sound by its name ("snd_cloud", "snd_timeover", ...): silent unless effect
    // sounds are on; an unknown name plays nothing.
    virtual void playSnd(std::string_view name) = 0;

    // The score's combo: a cloud reads it for its sound and zeroes it when it starts pass 2 to 4.
    virtual std::uint32_t& combo() = 0;
    // The sky: its stage chooses a new cloud's look; a time stop holds and releases it.
    virtual Bg& sky() = 0;

    // Energy taken for a damage kind: a cloud's kind when it leaves after pass 4, 3 a bomb,
    // 6 a lightning strike (the page draws the strike's share).
    virtual void damage(std::int32_t kind) = 0;
    // True when the energy is gone, or every cloud is made and none is left.
    virtual bool isChkGameEnd() = 0;
    // A bomb or strike emptied the energy while its animation plays: everything but the
    // cloud at `seq` is swept; that cloud becomes index 0.
    virtual void gameEndBefore(std::int32_t seq) = 0;
    // Scores and shows the answer to cloud_ar[index] (typed, or a dictionary's pick).
    virtual void correctShow(std::int32_t index) = 0;
    // A cloud has taken its clip away: 0 gone (flew out, exploded, struck the genie down),
    // 1 solved, 2 swept by the page.
    virtual void removeCloud(std::int32_t seq, std::uint32_t flag) = 0;

    // The cloud timer: cancelled when a time stop begins; the next cloud 5 s after it ends.
    virtual void stopMakeCloud() = 0;
    virtual void startMakeCloud() = 0;

    // The witch's spell: every live cloud shows its locked look and gets no further hint.
    virtual void hintCloseCloud() = 0;
    // A goblin or witch has flown out and taken its clip away.
    virtual void removeHurdle(std::uint32_t seq) = 0;
};

}  // namespace beanStalkPac
