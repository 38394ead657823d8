#pragma once
// The battle's working copy of a genie: its energy, its gauge and damage number in the page's
// genie holder, and the face a game situation gives its character. Nothing done to the copy
// (the +30 boosts, the energy, the faces) reaches the stored genie.
//
// The holder clip holds `energy_m` (labels "open" and "close"; its `talkingbox_gauge.gauge`
// has 100 frames, frame n showing n per cent lost) and `damage_m` (frame 2 for damage kind 0,
// 1 for the others; `_mc.point_m.num` with the digit places num_0 .. num_4, num_4 the sign).
#include <cstdint>
#include <memory>
#include <string_view>

#include "account/Genie.h"

namespace platform {
class MovieClip;
class DisplayObjectContainer;
}  // namespace platform

namespace kingOfvalley {

// The face frame (1 to 5) a game situation gives a character (1 to 6); 0 for any other text or
// character. The beanstalk genie shows the same faces.
int situationFace(std::string_view kind, std::uint32_t charID);

class ValleyGenie : public Genie {
public:
    // A copy of `stored` shown in `holder`; the character clip is made at its face, then shows
    // "normal", at (0, 0), in no parent yet.
    ValleyGenie(const Genie& stored, std::shared_ptr<platform::MovieClip> holder);
    ~ValleyGenie() override;

    void setXY(double x, double y);
    void damageInit();
    // Full and current energy n (the battle passes the whole part of phy + 23).
    void initEnergy(std::uint32_t n);
    // Takes `sub` off the current energy, never below 0; the new current energy.
    std::uint32_t setEnergy(std::uint32_t sub);
    std::uint32_t getEnergy() const;
    std::uint32_t getCurEnergy() const { return curPhy; }
    void drawEnergy();
    // The damage number in the style of a damage kind (at most four digits are shown).
    void drawDamage(std::uint32_t kind, std::uint32_t damage);
    // The face of a game situation ("hope", "good", "bad", ...); others change nothing.
    void situation(std::string_view kind);
    void openEnergyBar();
    void closeEnergyBar();
    void isVisibleEnergyBar(bool show);
    void removeChildMc();
    void addChildMc(platform::DisplayObjectContainer& parent);
    void stop() {}
    void resume() {}
    void end();

    // The frame the character clip shows now.
    int faceFrame() const;
    const std::shared_ptr<platform::MovieClip>& holder() const { return p_mc; }

private:
    std::uint32_t curPhy = 0;
    std::shared_ptr<platform::MovieClip> p_mc;
    platform::DisplayObjectContainer* genieParent = nullptr;
};

}  // namespace kingOfvalley
