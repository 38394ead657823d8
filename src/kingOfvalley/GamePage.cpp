// The battle's life and its word rounds: set-up, drawing, the start request and sequence, the
// round start, the check of a typed word with its points and combo, the step to the next word.
#include "kingOfvalley/GamePage.h"

#include <algorithm>

#include "account/Genie_info.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/PopupGift.h"
#include "kingOfvalley/Map.h"
#include "kingOfvalley/Monster.h"
#include "kingOfvalley/StudyData.h"
#include "kingOfvalley/ValleyGenie.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;
namespace ev = platform::events;

namespace kingOfvalley {

namespace {
constexpr double kRightWordWaitMs = 2000, kAttackWaitMs = 500;
constexpr int kReadyCue = 9, kGoCue = 34;
constexpr int kPresentEnd = 44, kTreasureEnd = 86;
constexpr std::uint32_t kScorePlaces = 7, kPointPlaces = 6;
constexpr std::int32_t kMaxShownScore = 9999999;

// startRubyCoinIdx 2 is the treasure run and 3 the present run, as startSequence plays them; both
// end in PopupGift.
bool isGiftRun() { return Tamsel::startRubyCoinIdx == 2 || Tamsel::startRubyCoinIdx == 3; }
bool isReplay() { return Tamsel::startRubyCoinIdx == 1; }
}  // namespace

// The page clip comes first, because child() searches it and setupGenies places the genies in its
// holders. The frame listener drives the watches, so the waits of the sequence, the exits and the
// end animations depend on it.
GamePage::GamePage(Valley& v) : valley(v), kit_(v.tamsel) {
    page_mc = kit_.addClip("$v_valleyMain_m", "valleyMain_m", valley.valley_mc.get());
    page_mc->setX(0);
    page_mc->setY(0);
    kit_.setBoxParent(valley.valley_mc);
    Valley::score = 0;
    setupGenies();
    for (const char* holder : {"genie_m", "fGenie_m"})
        if (auto h = child(holder)) h->gotoAndStop(1);
    if (genie_) genie_->isVisibleEnergyBar(false);
    if (fGenie_) {
        fGenie_->isVisibleEnergyBar(false);
    } else if (auto holder = child("fGenie_m")) {
        // With no companion its holder stays on the page, so the empty energy and damage parts are
        // hidden.
        for (const char* part : {"energy_m", "damage_m"})
            if (auto c = holder->find<platform::MovieClip>(part)) c->setVisible(false);
    }
    map_ = std::make_shared<Map>(child("bg_mc"), [this] { showMapBlind(); });
    map_->setCurMapNum(1);
    kit_.listen(map_, LoadingEvent::VALLEY_CHANGE_MAP_FADEIN, this, &GamePage::onMapFadeIn);
    kit_.listen(map_, LoadingEvent::VALLEY_CHANGE_MAP_END, this, &GamePage::onMapEnd);
    kit_.listen(page_mc, ev::ENTER_FRAME, this, &GamePage::onFrame);

    using platform::Sound;
    snd_correct = Sound::fromSymbol("$snd_correct");
    snd_correct_combo = Sound::fromSymbol("$snd_correct_combo");
    snd_incorrect = Sound::fromSymbol("$snd_incorrect");
    snd_ready = Sound::fromSymbol("$snd_ready");
    snd_go = Sound::fromSymbol("$snd_go");
    snd_reward_alert = Sound::fromSymbol("$snd_reward_alert");
    snd_input = Sound::fromSymbol("$v_snd_input");
    snd_timer = Sound::fromSymbol("$v_snd_timer");
    snd_timeover = Sound::fromSymbol("$snd_timeover");
    snd_ice = Sound::fromSymbol("$snd_ice");
    snd_gameover = Sound::fromSymbol("$snd_gameover");
    snd_gameclear = Sound::fromSymbol("$snd_gameclear");
}

GamePage::~GamePage() { end(); }

// Takes a dotted path below the page clip and gives null when the page is gone, so callers test
// the result.
std::shared_ptr<platform::MovieClip> GamePage::child(const std::string& path) const {
    return page_mc ? page_mc->find<platform::MovieClip>(path) : nullptr;
}

// Prepares the page with items and keys off, then asks for the words. Nothing can be played until
// GAME_START arrives and the start sequence has run through.
void GamePage::draw() {
    valley.bgmPlay();
    map_->drawMap();
    itemOnOff(TIME_ITEM, false);
    itemOnOff(DIC_ITEM, false);
    drawScore();
    if (auto ox = child("ox_m")) {
        ox->gotoAndStop(1);
        if (auto mc = ox->find<platform::MovieClip>("_mc")) mc->gotoAndStop(1);
    }
    if (auto box = child("textbox_m")) box->gotoAndStop(1);
    // The input row stays transparent until the last step of the start sequence.
    if (auto row = child("textbox_m.inputText_m")) row->setAlpha(0);
    if (auto sound = child("textbox_m.textBox_m.btn_sound")) {
        sound->gotoAndStop(2);
        kit_.listen(sound, ev::CLICK, this, &GamePage::onSoundTap);
    }
    for (const char* item : {"item_m.timeItem_m", "item_m.dicItem_m"}) {
        if (auto b = child(item)) {
            // Only the first path contains "time"; "item_m" itself does not, so the two buttons
            // get different handlers.
            if (std::string(item).find("time") != std::string::npos) {
                kit_.listen(b, ev::CLICK, this, &GamePage::onTimeItem);
            } else {
                kit_.listen(b, ev::CLICK, this, &GamePage::onDicItem);
            }
        }
    }
    isEnableKeyboard(false);

    valley.tamsel.showLoading();
    valley.studydata = std::make_shared<StudyData>(valley);
    kit_.listen(valley.studydata, LoadingEvent::GAME_START, this, &GamePage::onGameStart);
    kit_.listen(valley.studydata, SendPostEvent::SAVE_ERROR, this, &GamePage::onStartFailed);
    valley.studydata->loadData();
}

void GamePage::onStartFailed(platform::Event&) { valley.tamsel.closeLoading(); }

// wordsArrived_ must be set before drawTextBox, since currentWord gives an empty string until
// then. randSeq_ar needs totalSeq entries, because wordIndex reads it without a bounds check.
void GamePage::onGameStart(platform::Event&) {
    valley.tamsel.closeLoading();
    wordsArrived_ = true;
    totalSeq = static_cast<std::uint32_t>(valley.studydata->word_ar.size());
    randSeq_ar = shuffle(totalSeq);
    // The first word shows while the sequence plays; its keys take no presses yet.
    drawTextBox();
    startSequence(0);
}

void GamePage::genieFaces(const char* situation) {
    if (genie_) genie_->situation(situation);
    if (fGenie_) fGenie_->situation(situation);
}

// Silent when effects are switched off, for a missing sound, and once the page has ended.
void GamePage::effect(const std::shared_ptr<platform::Sound>& sound) {
    if (Tamsel::isEffectSnd && sound && !ended_) kit_.play(sound);
}

void GamePage::playSnd(const std::string& name) {
    if (name == "snd_timer") effect(snd_timer);
    if (name == "snd_input") effect(snd_input);
}

// Each step sets up its animation and a watch that calls the next one: the genies enter (0), the
// gift talk in gift runs only (1), ready and go (2), then the battle opens (3). The order matters
// because the last step turns on the items and starts the first word's clock.
void GamePage::startSequence(std::uint32_t step) {
    startGameSeq = step;
    auto& assets = platform::Runtime::current().assets();
    switch (step) {
        case 0: {
            blind_mc = assets.makeClip("$v_blind_m");
            blind_mc->setName("blind_mc");
            blind_mc->gotoAndStop(1);
            if (auto layer = child("monster_m")) layer->addChild(blind_mc);
            kit_.own(blind_mc);
            auto holder = child("genie_m");
            if (holder) holder->gotoAndPlay(2);
            if (fGenie_)
                if (auto f = child("fGenie_m")) f->gotoAndPlay(2);
            watch("start", [this, holder] {
                if (!holder || holder->currentFrame() < holder->totalFrames() || Valley::isStop) return;
                unwatch("start");
                startSequence(isGiftRun() ? 1 : 2);
            });
            break;
        }
        case 1: {
            const bool present = Tamsel::startRubyCoinIdx == 3;
            talkBox_mc = assets.makeClip("$v_talkingbox_gift_ani");
            talkBox_mc->setName("talkingbox_gift");
            talkBox_mc->setX(484);
            talkBox_mc->setY(1350);
            page_mc->addChild(talkBox_mc);
            kit_.own(talkBox_mc);
            talkBox_mc->gotoAndPlay(present ? "present" : "treasure");
            // The talk clip holds both scenes, so the wait uses the chosen scene's end frame, 44
            // for the present or 86 for the treasure, and not the clip's last frame.
            const int endFrame = present ? kPresentEnd : kTreasureEnd;
            genieFaces("hope");
            effect(snd_reward_alert);
            // This wait does not hold for a pause.
            watch("giftTalk", [this, endFrame] {
                if (talkBox_mc->currentFrame() < endFrame) return;
                unwatch("giftTalk");
                if (talkBox_mc->parent()) talkBox_mc->parent()->removeChild(talkBox_mc.get());
                talkBox_mc.reset();
                startSequence(2);
            });
            break;
        }
        case 2: {
            if (auto box = child("textbox_m")) box->gotoAndPlay(1);
            readyGo_mc = assets.makeClip("$v_texteffect_readygo_ani");
            readyGo_mc->setName("readygo");
            readyGo_mc->setX(204);
            readyGo_mc->setY(208);
            page_mc->addChild(readyGo_mc);
            kit_.own(readyGo_mc);
            readyGo_mc->gotoAndPlay(1);
            genieFaces("idle");
            // Shared between the copies onFrame makes, so each cue sounds once.
            auto cues = std::make_shared<std::array<bool, 2>>();
            watch("readyGo", [this, cues] {
                const int frame = readyGo_mc->currentFrame();
                if (!(*cues)[0] && frame >= kReadyCue) (*cues)[0] = true, effect(snd_ready);
                if (!(*cues)[1] && frame >= kGoCue) (*cues)[1] = true, effect(snd_go);
                // The animation may reach its last frame during a pause; the watch then stays and
                // goes on after resume.
                if (frame < readyGo_mc->totalFrames() || Valley::isStop) return;
                unwatch("readyGo");
                if (readyGo_mc->parent()) readyGo_mc->parent()->removeChild(readyGo_mc.get());
                readyGo_mc.reset();
                startSequence(3);
            });
            break;
        }
        default: {
            if (auto row = child("textbox_m.inputText_m")) row->setAlpha(1);
            if (blind_mc && blind_mc->parent()) blind_mc->parent()->removeChild(blind_mc.get());
            blind_mc.reset();
            itemOnOff(TIME_ITEM, true);
            itemOnOff(DIC_ITEM, true);
            for (ValleyGenie* g : {fGenie_.get(), genie_.get()}) {
                if (!g) continue;
                g->isVisibleEnergyBar(true);
                g->openEnergyBar();
                g->drawEnergy();
            }
            initGame();
            break;
        }
    }
}

// The first pass follows the random order, then the words missed in it come again in the order
// they were missed. With 10 words, curSeq 11 reads wrongWord_ar[1]. Past the end it gives 0.
std::uint32_t GamePage::wordIndex() const {
    if (curSeq < totalSeq) return randSeq_ar[curSeq];
    const std::size_t missed = curSeq - totalSeq;
    return missed < wrongWord_ar.size() ? wrongWord_ar[missed] : 0;
}

std::string GamePage::currentWord() const {
    if (!wordsArrived_ || !valley.studydata) return {};
    const auto& words = valley.studydata->word_ar;
    const std::uint32_t idx = wordIndex();
    return idx < words.size() ? words[idx] : std::string();
}

// Starts a new word, both in the first pass and in the repeat of missed words. wrongNum is reset
// here and not in reStart, so it counts the wrong tries over all attempts at one word.
void GamePage::initGame() {
    wrongNum = 0;
    curLetterSeq = 0;
    const std::string word = currentWord();
    lowerCase_ar.assign(word.size(), false);
    // An entry is true where the word has a capital A to Z: "Paris" gives true for the first
    // letter and false for the rest.
    for (std::size_t i = 0; i < word.size(); ++i) lowerCase_ar[i] = word[i] >= 'A' && word[i] <= 'Z';
    drawTextBox();
    startClock();
    isEnableKeyboard(true);
    monsterCreate();
    monsterInit();
    itemOnOff(DIC_ITEM, true);
    playWord({});
}

// Plays the word and runs `then` when it has finished. The sound button is off meanwhile, and
// soundOn_ keeps a tap from starting the word again.
void GamePage::playWord(std::function<void()> then) {
    auto button = child("textbox_m.textBox_m.btn_sound");
    soundOn_ = false;
    if (button) button->gotoAndStop(2);
    const auto& sounds = valley.studydata->snd_ar;
    const std::uint32_t idx = wordIndex();
    auto sound = idx < sounds.size() ? sounds[idx] : nullptr;
    // A word without a sound plays an empty one, so the same completion callback is still the way
    // back to the button and to `then`.
    if (!sound) sound = std::make_shared<platform::Sound>();
    // The earlier reading is stopped so that two do not overlap.
    if (wordChannel_) wordChannel_->stop();
    wordChannel_ = kit_.play(sound, 0, 0, 1.0, [this, button, then = std::move(then)] {
        wordChannel_.reset();
        soundOn_ = true;
        if (button) button->gotoAndStop(1);
        // Runs last, because nextWord may start another playWord, which sets the channel and the
        // button anew.
        if (then) then();
    });
}

void GamePage::onSoundTap(platform::Event&) {
    if (!soundOn_ || !wordsArrived_) return;
    playWord({});
}

// One timer serves all delayed steps of a round. A new step cancels the one still waiting, so an
// attack, a damage and a retry cannot overlap.
void GamePage::setStep(std::function<void()> fn, double ms) {
    cancelStep();
    intervalId = kit_.after(ms, std::move(fn));
}

void GamePage::cancelStep() {
    if (intervalId) kit_.cancel(intervalId);
}

// Clock, keys and dictionary stop before the answer is judged, so remainTime no longer moves when
// the points are worked out.
void GamePage::checkOX() {
    isOXing = true;
    stopClock();
    isEnableKeyboard(false);
    itemOnOff(DIC_ITEM, false);
    const std::string word = currentWord();
    // The lengths are compared first, which keeps word[slot] in range. Letters must match exactly,
    // capitals included, and the loop ends at the first difference.
    bool right = totalLetterSeq == word.size();
    for (std::uint32_t slot = 0; right && slot < totalLetterSeq; ++slot) {
        auto letter = rowText("letter_", slot);
        right = letter && letter->text() == std::string(1, word[slot]);
    }
    auto ox = child("ox_m");
    if (right) {
        // comboNum goes in as it was before this word; it grows only afterwards.
        const std::uint32_t points =
            rules::wordPoints({remainTime, comboNum, isReplay(), Valley::level, isWrongStudy || wrongNum > 0});
        // Only a word right at the first try extends the combo. One solved after a wrong try
        // leaves it at the 0 set by that try.
        if (wrongNum == 0) ++comboNum;
        if (ox) {
            ox->gotoAndStop(comboNum > 1 ? 3 : 2);
            if (auto mc = ox->find<platform::MovieClip>("_mc")) mc->gotoAndPlay(1);
        }
        if (comboNum > 1) {
            if (auto combo = child("ox_m._mc.combo_m")) combo->gotoAndPlay(1);
            // The number clip is one frame ahead of its value: a combo of 2 stops at frame 3.
            if (auto num = child("ox_m._mc.combo_m.comboStr_m.num")) num->gotoAndStop(static_cast<int>(comboNum) + 1);
            genieFaces("great");
            effect(snd_correct_combo);
        } else {
            genieFaces("good");
            effect(snd_correct);
        }
        showPoints(points);
        Valley::score += static_cast<std::int32_t>(points);
        drawScore();
        // Two seconds for the effect, then the word is read aloud, and nextWord waits for the end
        // of the sound.
        setStep([this] { playWord([this] { nextWord(); }); }, kRightWordWaitMs);
        return;
    }
    ++wrongNum;
    comboNum = 0;
    if (ox) {
        ox->gotoAndStop(1);
        if (auto mc = ox->find<platform::MovieClip>("_mc")) mc->gotoAndPlay(1);
    }
    // Listed once per word, at its first wrong try, and only in the first pass. The repeat round
    // adds nothing, so the run has a fixed end.
    if (!isWrongStudy && wrongNum == 1) wrongWord_ar.push_back(wordIndex());
    genieFaces("bad");
    effect(snd_incorrect);
    // The attack comes after 500 ms, the damage 1000 ms later and the retry another 1000 ms later,
    // so a wrong word costs 2.5 seconds.
    setStep([this] { monsterAttack(); }, kAttackWaitMs);
}

// The places run from right to left and the plus takes place 5. For 120, n is 3: place 4 shows 1,
// place 3 shows 2, place 2 shows 0, and places 0 and 1 are hidden.
void GamePage::showPoints(std::uint32_t points) {
    auto pop = child("ox_m._mc.point_m");
    auto num = child("ox_m._mc.point_m.num");
    if (!pop || !num) return;
    const std::string digits = std::to_string(points);
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(digits.size(), kPointPlaces - 1));
    for (std::uint32_t place = 0; place < kPointPlaces; ++place) {
        auto slot = num->find<platform::MovieClip>("num_" + std::to_string(place));
        if (!slot) continue;
        if (place == kPointPlaces - 1) {
            slot->setVisible(true);
            slot->gotoAndStop("f_+");
        } else if (place + n >= kPointPlaces - 1) {
            // The leading digit stands in place 4, the units in place 5 - n.
            slot->setVisible(true);
            slot->gotoAndStop(std::string("f_") + digits[kPointPlaces - 2 - place]);
        } else {
            slot->setVisible(false);
        }
    }
    pop->gotoAndPlay(1);
}

void GamePage::drawScore() {
    auto score = child("score_m");
    if (!score) return;
    // The clamp keeps the text within the seven places and shows a negative score as 0.
    const std::string digits = std::to_string(std::clamp(Valley::score, 0, kMaxShownScore));
    for (std::uint32_t place = 0; place < kScorePlaces; ++place) {
        auto slot = score->find<platform::MovieClip>("num_" + std::to_string(place));
        if (!slot) continue;
        if (place < digits.size()) {
            slot->setVisible(true);
            // Place 0 is the units and frame 1 is the digit 0. For 1250, place 0 stops at frame 1
            // and place 3 at frame 2, and comma_0 shows because there are four digits.
            slot->gotoAndStop(digits[digits.size() - 1 - place] - '0' + 1);
        } else {
            slot->setVisible(false);
            slot->gotoAndStop(1);
        }
    }
    if (auto c = score->find<platform::TextField>("comma_0")) c->setVisible(digits.size() >= 4);
    if (auto c = score->find<platform::TextField>("comma_1")) c->setVisible(digits.size() >= 7);
}

void GamePage::nextWord() {
    // Read before initGame sets wrongNum back to 0.
    const bool hadWrongTry = wrongNum > 0;
    ++curSeq;
    isOXing = false;
    genieFaces("hope");
    monsterDelete();
    // The run is cleared after the words and the repeats: 10 words with 2 missed end at curSeq 12.
    // The test comes first, so wordIndex is not asked for a word past the end.
    if (curSeq >= totalSeq + wrongWord_ar.size()) return drawGameClear(0);
    if (curSeq >= totalSeq) isWrongStudy = true;
    // The stage rises only after a word that was right at once, and not past the last stage.
    if (hadWrongTry || stageLevel >= rules::kLastStage) return initGame();
    ++stageLevel;
    const std::uint32_t nextMap = rules::mapOfStage(stageLevel);
    if (nextMap != map_->getCurMapNum()) {
        map_->setNextMapNum(nextMap);
        // initGame is not called here, because the last step of the map change does it.
        return changeMap(0);
    }
    initGame();
}

// isStop is the flag the frame watches read to hold their last step; monsters and map are halted
// directly.
void GamePage::stop() {
    valley.bgmStop();
    Valley::isStop = true;
    for (auto& m : monster_ar) m->stop();
    if (map_) map_->stop();
}

void GamePage::resume() {
    valley.bgmPlay();
    Valley::isStop = false;
    for (auto& m : monster_ar) m->resume();
    if (map_) map_->resume();
}

// Runs once, whether called directly or by the destructor. ended_ is set first so that effect()
// stays silent and onFrame leaves its loop, and the watches go before the genies and clips their
// closures use.
void GamePage::end() {
    if (ended_) return;
    ended_ = true;
    valley.bgmStop();
    stopItemTimeEnd();
    watches_.clear();
    if (valley.studydata) valley.studydata->end();
    if (valley.enddata) valley.enddata->end();
    monsterDelete();
    if (map_) map_->end();
    if (genie_) genie_->end();
    if (fGenie_) fGenie_->end();
    closeMapBlind();
    if (gift_) gift_->end();
    // Timers, sound channels, requests, listeners and the page clip.
    kit_.end();
    wordChannel_.reset();
    valley.tamsel.closeLoading();
}

GamePage::State GamePage::state() const {
    // The values are matched by position, so their order must follow the fields of State.
    return {curSeq,       totalSeq,       stageLevel,   comboNum, wrongNum,     remainTime,       timeLimit,
            curLetterSeq, keyboardBtnNum, startGameSeq, isOXing,  isWrongStudy, isUsingItem_time, isUsingItem_change,
            keysOn_,      gameOver_,      cleared_,     item_ar,  wrongWord_ar};
}

// ---- Frame watches ----

void GamePage::watch(const std::string& name, std::function<void()> step) {
    // A name stands for one watch at a time, so starting it again replaces the old step. The new
    // id tells the two apart in onFrame.
    unwatch(name);
    watches_.push_back({name, ++watchIds_, std::move(step)});
}

void GamePage::unwatch(const std::string& name) {
    std::erase_if(watches_, [&](const Watch& w) { return w.name == name; });
}

bool GamePage::watching(const std::string& name) const {
    return std::any_of(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.name == name; });
}

std::vector<std::string> GamePage::watches() const {
    std::vector<std::string> names;
    for (const Watch& w : watches_) names.push_back(w.name);
    return names;
}

void GamePage::onFrame(platform::Event&) {
    // A step may end, add or replace watches: run a copy, each only while still watched.
    const auto current = watches_;
    for (const Watch& w : current) {
        if (ended_) return;
        // Compared by id, not by name: a watch replaced earlier in this frame is skipped, and its
        // successor first runs in the next frame.
        const bool live = std::any_of(watches_.begin(), watches_.end(), [&](const Watch& x) { return x.id == w.id; });
        if (live) w.step();
    }
}

}  // namespace kingOfvalley
