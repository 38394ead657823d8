/*
 * Shows a genie in battle: its face, its energy gauge and the damage number thrown up by a hit.
 * The object works on its own copy of a stored genie and draws into clips found by path under the
 * holder, skipping those that are absent. initEnergy() sets the full and current energy,
 * setEnergy() lowers the current one, and drawEnergy() then has to be called to move the gauge.
 * drawDamage() shows a number and the hurt face but leaves the energy as it is.
 */
#include "kingOfvalley/ValleyGenie.h"

#include <algorithm>
#include <array>
#include <string>

#include "kingOfvalley/ValleyRules.h"
#include "platform/MovieClip.h"

namespace kingOfvalley {

namespace {

// The values are frame numbers of genie_mc. They start at 1, which leaves 0 free for
// situationFace() to mean no face.
enum Face { Better = 1, Good = 2, Normal = 3, Bad = 4, Worse = 5 };

struct SituationFaces {
    std::string_view situation;
    std::array<Face, 6> byCharacter;
};

// The columns stand for charID 1 to 6 in order: "hope" for charID 4 reads the fourth entry,
// Normal, so frame 3.
constexpr std::array<SituationFaces, 10> kFaces{{
    {"hope", {Good, Good, Good, Normal, Normal, Normal}},
    {"idle", {Normal, Normal, Normal, Normal, Normal, Normal}},
    {"good", {Good, Good, Good, Good, Good, Good}},
    {"great", {Better, Better, Better, Good, Better, Better}},
    {"bad", {Worse, Bad, Worse, Bad, Worse, Bad}},
    {"damage", {Worse, Worse, Worse, Worse, Bad, Worse}},
    {"worst", {Bad, Worse, Bad, Worse, Bad, Worse}},
    {"excellent", {Better, Better, Good, Better, Good, Better}},
    {"fail", {Worse, Worse, Worse, Worse, Worse, Worse}},
    {"success", {Better, Better, Better, Better, Better, Better}},
}};

constexpr int kDamagePlaces = 4;  // num_0 .. num_3; num_4 holds the sign

std::shared_ptr<platform::MovieClip> clipIn(const std::shared_ptr<platform::MovieClip>& parent, std::string_view path) {
    return parent ? parent->template find<platform::MovieClip>(path) : nullptr;
}

}  // namespace

// Builds a new Genie from the stored values, so the battle's energy changes stay out of the stored
// genie.
ValleyGenie::ValleyGenie(const Genie& stored, std::shared_ptr<platform::MovieClip> holder)
    : Genie(stored.seq, stored.charID, stored.boss, stored.basicFace, stored.level, stored.exp, stored.phy, stored.mana,
            stored.dex, stored.limitLevel),
      p_mc(std::move(holder)) {
    drawGenie();
    if (genie_mc) {
        genie_mc->gotoAndStop(Normal);
        genie_mc->setX(0);
        genie_mc->setY(0);
    }
}

ValleyGenie::~ValleyGenie() { end(); }

void ValleyGenie::setXY(double x, double y) {
    if (!genie_mc) return;
    genie_mc->setX(x);
    genie_mc->setY(y);
}

void ValleyGenie::damageInit() {
    for (const char* path : {"damage_m._mc", "damage_m._mc.point_m"}) {
        if (auto c = clipIn(p_mc, path)) c->gotoAndStop(1);
    }
}

// Overwrites the copied phy, which from here on serves as the full energy the gauge is measured
// against.
void ValleyGenie::initEnergy(std::uint32_t n) {
    phy = n;
    curPhy = n;
}

// Takes `sub` off the current energy and returns what is left. The comparison comes first because
// the values are unsigned: 30 less 50 gives 0 instead of wrapping to a huge number.
std::uint32_t ValleyGenie::setEnergy(std::uint32_t sub) {
    curPhy = sub >= curPhy ? 0 : curPhy - sub;
    return curPhy;
}

// A negative value is raised to 0 before the cast, as converting a negative floating-point number
// to unsigned is undefined.
std::uint32_t ValleyGenie::getEnergy() const { return static_cast<std::uint32_t>(std::max(0.0, phy)); }

void ValleyGenie::drawEnergy() {
    if (auto gauge = clipIn(p_mc, "energy_m.talkingbox_gauge.gauge")) {
        gauge->gotoAndStop(static_cast<int>(rules::gaugeFrame(curPhy, getEnergy())));
    }
}

void ValleyGenie::drawDamage(std::uint32_t kind, std::uint32_t damage) {
    auto damage_m = clipIn(p_mc, "damage_m");
    if (damage_m) {
        // Kind 0 has its own splash on frame 2; other kinds share frame 1.
        damage_m->gotoAndStop(kind == 0 ? 2 : 1);
        // The splash of the frame just shown is a new clip: look it up after the frame change.
        for (const char* path : {"_mc", "_mc.point_m"}) {
            if (auto c = clipIn(damage_m, path)) c->gotoAndPlay(1);
        }
        if (auto num = clipIn(damage_m, "_mc.point_m.num")) {
            const std::string digits = std::to_string(std::min(damage, rules::kMaxShownDamage));
            const int n = static_cast<int>(digits.size());
            if (auto sign = clipIn(num, "num_4")) sign->gotoAndStop("f_-");
            for (int place = 0; place < kDamagePlaces; ++place) {
                auto slot = clipIn(num, "num_" + std::to_string(place));
                if (!slot) continue;
                // The leading digit stands in place 3, the last in place 4 - n.
                const int index = 3 - place;
                // For damage 57, n is 2: place 3 shows 5, place 2 shows 7, and places 1 and 0 are
                // hidden. Hiding also clears digits left over from a longer number, and a place
                // hidden earlier is shown again when needed.
                slot->setVisible(index < n);
                if (index < n) slot->gotoAndStop(std::string("f_") + digits[static_cast<std::size_t>(index)]);
            }
        }
    }
    // Outside the block above, so the face changes even when the holder has no damage clip.
    situation("damage");
}

// The range check guards the `charID - 1` index. An unknown situation also gives 0, on which
// situation() keeps the present face.
int situationFace(std::string_view kind, std::uint32_t charID) {
    if (charID < 1 || charID > 6) return 0;
    for (const auto& entry : kFaces) {
        if (entry.situation == kind) return entry.byCharacter[charID - 1];
    }
    return 0;
}

void ValleyGenie::situation(std::string_view kind) {
    if (!genie_mc || !validCharID(charID)) return;
    if (const int face = situationFace(kind, charID)) genie_mc->gotoAndStop(face);
}

void ValleyGenie::openEnergyBar() {
    if (auto bar = clipIn(p_mc, "energy_m")) bar->gotoAndPlay("open");
}

void ValleyGenie::closeEnergyBar() {
    if (auto bar = clipIn(p_mc, "energy_m")) bar->gotoAndPlay("close");
}

void ValleyGenie::isVisibleEnergyBar(bool show) {
    if (auto bar = clipIn(p_mc, "energy_m")) bar->setVisible(show);
}

// Takes the picture off its parent but keeps the clip, so addChildMc() can put it under another
// one. end() is what lets the clip go.
void ValleyGenie::removeChildMc() {
    if (genie_mc && genie_mc->parent()) genie_mc->parent()->removeChild(genie_mc.get());
    genieParent = nullptr;
}

void ValleyGenie::addChildMc(platform::DisplayObjectContainer& parent) {
    if (!genie_mc) return;
    genieParent = &parent;
    parent.addChild(genie_mc);
    // The picture and its children take no mouse input, so it cannot catch taps in its new parent.
    genie_mc->setMouseEnabled(false);
    genie_mc->setMouseChildren(false);
}

void ValleyGenie::end() {
    if (!genie_mc) return;
    removeChildMc();
    genie_mc.reset();
}

int ValleyGenie::faceFrame() const { return genie_mc ? genie_mc->currentFrame() : 0; }

}  // namespace kingOfvalley
