#pragma once
// One monster of a battle round: made in its normal state on the monster layer, angry when 5
// seconds are left, attacking after a wrong word. While angry or attacking it follows its
// state's animation on every frame: the attack sound of its kind comes once at or past its
// frame, and the animation's last frame ends the state. Paused with the app, an angry or
// attacking monster's animation holds where it is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kingOfvalley/ValleyRules.h"
#include "platform/Lifetime.h"

namespace platform {
class MovieClip;
class Sound;
class SoundChannel;
class Event;
}  // namespace platform

namespace kingOfvalley {

class Monster : public platform::Lifetime {
public:
    Monster(rules::MonsterKind kind, std::shared_ptr<platform::MovieClip> layer);
    ~Monster();
    Monster(const Monster&) = delete;
    Monster& operator=(const Monster&) = delete;

    void normalMonster();
    void angryMonster();
    void attackMonster();
    // The damage to a genie of full energy `fullEnergy`, and the look of its number.
    std::uint32_t getDamage(std::uint32_t fullEnergy) const;
    std::uint32_t getDamageKind() const;
    void stop();
    void resume();
    void end();

    rules::MonsterKind kind() const { return kind_; }
    const std::string& monsterName() const { return monsterName_; }
    bool isAngry() const { return isAngry_; }
    bool isAttack() const { return isAttack_; }
    const std::shared_ptr<platform::MovieClip>& clip() const { return monster_mc; }

private:
    void drawMonster();
    void showState(int frame);
    void watch();
    void unwatch();
    void onFrame(platform::Event& e);
    std::shared_ptr<platform::MovieClip> stateClip() const;
    void playSound(const std::shared_ptr<platform::Sound>& sound);

    rules::MonsterKind kind_;
    std::string monsterName_;
    std::shared_ptr<platform::MovieClip> p_mc;
    std::shared_ptr<platform::MovieClip> monster_mc;
    std::shared_ptr<platform::Sound> snd_angry, snd_attack;
    std::vector<std::shared_ptr<platform::SoundChannel>> channels_;
    bool isAngry_ = false;
    bool isAttack_ = false;
    bool watching_ = false;
    bool attackSoundPlayed_ = false;
};

}  // namespace kingOfvalley
