// The battle's frame cues, frame by frame on the virtual clock: a monster's attack sound comes
// in the tick its attack animation shows the kind's frame, and once; the map's blind, its
// events and the change of map come in the ticks the background reaches its cue frames.
#include "ValleyFixture.h"

#include "kingOfvalley/Map.h"
#include "kingOfvalley/Monster.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/Stage.h"

namespace valleytest {
namespace {

using kingOfvalley::Map;
using kingOfvalley::Monster;
using kingOfvalley::rules::MonsterKind;

int countOf(const std::vector<std::string>& played, const std::string& sound) {
    return static_cast<int>(std::count(played.begin(), played.end(), sound));
}

// ---- Monsters ----

// A monster on a layer of the stage, ticked one frame at a time.
struct MonsterCues : ::testing::Test {
    MonsterCues() {
        Tamsel::isEffectSnd = true;
        h.stage().addChild(layer);
    }
    ~MonsterCues() override { Tamsel::isEffectSnd = true; }

    struct Tick {
        int frame;  // of the state's animation, after the tick
        int sounds;  // plays of the attack sound so far
        bool attacking;
    };
    // Ticks until the state's animation has stood at its last frame for `after` more ticks.
    std::vector<Tick> run(Monster& m, const std::string& sound, int after = 10) {
        std::vector<Tick> tape;
        for (int guard = 0; guard < 200; ++guard) {
            h.frames(1);
            auto mc = m.clip()->find<platform::MovieClip>("_mc");
            tape.push_back({mc->currentFrame(), countOf(h.sounds().playedSounds(), sound), m.isAttack()});
            if (mc->currentFrame() == mc->totalFrames() && --after < 0) break;
        }
        return tape;
    }
    // The frame shown in the tick the sound first played (0: never), checking the tick before
    // it showed the frame before, and that it played once.
    static int soundFrame(const std::vector<Tick>& tape) {
        for (std::size_t i = 0; i < tape.size(); ++i) {
            if (tape[i].sounds == 0) continue;
            EXPECT_EQ(tape.back().sounds, 1) << "the attack sound played again";
            if (i > 0) {
                EXPECT_EQ(tape[i - 1].frame, tape[i].frame - 1) << "the animation jumped over the cue";
            }
            return tape[i].frame;
        }
        return 0;
    }
    // The frame shown in the tick the attack ended (0: never).
    static int endFrame(const std::vector<Tick>& tape) {
        for (const Tick& t : tape)
            if (!t.attacking) return t.frame;
        return 0;
    }

    platform::Harness h;
    std::shared_ptr<platform::MovieClip> layer = platform::make<platform::MovieClip>();
};

struct CueCase {
    MonsterKind kind;
    const char* sound;
    int frame;  // 0: with the attack
};
const CueCase kCueCases[] = {
    {MonsterKind::Bat, "$snd_monster_attack1", 30},    {MonsterKind::Cobra, "$snd_monster_attack3", 8},
    {MonsterKind::Goldbug, "$snd_monster_attack4", 5}, {MonsterKind::Spider, "$snd_monster_attack2", 0},
    {MonsterKind::Ra, "$snd_monster_attack7", 0},
};

TEST_F(MonsterCues, TheAttackSoundComesOnceInTheTickOfItsFrameAndTheLastFrameEndsTheAttack) {
    for (const CueCase& c : kCueCases) {
        SCOPED_TRACE(c.sound);
        h.sounds().clearRecords();
        Monster m(c.kind, layer);
        m.attackMonster();
        EXPECT_EQ(countOf(h.sounds().playedSounds(), c.sound), c.frame == 0 ? 1 : 0);
        const auto tape = run(m, c.sound);
        if (c.frame > 0) {
            EXPECT_EQ(soundFrame(tape), c.frame);
        }
        EXPECT_EQ(tape.back().sounds, 1);
        EXPECT_EQ(endFrame(tape), m.clip()->find<platform::MovieClip>("_mc")->totalFrames());
        EXPECT_EQ(m.clip()->currentFrame(), 3);  // it stays on the attack's frame
        m.end();
    }
}

TEST_F(MonsterCues, EachAttackSoundsOnceAndAnAngryMonsterAttackingKeepsToTheAttacksFrames) {
    Monster m(MonsterKind::Bat, layer);
    m.angryMonster();
    h.frames(5);
    EXPECT_TRUE(m.isAngry());
    m.attackMonster();  // before the angry animation has ended
    auto tape = run(m, "$snd_monster_attack1");
    EXPECT_EQ(soundFrame(tape), 30);
    EXPECT_EQ(endFrame(tape), 40);
    EXPECT_FALSE(m.isAngry());
    // The retry resets it; the next wrong word's attack sounds again, once.
    m.normalMonster();
    h.frames(3);
    m.attackMonster();
    tape = run(m, "$snd_monster_attack1");
    EXPECT_EQ(tape.front().sounds, 1);
    EXPECT_EQ(tape.back().sounds, 2);
    EXPECT_EQ(countOf(h.sounds().playedSounds(), "$v_snd_angry"), 1);
}

TEST_F(MonsterCues, APausedAttackHoldsBeforeItsCueAndSoundsAtTheCueAfterResuming) {
    Monster m(MonsterKind::Cobra, layer);
    m.attackMonster();
    auto mc = [&] { return m.clip()->find<platform::MovieClip>("_mc"); };
    while (mc()->currentFrame() < 6) h.frames(1);
    m.stop();
    h.frames(45);
    EXPECT_EQ(mc()->currentFrame(), 6);
    EXPECT_TRUE(m.isAttack());
    EXPECT_EQ(countOf(h.sounds().playedSounds(), "$snd_monster_attack3"), 0);
    m.resume();
    const auto tape = run(m, "$snd_monster_attack3");
    EXPECT_EQ(tape.front().frame, 7);
    EXPECT_EQ(soundFrame(tape), 8);
    EXPECT_EQ(endFrame(tape), 40);
}

TEST_F(MonsterCues, WithEffectSoundsOffTheAttackIsSilentAndStillEnds) {
    Tamsel::isEffectSnd = false;
    Monster m(MonsterKind::Goldbug, layer);
    m.attackMonster();
    const auto tape = run(m, "$snd_monster_attack4");
    EXPECT_EQ(tape.back().sounds, 0);
    EXPECT_EQ(endFrame(tape), 40);
}

// ---- The monster and the map in a run ----

const std::vector<std::string> kTenWords{"bird", "cake", "desk", "fish", "frog",
                                         "milk", "moon", "rain", "ship", "star"};

class RunCues : public ValleyFixture {
protected:
    void startRun(const std::vector<std::string>& words) {
        h.net().on(START).reply(200, startReply(42, words));
        h.net().on(END).reply(200, endReply());
        enterRun();
        ASSERT_TRUE(game());
        ASSERT_TRUE(roundOpen(0));
    }
    std::shared_ptr<platform::MovieClip> background() const {
        return game()->page()->find<platform::MovieClip>("bg_mc");
    }

    // Every tick of the fixture's waits, recorded: the background's frame, the map, the blind.
    struct Tick {
        int frame;
        std::uint32_t map;
        bool blind;
    };
    struct Cue {
        std::string type;
        int before;  // the background's frame after the tick before the one that sent it
        int at;  // its frame when it was sent
        std::uint32_t map;
        bool blind;
    };
    void record() {
        auto bg = background();
        Map* map = game()->map();
        ASSERT_TRUE(bg && map);
        for (const char* type : {LoadingEvent::VALLEY_CHANGE_MAP_FADEIN, LoadingEvent::VALLEY_CHANGE_MAP_END}) {
            map->addEventListener(type, platform::ListenerKey::of(&cues, reinterpret_cast<std::uintptr_t>(type)),
                                  [this, bg, map, type](platform::Event&) {
                                      cues.push_back({type, tape.empty() ? 0 : tape.back().frame, bg->currentFrame(),
                                                      map->getCurMapNum(), blindShown()});
                                  });
        }
        eachFrame = [this, bg] {
            if (auto* g = game()) tape.push_back({bg->currentFrame(), g->map()->getCurMapNum(), blindShown()});
        };
    }
    bool blindShown() const { return game() && game()->page()->find<platform::MovieClip>("mapBlind_mc") != nullptr; }
    // Types every word right at once, from round `from` on, until the end request goes.
    void clearFrom(std::uint32_t from, std::uint32_t words) {
        for (std::uint32_t seq = from; seq < words; ++seq) {
            ASSERT_TRUE(roundOpen(seq)) << "round " << seq;
            ASSERT_TRUE(typeWord(game()->currentWord()));
        }
        ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    }

    using LoadingEvent = com::tavrin::LoadingEvent;
    std::vector<Tick> tape;
    std::vector<Cue> cues;
};

// The round's word misspelt: the active monster's attack, tick by tick, up to the retry.
struct Attack {
    std::string monster;
    std::vector<int> frames;  // the attack animation's frame after each tick of the attack
    int soundTick = -1;  // the index in `frames` of the tick its sound played in
    int sounds = 0;
};
Attack misspellAndWatch(ValleyFixture& f) {
    auto plays = [&](const std::string& s) { return countOf(f.played(), s); };
    Attack a;
    Monster* m = f.game()->monsters().at(f.game()->activeMonster()).get();
    a.monster = m->monsterName();
    const std::string sound = "$snd_monster_attack" + std::to_string(kingOfvalley::rules::monsterInfo(m->kind()).sound);
    const int before = plays(sound);
    const std::string w = f.game()->currentWord();
    EXPECT_TRUE(f.typeWord(std::string(w.rbegin(), w.rend())));
    const std::int64_t typed = f.h.runtime().now();
    while (f.h.runtime().now() - typed < 2500) {
        f.h.frames(1);
        if (!m->isAttack() && a.frames.empty()) continue;
        if (m->isAttack()) a.frames.push_back(m->clip()->find<platform::MovieClip>("_mc")->currentFrame());
        if (a.frames.size() == 1) {
            EXPECT_GE(f.h.runtime().now() - typed, 500) << "the attack came before its step";
        }
        if (a.soundTick < 0 && plays(sound) > before) a.soundTick = static_cast<int>(a.frames.size()) - 1;
    }
    a.sounds = plays(sound) - before;
    EXPECT_FALSE(m->isAttack());
    EXPECT_FALSE(f.game()->state().isOXing);  // the retry is open
    return a;
}

TEST_F(RunCues, AMonstersHitSoundsAtItsFrameOfTheAttackOnceAndTheDamageFollowsOnTheStepTimer) {
    const std::map<std::string, int> cueOf{{"bat", 30}, {"cobra", 8}, {"goldbug", 5}};
    startRun(kTenWords);
    // Stage 1: the bat.
    Attack a = misspellAndWatch(*this);
    EXPECT_EQ(a.monster, "bat");
    ASSERT_GE(a.soundTick, 1);
    EXPECT_EQ(a.frames[a.soundTick], 30);
    EXPECT_EQ(a.frames[a.soundTick - 1], 29);
    EXPECT_EQ(a.sounds, 1);
    EXPECT_EQ(a.frames.back(), 39);  // the tick of frame 40 ended the attack
    EXPECT_EQ(game()->genie()->getCurEnergy(), 33u);
    // Stage 4 (map 2): the cobra or the goldbug, whichever the draw made active.
    ASSERT_TRUE(typeWord(game()->currentWord()));
    for (std::uint32_t seq = 1; seq < 4; ++seq) {
        ASSERT_TRUE(roundOpen(seq));
        if (seq < 3) {
            ASSERT_TRUE(typeWord(game()->currentWord()));
        }
    }
    ASSERT_EQ(game()->state().stageLevel, 3u);  // the wrong word kept the stage once
    ASSERT_TRUE(typeWord(game()->currentWord()));
    ASSERT_TRUE(roundOpen(4));
    ASSERT_EQ(game()->state().stageLevel, 4u);
    a = misspellAndWatch(*this);
    ASSERT_TRUE(cueOf.count(a.monster)) << a.monster;
    ASSERT_GE(a.soundTick, 1);
    EXPECT_EQ(a.frames[a.soundTick], cueOf.at(a.monster)) << a.monster;
    EXPECT_EQ(a.frames[a.soundTick - 1], cueOf.at(a.monster) - 1);
    EXPECT_EQ(a.sounds, 1);
    EXPECT_EQ(game()->genie()->getCurEnergy(), 20u);  // 13 from either at full energy 43
}

TEST_F(RunCues, ACleanRunChangesMapsAtTheirCueFramesAndClosesOnTheLastMap) {
    startRun(kTenWords);
    record();
    clearFrom(0, 10);
    const std::vector<std::string> types{LoadingEvent::VALLEY_CHANGE_MAP_FADEIN, LoadingEvent::VALLEY_CHANGE_MAP_END};
    ASSERT_EQ(cues.size(), 7u);
    struct Want {
        int type;
        int before, at;
        std::uint32_t map;
        bool blind;
    };
    const Want want[] = {
        {0, 114, 115, 1, true},  {1, 129, 131, 2, true},  // map 1 to 2: the end cue 130 shows BG2
        {0, 230, 231, 2, true},  {1, 245, 247, 3, true},  // map 2 to 3
        {0, 346, 347, 3, true},  {1, 361, 363, 4, true},  // map 3 to 4
        {1, 458, 459, 4, false},  // the closing scene stops at 459
    };
    for (std::size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues[i].type, types[want[i].type]);
        EXPECT_EQ(cues[i].before, want[i].before);
        EXPECT_EQ(cues[i].at, want[i].at);
        EXPECT_EQ(cues[i].map, want[i].map);
        EXPECT_EQ(cues[i].blind, want[i].blind);
    }
    // The blind first shows in the tick of each fade-in cue, never a tick before.
    std::vector<int> blindFrom;
    for (std::size_t i = 1; i < tape.size(); ++i)
        if (tape[i].blind && !tape[i - 1].blind) blindFrom.push_back(tape[i].frame);
    EXPECT_EQ(blindFrom, (std::vector<int>{115, 231, 347}));
    EXPECT_EQ(countOf(played(), "$snd_open"), 4);  // three changes and the closing scene
    EXPECT_EQ(tape.back().frame, 459);
    EXPECT_TRUE(game()->state().cleared);
}

// The end animations' sounds: the clear's at frame 4, the game over's at frame 28, once.
struct EndCue {
    bool clear;
    const char* clip;
    const char* sound;
    int frame;
};
class EndCues : public ValleyFixture, public ::testing::WithParamInterface<EndCue> {};

TEST_P(EndCues, TheEndAnimationSoundsAtItsFrameOnce) {
    const EndCue c = GetParam();
    h.net().on(START).reply(200, startReply(42, {"bird", "cake"}));
    h.net().on(END).reply(200, endReply());
    enterRun();
    ASSERT_TRUE(roundOpen(0));
    std::vector<std::pair<int, int>> ticks;  // the animation's frame and the sound's plays so far
    eachFrame = [&] {
        auto* g = game();
        auto ani = g ? g->page()->find<platform::MovieClip>(c.clip) : nullptr;
        if (ani) ticks.emplace_back(ani->currentFrame(), countOf(played(), c.sound));
    };
    if (c.clear) {
        ASSERT_TRUE(typeWord(game()->currentWord()));
        ASSERT_TRUE(roundOpen(1));
        ASSERT_TRUE(typeWord(game()->currentWord()));
    } else {
        const std::string w = game()->currentWord();
        for (int hit = 0; hit < 5; ++hit) {
            ASSERT_TRUE(until([&] { return !game()->state().isOXing && game()->state().keysOn; }));
            ASSERT_TRUE(typeWord(std::string(w.rbegin(), w.rend())));
        }
    }
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(END).empty(); }));
    const auto first = std::find_if(ticks.begin(), ticks.end(), [](const auto& t) { return t.second > 0; });
    ASSERT_NE(first, ticks.end());
    EXPECT_EQ(first->first, c.frame);
    ASSERT_NE(first, ticks.begin());
    EXPECT_EQ(std::prev(first)->first, c.frame - 1);
    EXPECT_EQ(ticks.back().second, 1);
}

INSTANTIATE_TEST_SUITE_P(ValleyCues, EndCues,
                         ::testing::Values(EndCue{true, "gameClear_ani", "$snd_gameclear", 4},
                                           EndCue{false, "gameover_ani", "$snd_gameover", 28}));

// A shorter run closes on the map it reached: the closing scene plays from that map's "_NEXT"
// label to its stop frame, with no fade, and holds there.
struct Closing {
    std::size_t words;
    std::uint32_t map;
    int from, stop;
};
class RunClosings : public RunCues, public ::testing::WithParamInterface<Closing> {};

TEST_P(RunClosings, ARunClosesOnTheMapItReachedAtThatMapsStopWithoutAFade) {
    const Closing c = GetParam();
    startRun(std::vector<std::string>(kTenWords.begin(), kTenWords.begin() + static_cast<std::ptrdiff_t>(c.words)));
    record();
    clearFrom(0, static_cast<std::uint32_t>(c.words));
    ASSERT_EQ(cues.size(), 2 * (c.map - 1) + 1);
    const Cue& last = cues.back();
    EXPECT_EQ(last.type, LoadingEvent::VALLEY_CHANGE_MAP_END);
    EXPECT_EQ(last.before, c.stop - 1);
    EXPECT_EQ(last.at, c.stop);
    EXPECT_EQ(last.map, c.map);
    EXPECT_FALSE(last.blind);
    // The first tick of the closing scene, after the map's still frame.
    const int still = c.map == 1 ? 1 : Map::cuesOf(c.map - 1).end + 1;
    const auto first =
        std::find_if(tape.begin(), tape.end(), [&](const Tick& t) { return t.map == c.map && t.frame > still; });
    ASSERT_NE(first, tape.end());
    EXPECT_EQ(first->frame, c.from + 1);
    EXPECT_FALSE(first->blind);
    EXPECT_EQ(tape.back().frame, c.stop);
    EXPECT_EQ(countOf(played(), "$snd_open"), static_cast<int>(c.map));
}

INSTANTIATE_TEST_SUITE_P(ValleyCues, RunClosings,
                         ::testing::Values(Closing{2, 1, 80, 100}, Closing{5, 2, 200, 222}, Closing{8, 3, 320, 338}));

TEST_F(RunCues, AwayDuringAChangeTheBackgroundHoldsAndItsCuesComeWhenItReachesThem) {
    startRun(kTenWords);
    for (std::uint32_t seq = 0; seq < 3; ++seq) {
        ASSERT_TRUE(roundOpen(seq));
        ASSERT_TRUE(typeWord(game()->currentWord()));
    }
    record();
    ASSERT_TRUE(until([&] { return background()->currentFrame() >= 105; }));
    h.deactivate();
    const int held = background()->currentFrame();
    h.frames(60);
    EXPECT_EQ(background()->currentFrame(), held);
    EXPECT_TRUE(cues.empty());
    EXPECT_FALSE(blindShown());
    h.activate();
    ASSERT_TRUE(roundOpen(3));
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].before, 114);
    EXPECT_EQ(cues[0].at, 115);
    EXPECT_EQ(cues[1].before, 129);
    EXPECT_EQ(game()->map()->getCurMapNum(), 2u);
}

}  // namespace
}  // namespace valleytest
