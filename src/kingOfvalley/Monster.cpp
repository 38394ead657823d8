/*
 * Drives one monster's picture through three states, which are frames of monster_mc, with an inner
 * clip `_mc` that animates within the frame. The angry and attack calls raise a flag, show their
 * frame and start a frame listener; onFrame() then watches the inner clip, plays the attack sound
 * on its cue, and at the last frame drops the flags and the listener. monster_mc stays on that
 * frame until the next state call.
 */
#include "kingOfvalley/Monster.h"

#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

namespace kingOfvalley {

namespace {
constexpr int kNormal = 1, kAngry = 2, kAttack = 3;
}

Monster::Monster(rules::MonsterKind kind, std::shared_ptr<platform::MovieClip> layer)
    : kind_(kind), monsterName_(rules::monsterInfo(kind).name), p_mc(std::move(layer)) {
    snd_angry = platform::Sound::fromSymbol("$v_snd_angry");
    snd_attack = platform::Sound::fromSymbol("$snd_monster_attack" + std::to_string(rules::monsterInfo(kind).sound));
    drawMonster();
}

Monster::~Monster() { end(); }

void Monster::drawMonster() {
    const rules::MonsterInfo& info = rules::monsterInfo(kind_);
    monster_mc = platform::Runtime::current().assets().makeClip("$v_" + monsterName_ + "_m");
    monster_mc->setName(monsterName_);
    monster_mc->setX(info.x);
    monster_mc->setY(info.y);
    if (p_mc) p_mc->addChild(monster_mc);
    normalMonster();
}

std::shared_ptr<platform::MovieClip> Monster::stateClip() const {
    return monster_mc ? monster_mc->find<platform::MovieClip>("_mc") : nullptr;
}

// The inner clip is looked up after the frame change, so that the one rewound to frame 1 belongs
// to the state now shown.
void Monster::showState(int frame) {
    if (!monster_mc) return;
    monster_mc->gotoAndStop(frame);
    if (auto mc = stateClip()) mc->gotoAndPlay(1);
}

void Monster::playSound(const std::shared_ptr<platform::Sound>& sound) {
    if (!Tamsel::isEffectSnd || !sound) return;
    // Finished channels are dropped before the new one is added, so the list does not grow over a
    // long battle.
    std::erase_if(channels_, [](const auto& c) { return !c->playing(); });
    channels_.push_back(sound->play());
}

void Monster::normalMonster() {
    isAngry_ = false;
    isAttack_ = false;
    unwatch();
    showState(kNormal);
}

void Monster::angryMonster() {
    isAngry_ = true;
    playSound(snd_angry);
    showState(kAngry);
    watch();
}

void Monster::attackMonster() {
    isAttack_ = true;
    attackSoundPlayed_ = false;
    showState(kAttack);
    watch();
    // A soundFrame of 0 means the sound comes at once; onFrame() takes cues above 0.
    if (rules::monsterInfo(kind_).soundFrame == 0) {
        attackSoundPlayed_ = true;
        playSound(snd_attack);
    }
}

std::uint32_t Monster::getDamage(std::uint32_t fullEnergy) const { return rules::monsterDamage(kind_, fullEnergy); }

std::uint32_t Monster::getDamageKind() const { return rules::monsterInfo(kind_).damageKind; }

void Monster::watch() {
    // An attack that starts while the monster is still angry finds the listener in place and must
    // not add a second.
    if (watching_ || !monster_mc) return;
    watching_ = true;
    monster_mc->addEventListener(platform::events::ENTER_FRAME, this, &Monster::onFrame);
}

void Monster::unwatch() {
    if (!watching_) return;
    watching_ = false;
    if (monster_mc) monster_mc->removeEventListener(platform::events::ENTER_FRAME, this, &Monster::onFrame);
}

void Monster::onFrame(platform::Event&) {
    auto mc = stateClip();
    if (!mc) return unwatch();
    const int cue = rules::monsterInfo(kind_).soundFrame;
    // The test is `>=` so a skipped frame cannot lose the sound: with cue 12 and frames seen 11,
    // then 13, it plays at 13, and the flag keeps it from playing again at 14.
    if (isAttack_ && !attackSoundPlayed_ && cue > 0 && mc->currentFrame() >= cue) {
        attackSoundPlayed_ = true;
        playSound(snd_attack);
    }
    if (mc->currentFrame() >= mc->totalFrames()) {
        unwatch();
        isAngry_ = false;
        isAttack_ = false;
    }
}

void Monster::stop() {
    if (!isAngry_ && !isAttack_) return;
    if (auto mc = stateClip()) mc->stop();
}

void Monster::resume() {
    if (!isAngry_ && !isAttack_) return;
    if (auto mc = stateClip()) mc->play();
}

void Monster::end() {
    unwatch();
    // The monster's sounds go with it.
    for (auto& c : channels_) c->stop();
    channels_.clear();
    if (monster_mc && monster_mc->parent()) monster_mc->parent()->removeChild(monster_mc.get());
    monster_mc.reset();
}

}  // namespace kingOfvalley
