// The battle side of the valley page: the genies and the pre-game boosts, the monsters of a
// stage, the attack after a wrong word (attack, damage, retry on the one step timer), the
// companion leaving, the map changes, and the two ends with their experience, total score
// and end request.
#include <algorithm>

#include "account/Friend.h"
#include "account/Genie_info.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/PopupGift.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Map.h"
#include "kingOfvalley/Monster.h"
#include "kingOfvalley/ValleyGenie.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;

namespace kingOfvalley {

namespace {
constexpr double kDamageWaitMs = 1000, kRetryWaitMs = 1000;
constexpr int kGameOverSoundCue = 28, kClearSoundCue = 4;
constexpr double kGenieY = 50;

// The companion's stored genie: an index into the friends when there are any, else into the
// recommended users; an index outside its list means none.
const Genie* companionGenie() {
    // Tamsel::startFriendIdx below zero means the run has no companion.
    if (Tamsel::startFriendIdx < 0) return nullptr;
    const auto& list = Tamsel::friend_ar.empty() ? Tamsel::friendRecom_ar : Tamsel::friend_ar;
    const auto idx = static_cast<std::size_t>(Tamsel::startFriendIdx);
    if (idx >= list.size() || !list[idx]) return nullptr;
    return &list[idx]->genie;
}

// The clip goes into the holder's "_m" first, because the y position uses the height of the
// genie's clip: a height of 300 puts it at y 350. A holder without that slot leaves the genie
// unplaced.
void placeInHolder(ValleyGenie& g, const std::shared_ptr<platform::MovieClip>& holder) {
    auto slot = holder ? holder->find<platform::MovieClip>("_m") : nullptr;
    if (!slot) return;
    g.addChildMc(*slot);
    g.setXY(0, kGenieY + (g.genie_mc ? g.genie_mc->height() : 0));
    g.damageInit();
}
}  // namespace

// Needs page_mc, since the holders are looked up in it. Without a leading genie it returns early,
// so genie_ and fGenie_ stay null; this is why other methods test both before use.
void GamePage::setupGenies() {
    auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
    if (!boss) return;
    genie_ = std::make_unique<ValleyGenie>(*boss, child("genie_m"));
    placeInHolder(*genie_, child("genie_m"));
    // The boosts go on before heldStat, the energy and the item counts are worked out, so all of
    // these see the raised stats. Item 11 adds 30 mana, 12 adds 30 dex and 13 adds 30 phy; an id
    // listed twice would count twice.
    for (std::uint32_t id : Valley::useItem_ar) {
        if (id == 11) genie_->mana += 30;
        if (id == 12) genie_->dex += 30;
        if (id == 13) genie_->phy += 30;
    }
    genie_->mana = rules::heldStat(genie_->mana);
    genie_->dex = rules::heldStat(genie_->dex);
    genie_->initEnergy(rules::fullEnergy(genie_->phy));
    if (const Genie* friendGenie = companionGenie()) {
        fGenie_ = std::make_unique<ValleyGenie>(*friendGenie, child("fGenie_m"));
        placeInHolder(*fGenie_, child("fGenie_m"));
        // The companion gets no boosts: its energy comes from its own phy alone.
        fGenie_->initEnergy(rules::fullEnergy(fGenie_->phy));
    }
    // Both item counts depend on the leading genie only: time stops on its mana, dictionaries on
    // its dex.
    item_ar = {rules::timeStopCount(genie_->mana), rules::dictionaryCount(genie_->dex)};
}

// Compares the two child indexes and swaps only when the order is not the wanted one, so a
// repeated call with the same value changes nothing.
void GamePage::layerMonstersUnderWordBox(bool under) {
    auto monsters = child("monster_m"), box = child("textbox_m");
    if (!monsters || !box) return;
    const bool isUnder = page_mc->getChildIndex(monsters.get()) < page_mc->getChildIndex(box.get());
    if (isUnder != under) page_mc->swapChildren(monsters.get(), box.get());
}

// Old monsters are ended first, so a call for a new word at the same stage does not stack a second
// set.
void GamePage::monsterCreate() {
    monsterDelete();
    for (rules::MonsterKind kind : rules::stageMonsters(stageLevel)) {
        monster_ar.push_back(std::make_unique<Monster>(kind, child("monster_m")));
    }
}

// Picks the monster that will grow angry and attack during this try; the index stays until the
// next call. With one monster no number is drawn, with more it is one of the first two. The word
// box goes back on top, which undoes what monsterAttack did.
void GamePage::monsterInit() {
    enableMonsterIdx = monster_ar.size() > 1 ? static_cast<std::uint32_t>(randRange(0, 1)) : 0;
    for (auto& m : monster_ar) m->normalMonster();
    layerMonstersUnderWordBox(true);
}

void GamePage::monsterAngry() {
    if (enableMonsterIdx < monster_ar.size()) monster_ar[enableMonsterIdx]->angryMonster();
}

void GamePage::monsterDelete() {
    for (auto& m : monster_ar) m->end();
    monster_ar.clear();
}

// The monsters are lifted over the word box so the attack shows in front of it. The damage follows
// 1000 ms later on the step timer.
void GamePage::monsterAttack() {
    layerMonstersUnderWordBox(false);
    if (enableMonsterIdx < monster_ar.size()) monster_ar[enableMonsterIdx]->attackMonster();
    setStep([this] { genieDamage(); }, kDamageWaitMs);
}

void GamePage::genieDamage() {
    if (enableMonsterIdx >= monster_ar.size() || !genie_) return;
    ValleyGenie* target = genie_.get();
    // A present companion with energy left takes the hit half the time. The tests run left to
    // right, so a number is drawn only when the companion can be hit, which matters for a scripted
    // source.
    if (companionPresent() && fGenie_->getCurEnergy() > 0 && randRange(0, 1) == 1) target = fGenie_.get();
    const Monster& monster = *monster_ar[enableMonsterIdx];
    const std::uint32_t damage = monster.getDamage(target->getEnergy());
    // setEnergy is handed the damage, not the energy that remains; drawEnergy comes after it so
    // the bar shows the new state.
    target->setEnergy(damage);
    target->drawEnergy();
    target->drawDamage(monster.getDamageKind(), damage);
    setStep([this] { reStart(); }, kRetryWaitMs);
}

// Another try at the same word: curSeq and wrongNum are left as they are. The leading genie below
// 1 energy ends the run, while an exhausted companion only leaves and the battle goes on.
void GamePage::reStart() {
    isOXing = false;
    if (!genie_ || genie_->getCurEnergy() < 1) return drawGameOver(0);
    if (companionPresent() && fGenie_->getCurEnergy() < 1) companionLeaves();
    drawInitTextBox();
    drawClock();
    startClock();
    isEnableKeyboard(true);
    for (std::uint32_t key = 1; key < keyboardBtnNum; ++key) showKey(key);
    // The typed keys and letters are forgotten once the keys are shown again, so the new try
    // starts with an empty record.
    writeKeySeq_ar.clear();
    writeInputSeq_ar.clear();
    monsterInit();
    showHints();
    itemOnOff(DIC_ITEM, true);
    if (auto sound = child("textbox_m.textBox_m.btn_sound")) sound->gotoAndStop(1);
    soundOn_ = true;
}

// companionLeaving_ stays true until the holder is back at frame 1 and the genie is freed. The
// battle does not wait: reStart carries on while this watch runs.
void GamePage::companionLeaves() {
    companionLeaving_ = true;
    fGenie_->closeEnergyBar();
    auto holder = child("fGenie_m");
    watch("companionLeaves", [this, holder] {
        if (holder && holder->currentFrame() > 1) holder->prevFrame();
        if (holder && holder->currentFrame() > 1) return;
        // The closure can go on using its captures after unwatch, because onFrame runs a copy of
        // the watch.
        unwatch("companionLeaves");
        if (fGenie_) fGenie_->end();
        fGenie_.reset();
        companionLeaving_ = false;
    });
}

// The holders step back one frame a tick to frame 1 (the companion's only while it is present
// and not leaving by itself); at frame 1 a holder's character comes off, and `ownOut` follows
// the own genie's.
void GamePage::holdersExit(bool pauseHolds, bool takeOff, bool hide, const std::function<void()>& ownOut) {
    struct Exit {
        const char* holder;
        ValleyGenie* genie;
        bool own;
    };
    // The list is made once, so whether the companion takes part is settled at the call.
    std::vector<Exit> exits{{"genie_m", genie_.get(), true}};
    if (companionPresent()) exits.push_back({"fGenie_m", fGenie_.get(), false});
    for (const Exit& e : exits) {
        auto holder = child(e.holder);
        const std::string name = std::string("exit_") + e.holder;
        ValleyGenie* g = e.genie;
        const bool own = e.own;
        // Each holder has a watch of its own, "exit_genie_m" and "exit_fGenie_m", and they finish
        // independently. changeMap cancels them by these names.
        watch(name, [this, holder, name, g, own, pauseHolds, takeOff, hide, ownOut] {
            if (pauseHolds && Valley::isStop) return;
            // From frame 5 the exit takes four ticks: 4, 3, 2, then 1, where the rest runs in the
            // same tick. A missing holder counts as finished at the first tick.
            if (holder && holder->currentFrame() > 1) holder->prevFrame();
            if (holder && holder->currentFrame() > 1) return;
            unwatch(name);
            if (hide && holder) holder->setVisible(false);
            // The character must be off its holder before ownOut runs, since drawGameOver puts the
            // same genie into the end animation.
            if (takeOff && g) g->removeChildMc();
            if (own && ownOut) ownOut();
        });
    }
}

// A map change runs in stages: step 0 clears the page and starts the map, the map's end event
// leads to step 2, and the word box's last frame leads to step 3, which starts the next word.
void GamePage::changeMap(std::uint32_t step) {
    switch (step) {
        case 0:
            changingMap_ = true;
            stopItemTimeEnd();
            isUsingItem_change = true;
            if (auto box = child("textbox_m")) box->setVisible(false);
            map_->changeMap();
            for (const char* part : {"item_m", "score_m"})
                if (auto c = child(part)) c->setVisible(false);
            if (genie_) genie_->isVisibleEnergyBar(false);
            if (fGenie_) fGenie_->isVisibleEnergyBar(false);
            // The genies stay in their holders, which are only hidden, because step 2 brings them
            // back. This exit does not hold for a pause.
            holdersExit(false, false, true, {});
            break;
        case 2: {
            changingMap_ = false;
            for (const char* field : {"textbox_m.textBox_m.mean_txt", "textbox_m.textBox_m.mean_txt2"})
                if (auto t = page_mc->find<platform::TextField>(field)) t->setText("");
            drawInitTextBox();
            for (const char* part : {"item_m", "score_m"})
                if (auto c = child(part)) c->setVisible(true);
            // An exit still running would keep stepping the holder back and then hide it after it
            // has been shown again.
            unwatch("exit_genie_m");
            unwatch("exit_fGenie_m");
            for (const char* holder : {"genie_m", "fGenie_m"}) {
                // A companion that has left, or is leaving, does not walk in again.
                if (std::string(holder) == "fGenie_m" && !companionPresent()) continue;
                if (auto h = child(holder)) {
                    h->setVisible(true);
                    h->gotoAndPlay(2);
                }
            }
            auto box = child("textbox_m");
            if (box) {
                box->setVisible(true);
                box->gotoAndPlay(1);
            }
            // Without a word box the wait is over at the next tick.
            watch("textboxIn", [this, box] {
                if (box && box->currentFrame() < box->totalFrames()) return;
                unwatch("textboxIn");
                changeMap(3);
            });
            break;
        }
        default:
            if (genie_) genie_->isVisibleEnergyBar(true);
            if (companionPresent()) fGenie_->isVisibleEnergyBar(true);
            // The blind goes before initGame starts the clock and the keys, so the new word is not
            // played behind it.
            closeMapBlind();
            initGame();
            break;
    }
}

void GamePage::onMapFadeIn(platform::Event&) {}

// The map sends the same event for a map change and for the clear scene, and the flags tell them
// apart. clearing_ is tested first and reset, so the clear goes on to its second step once.
void GamePage::onMapEnd(platform::Event&) {
    if (clearing_) {
        clearing_ = false;
        return drawGameClear(2);
    }
    if (changingMap_) changeMap(2);
}

// Handed to the map as a callback in the constructor. While one blind is up, a further call does
// nothing.
void GamePage::showMapBlind() {
    if (mapBlind_mc || !page_mc) return;
    mapBlind_mc = platform::Runtime::current().assets().makeClip("$v_blind_m");
    mapBlind_mc->setName("mapBlind_mc");
    page_mc->addChild(mapBlind_mc);
    kit_.own(mapBlind_mc);
    mapBlind_mc->gotoAndStop(2);
    if (auto mc = mapBlind_mc->find<platform::MovieClip>("_mc")) mc->gotoAndPlay(1);
}

void GamePage::closeMapBlind() {
    if (!mapBlind_mc) return;
    if (mapBlind_mc->parent()) mapBlind_mc->parent()->removeChild(mapBlind_mc.get());
    mapBlind_mc.reset();
}

// What both ends do first: a running time stop ends, the outcome and its numbers are set,
// both items go off, the item bar, the score and the energy bars go.
void GamePage::closeBattle(bool clear) {
    stopItemTimeEnd();
    isUsingItem_change = true;
    Valley::isClear = clear;
    // These results are statics on Valley and are set here, before loadEndData makes the end
    // request from the run.
    getPlusExp(!clear);
    getTotalScore();
    itemOnOff(TIME_ITEM, false);
    itemOnOff(DIC_ITEM, false);
    for (const char* part : {"item_m", "score_m"})
        if (auto c = child(part)) c->setVisible(false);
    if (genie_) genie_->isVisibleEnergyBar(false);
    if (fGenie_) fGenie_->isVisibleEnergyBar(false);
}

// An end animation on the page: its sound once at or past `soundCue`, then `done` at its last
// frame once the app is back.
void GamePage::playEndAnimation(const char* symbol, double x, double y, int soundCue,
                                const std::shared_ptr<platform::Sound>& sound, std::function<void()> done) {
    endAni_mc = platform::Runtime::current().assets().makeClip(symbol);
    endAni_mc->setName(symbol + 3);  // without "$v_"
    endAni_mc->setX(x);
    endAni_mc->setY(y);
    page_mc->addChild(endAni_mc);
    kit_.own(endAni_mc);
    endAni_mc->gotoAndPlay(1);
    // The flag is shared because onFrame runs copies of the watches: a plain captured bool would
    // change in the copy and the sound would start again each frame.
    auto sounded = std::make_shared<bool>(false);
    watch("endAnimation", [this, sounded, soundCue, sound, done = std::move(done)] {
        // The test is "at or past" the cue, so a skipped frame does not lose the sound.
        if (!*sounded && endAni_mc->currentFrame() >= soundCue) *sounded = true, effect(sound);
        if (endAni_mc->currentFrame() < endAni_mc->totalFrames() || Valley::isStop) return;
        // The watch goes before done(), which may reset endAni_mc, a pointer this closure reads at
        // each tick.
        unwatch("endAnimation");
        done();
    });
}

// Step 0 closes the battle and sends the genies out; the leading genie's exit calls step 1, which
// plays the animation. The end request goes out at the last frame.
void GamePage::drawGameOver(std::uint32_t step) {
    if (step == 0) {
        gameOver_ = true;
        closeBattle(false);
        genieFaces("fail");
        monsterDelete();
        holdersExit(true, true, false, [this] { drawGameOver(1); });
        return;
    }
    if (auto box = child("textbox_m")) box->setVisible(false);
    playEndAnimation("$v_gameover_ani", 140, -310, kGameOverSoundCue, snd_gameover, [this] { loadEndData(); });
    // endAni_mc was set by playEndAnimation just above. The leading genie, freed from its holder
    // by the exit, now stands inside the animation.
    if (auto container = endAni_mc->find<platform::MovieClip>("genie_container"); container && genie_) {
        genie_->addChildMc(*container);
        genie_->setXY(0, 0);
    }
}

void GamePage::drawGameClear(std::uint32_t step) {
    if (step == 0) {
        cleared_ = true;
        // Stars come from the current energy against getEnergy(); without a genie the run gets 1.
        Valley::getStar = genie_ ? rules::clearStars(genie_->getCurEnergy(), genie_->getEnergy()) : 1;
        closeBattle(true);
        genieFaces("excellent");
        if (auto box = child("textbox_m")) box->setVisible(false);
        // Set before clearMap so that the map's end event, whenever it comes, is taken as the end
        // of the clear scene.
        clearing_ = true;
        map_->clearMap();
        // No callback here: the next step waits for the map, not for the genies.
        holdersExit(true, true, true, {});
        return;
    }
    playEndAnimation("$v_gameClear_ani", -173, -84, kClearSoundCue, snd_gameclear, [this] {
        if (endAni_mc->parent()) endAni_mc->parent()->removeChild(endAni_mc.get());
        endAni_mc.reset();
        // The gift boxes of a gift run post the end request themselves.
        if (Tamsel::startRubyCoinIdx == 2 || Tamsel::startRubyCoinIdx == 3) {
            gift_ = std::make_unique<PopupGift>(*this, valley, page_mc);
            gift_->drawPopup();
            return;
        }
        loadEndData();
    });
}

// A lost run counts the words never reached as missed too. With 10 words, curSeq 3 and 2 wrong
// words, missed is 2 + (10 - 1 - 3) = 8. The current word is left out of the second part because
// checkOX already listed it as wrong.
void GamePage::getPlusExp(bool gameOver) {
    std::uint32_t missed = static_cast<std::uint32_t>(wrongWord_ar.size());
    // The curSeq test also keeps the unsigned subtraction from wrapping once the first pass is
    // over.
    if (gameOver && !isWrongStudy && curSeq < totalSeq) missed += totalSeq - 1 - curSeq;
    const bool replay = Tamsel::startRubyCoinIdx == 1;
    Valley::plusExp = rules::runExperience(totalSeq, missed, rules::experienceFactor(replay, Valley::level));
}

void GamePage::getTotalScore() { Valley::totalScore = rules::totalScore(Valley::score, Valley::useItem_ar); }

// The listeners are added before loadData, so an answer cannot come before someone hears it.
void GamePage::loadEndData() {
    valley.tamsel.showLoading();
    valley.enddata = std::make_shared<EndData>(valley);
    kit_.listen(valley.enddata, LoadingEvent::GAME_ENDPAGE, this, &GamePage::onEndData);
    kit_.listen(valley.enddata, SendPostEvent::SAVE_ERROR, this, &GamePage::onEndFailed);
    valley.enddata->loadData();
}

// A failed end request only takes the loading sign away; the page does not move on.
void GamePage::onEndFailed(platform::Event&) { valley.tamsel.closeLoading(); }

void GamePage::onEndData(platform::Event&) {
    valley.tamsel.closeLoading();
    valley.dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_NEXT_PAGE));
}

}  // namespace kingOfvalley
