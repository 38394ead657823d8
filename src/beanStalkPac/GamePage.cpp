// The game page's life: set-up, the start request and sequence, damage, the display of an
// answer and its hop, the end test, the end scene and the hand-off, pause, resume and end.
#include "beanStalkPac/GamePage.h"

#include <algorithm>

#include "account/Genie_info.h"
#include "beanStalkPac/BeanItem.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/BeanStalkGenie.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/Energy.h"
#include "beanStalkPac/Hurdle.h"
#include "beanStalkPac/Score.h"
#include "beanStalkPac/StudyData.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPostEvent.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPostEvent;

namespace beanStalkPac {

namespace {

// One builder shared by all pages. As a local static it exists before setGiftBuilder first assigns
// it, even during another file's static initialisation. It is empty until then, which drawGameEnd
// tests for.
GamePage::GiftBuilder& giftBuilder() {
    static GamePage::GiftBuilder build;
    return build;
}

// Read afresh at each call. The balloon clip is made only if this held during draw(), so
// onGameStart tests balloon_mc as well.
bool isGiftRun() { return Tamsel::startRubyCoinIdx == 2 || Tamsel::startRubyCoinIdx == 3; }

// The effect sounds of the game by the names the field objects use.
constexpr std::pair<const char*, const char*> kEffects[] = {
    {"snd_cloud", "$snd_cloud"},
    {"snd_cloud_combo", "$snd_cloud_combo"},
    {"snd_growth", "$snd_growth"},
    {"snd_bat", "$snd_hurdle_on1"},
    {"snd_gameClear", "$snd_gameclear"},
    {"snd_gameOver", "$snd_gameover"},
    {"snd_reward", "$snd_reward"},
    {"snd_reward_on", "$snd_reward_on"},
    {"snd_reward_alert", "$snd_reward_alert"},
    {"snd_timeover", "$snd_timeover"},
    {"snd_monster_attack1", "$snd_monster_attack1"},
    {"snd_monster_attack2", "$snd_monster_attack2"},
    {"snd_hurdle_off1", "$snd_hurdle_off1"},
    {"snd_hurdle_off2", "$snd_hurdle_off2"},
    {"snd_hurdle_off3", "$snd_hurdle_off3"},
    {"snd_hurdle_off4", "$snd_hurdle_off4"},
    {"snd_correct", "$snd_correct"},
    {"snd_danger", "$v_snd_angry"},
};

}  // namespace

void GamePage::setGiftBuilder(GiftBuilder build) { giftBuilder() = std::move(build); }

GamePage::GamePage(BeanStalk& root) : beanStalk(root), kit_(root.tamsel) {
    for (const auto& [name, symbol] : kEffects) effects_.emplace_back(name, platform::Sound::fromSymbol(symbol));
    snd_ready = platform::Sound::fromSymbol("$snd_ready");
    snd_go = platform::Sound::fromSymbol("$snd_go");
    if (beanStalk.bean_mc) kit_.setBoxParent(beanStalk.bean_mc);
}

// end() returns at once when it has already run, so the page may be ended early and destroyed
// later.
GamePage::~GamePage() { end(); }

// Each new layer goes on top of the children already in bean_mc, so the order of the calls in
// draw() is the order of depth.
std::shared_ptr<platform::MovieClip> GamePage::layer(const char* name) {
    auto clip = std::make_shared<platform::MovieClip>();
    clip->setName(name);
    beanStalk.bean_mc->addChild(clip);
    kit_.own(clip);
    return clip;
}

std::shared_ptr<platform::MovieClip> GamePage::place(const char* symbol, const char* name, double x, double y) {
    auto clip = kit_.addClip(symbol, name, beanStalk.bean_mc.get());
    clip->setX(x);
    clip->setY(y);
    return clip;
}

void GamePage::draw() {
    if (ended_ || !beanStalk.bean_mc) return;
    bg_layer = layer("bg_layer");
    bg = std::make_unique<Bg>(*bg_layer, isStoping);
    bg->drawBG();
    cloud_layer = layer("cloud_layer");
    pop_layer = layer("pop_layer");
    monster_layer = layer("monster_layer");
    stalk_mc = place("$b_beanstalk", "beanstalk", kStalkX, kStalkFootY);
    // Must come before Energy and BeanItem are made: it sets fullEnergy_ and adds the boosts to
    // the mana and dex that are passed on below.
    setupGenie();

    bubble_mc = place("$b_speechBubble", "speechBubble", 0, kBubbleY);
    bubble_mc->gotoAndStop(1);
    bubble_mc->setX((Tamsel::STAGEWIDTH - bubble_mc->width()) / 2 - 90);
    input_txt = bubble_mc->find<platform::TextField>("input_txt");
    keyboard_mc = place("$b_beanKeyboard_m", "beanKeyboard", 17, 1360);
    keyboard_mc->gotoAndStop(1);
    restKeys();

    if (isGiftRun()) {
        balloon_mc = place("$b_present_balloon", "present_balloon", Tamsel::STAGEWIDTH / 2.0, 0);
        balloon_mc->gotoAndStop(1);
        if (auto face = balloon_mc->find<platform::MovieClip>("_mc"))
            face->gotoAndStop(Tamsel::startRubyCoinIdx == 2 ? 2 : 1);
        if (genie_) genie_->situation("hope");
    }
    readyGo_mc = place("$b_readyGo", "readyGo", 0, 0);
    readyGo_mc->gotoAndStop(1);
    if (!isGiftRun() && genie_) genie_->situation("idle");

    score_mc = layer("score_mc");
    score_mc->setX(810);
    score_mc->setY(30);
    score = std::make_unique<Score>(*score_mc, *pop_layer, BeanStalk::level, Tamsel::startRubyCoinIdx == 1);
    energy_mc = layer("energy_mc");
    energy_mc->setX(316);
    energy_mc->setY(-4);
    energy = std::make_unique<Energy>(*energy_mc, fullEnergy_);
    item = std::make_unique<BeanItem>(*this, *beanStalk.bean_mc, genie_ ? genie_->mana : 0, genie_ ? genie_->dex : 0);
    item->enableItem(false);

    showLoading();
    // Both listeners are attached before loadData(), so an answer given during that call would
    // still be heard.
    beanStalk.studydata = std::make_shared<StudyData>(beanStalk);
    kit_.listen(beanStalk.studydata, LoadingEvent::GAME_START, this, &GamePage::onGameStart);
    kit_.listen(beanStalk.studydata, SendPostEvent::SAVE_ERROR, this, &GamePage::onStartFailed);
    beanStalk.studydata->loadData();
    beanStalk.bgmPlay();
}

// Without a boss genie genie_ and genie_m stay null, and the energy comes from
// rules::fullEnergy(0). The game is played all the same, which is why the other methods test
// genie_ before using it.
void GamePage::setupGenie() {
    auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
    double phy = 0;
    if (boss) {
        genie_ = std::make_unique<BeanStalkGenie>(*boss, std::make_shared<platform::MovieClip>());
        // The character's picture hangs from its top left corner; its holder stands it on its
        // feet, centred on the stalk, so the heights the game moves it between are its feet's.
        genie_m = layer("genie_m");
        // A clip 200 wide and 300 high puts the holder at x kGenieX - 100 and y -300, so the
        // genie's own y gives the height of its feet.
        if (const auto& c = genie_->clip()) {
            genie_m->setX(kGenieX - c->width() / 2);
            genie_m->setY(-c->height());
        }
        genie_->addChildMc(*genie_m);
        genie_->setXY(0, kGenieFootY);
        // The boosts are read before the start reply replaces the picks.
        for (std::uint32_t id : BeanStalk::useItem_ar) {
            if (id == 11) genie_->mana += 30;
            if (id == 12) genie_->dex += 30;
            if (id == 13) genie_->phy += 30;
        }
        // Read after the loop, so a pick of id 13 counts towards the full energy too.
        phy = genie_->phy;
    }
    fullEnergy_ = rules::fullEnergy(phy);
    if (genie_) genie_->initEnergy(fullEnergy_);
}

void GamePage::showLoading() {
    overlayOpen_ = true;
    beanStalk.tamsel.showLoading();
}

// overlayOpen_ pairs each close with a show made by this page, so end() can call this without
// closing an overlay that the page did not open.
void GamePage::closeLoading() {
    if (!overlayOpen_) return;
    overlayOpen_ = false;
    beanStalk.tamsel.closeLoading();
}

// The exchange has shown its toast or box: the overlay goes, the page stays where it is.
void GamePage::onStartFailed(platform::Event&) { closeLoading(); }

// Taken only in Loading, so a second start event cannot restart a running game. A failed request
// leaves the phase at Loading, so a later success still gets through.
void GamePage::onGameStart(platform::Event&) {
    if (ended_ || phase_ != Phase::Loading) return;
    closeLoading();
    // Each word comes twice: 10 words give 20 clouds, the count that curNum_ must reach before the
    // game can be cleared.
    totalNum_ = static_cast<std::int32_t>(2 * words().size());
    makeEx();
    if (isGiftRun() && balloon_mc) {
        playBalloon();
    } else {
        playReadyGo();
    }
}

// The opening is a chain of callbacks, each handed to cues_.follow as its last argument:
// playBalloon, playReadyGo, preparePlay, beginPlay. A run without a gift enters at playReadyGo.
// cues_ follows one scene after another, and phase_ is set at the start of each.
void GamePage::playBalloon() {
    phase_ = Phase::Balloon;
    balloon_mc->gotoAndPlay(1);
    playSnd("snd_reward_alert");
    cues_.follow(balloon_mc, {}, [this] {
        if (genie_) genie_->situation("idle");
        playReadyGo();
    });
}

void GamePage::playReadyGo() {
    phase_ = Phase::ReadyGo;
    readyGo_mc->gotoAndPlay(1);
    cues_.follow(readyGo_mc, {{kReadyCue, [this] { effect(snd_ready); }}, {kGoCue, [this] { effect(snd_go); }}},
                 [this] { preparePlay(); });
}

// The keys are wired while the phase is still Intro, so letters can already be typed, but
// correctShow accepts no answer until beginPlay sets Play. Genie and stalk rise over the same
// kHopSeconds to stay together.
void GamePage::preparePlay() {
    phase_ = Phase::Intro;
    removeClip(readyGo_mc);
    bubble_mc->gotoAndPlay(1);
    keyboard_mc->gotoAndPlay(1);
    drawKeyboard();
    if (genie_) genie_->upGenie(kGenieFootY, kGenieY, kHopSeconds);
    stalkTween_ = kit_.tween(stalk_mc, "y", platform::easing::linear, kStalkFootY, kStalkY, kHopSeconds);
    playSnd("snd_growth");
    cues_.follow(bubble_mc, {}, [this] { beginPlay(); });
}

// Play is set before the first cloud is asked for, because correctShow and chkGameEnd do nothing
// in any other phase.
void GamePage::beginPlay() {
    phase_ = Phase::Play;
    centreInput();
    manageCloud();
    item->enableItem(true);
}

void GamePage::effect(const std::shared_ptr<platform::Sound>& sound) {
    if (Tamsel::isEffectSnd && sound && !ended_) kit_.play(sound);
}

// A name that is not in kEffects plays nothing and raises no error, so a misspelt one shows only
// as silence.
void GamePage::playSnd(std::string_view name) {
    for (const auto& [n, sound] : effects_) {
        if (n == name) return effect(sound);
    }
}

// Gives a reference that callers may write through. While there is no score the write lands in
// noCombo_, so they need no test of their own.
std::uint32_t& GamePage::combo() { return score ? score->combo : noCombo_; }

// Only a strike draws a percentage, from 30 to 40; the other kinds pass 0 and use up no random
// number. An energy of 0 does not end the game here: that is left to chkGameEnd.
void GamePage::damage(std::int32_t kind) {
    if (ended_ || !energy) return;
    const std::int32_t percent = kind == rules::kStrikeDamage ? randRange(30, 40) : 0;
    energy->setEnergy(rules::damageLoss(kind, fullEnergy_, percent), true);
    if (!genie_) return;
    if (kind == rules::kBombDamage) {
        genie_->situation("bombdamage");
    } else if (kind == rules::kStrikeDamage) {
        genie_->situation("lightningdamage");
    } else {
        genie_->situation("damage");
    }
}

// The local shared_ptr keeps the cloud alive whatever happens to cloud_ar during the calls below.
// Kind, step and position are read before correctCloud(), while the cloud is still unsolved, and a
// cloud that is no longer alive scores nothing.
void GamePage::correctShow(std::int32_t index) {
    if (ended_ || phase_ != Phase::Play || index < 0 || static_cast<std::size_t>(index) >= cloud_ar.size()) return;
    const std::shared_ptr<Cloud> cloud = cloud_ar[static_cast<std::size_t>(index)];
    if (!cloud || !cloud->isAlive) return;
    const std::uint32_t points = score->computeScore(cloud->kind, cloud->getCloudStep());
    score->setScore(points);
    score->drawScore();
    if (cloud->cloud_mc) score->drawPopScore(cloud->cloud_mc->x() + 80, cloud->cloud_mc->y() - 20, points);
    if (genie_) genie_->situation(score->combo > 1 ? "great" : "good");
    cloud->correctCloud();
    hop();
}

// Each answer hops: 0.3 s up, 0.3 s back with a sky step. An answer during a hop starts the
// climb again from where it stands; every answer still takes its sky step at the next top.
void GamePage::hop() {
    // Two answers within one climb raise this to 1, then 2; the first climb is stopped short of
    // its top, and the top of the second calls upBg() twice.
    ++pendingSkySteps_;
    playSnd("snd_growth");
    // The way down is stopped so that its onHopDone does not reach input_.hopEnded() in the middle
    // of the new climb.
    if (hopDown_) {
        hopDown_->stop();
        hopDown_.reset();
    }
    if (hopUp_) hopUp_->stop();
    if (genie_) genie_->upGenie(kGenieY, kGenieHopY, kHopSeconds);
    if (stalkTween_) stalkTween_->stop();
    stalkTween_ = kit_.tween(stalk_mc, "y", platform::easing::linear, kStalkY, kStalkHopY, kHopSeconds);
    hopUp_ = kit_.tween(bubble_mc, "y", platform::easing::linear, kBubbleY, kBubbleHopY, kHopSeconds, true,
                        [this] { onHopTop(); });
}

// The bubble's tween is the hop's clock: its end brings the genie and the stalk down too, and the
// end of the way down calls onHopDone. The falls of bubble and stalk start from their present y,
// so they join on without a jump.
void GamePage::onHopTop() {
    hopUp_.reset();
    if (ended_ || !bubble_mc) return;
    if (genie_) genie_->downGenie(kGenieY);
    stalkTween_ = kit_.tween(stalk_mc, "y", platform::easing::linear, stalk_mc->y(), kStalkY, kHopSeconds);
    hopDown_ = kit_.tween(bubble_mc, "y", platform::easing::linear, bubble_mc->y(), kBubbleY, kHopSeconds, true,
                          [this] { onHopDone(); });
    for (; pendingSkySteps_ > 0; --pendingSkySteps_) bg->upBg();
}

void GamePage::onHopDone() {
    hopDown_.reset();
    input_.hopEnded();
    writeInput();
}

// Sky steps still owed for answers are dropped with the tweens, since no hop top will come to pay
// them.
void GamePage::stopHop() {
    for (auto* t : {&hopUp_, &hopDown_, &stalkTween_}) {
        if (*t) (*t)->stop();
        t->reset();
    }
    pendingSkySteps_ = 0;
}

// Tests the same two conditions as chkGameEnd but ends nothing and ignores the phase. A change to
// the end rule has to be made in both.
bool GamePage::isChkGameEnd() {
    if (!energy) return false;
    return energy->getEnergy() <= 0 || (curNum_ == totalNum_ && cloud_ar.empty());
}

void GamePage::chkGameEnd() {
    if (phase_ != Phase::Play || !energy) return;
    // A last cloud that empties the energy loses the game.
    if (energy->getEnergy() <= 0) return gameEnd(false);
    // Both halves are needed. cloud_ar can be empty between two clouds in mid-game, and curNum_
    // may already be 20 of 20 while the last cloud is still flying.
    if (curNum_ == totalNum_ && cloud_ar.empty()) gameEnd(true);
}

// Clears the field down to the cloud at seq. The pointer is taken first because the index stops
// being valid once other clouds are removed.
void GamePage::gameEndBefore(std::int32_t seq) {
    if (ended_ || seq < 0 || static_cast<std::size_t>(seq) >= cloud_ar.size()) return;
    const std::shared_ptr<Cloud> survivor = cloud_ar[static_cast<std::size_t>(seq)];
    item->stopItem();
    stopMakeCloud();
    // One at a time from the front: each removal renumbers what is left.
    while (cloud_ar.size() > 1) {
        auto victim = cloud_ar[0] == survivor ? cloud_ar[1] : cloud_ar[0];
        const std::size_t before = cloud_ar.size();
        victim->removeCloud(2);
        // Every round must shorten the list or the loop would not end, so a victim that its own
        // removal left in cloud_ar is erased here.
        if (cloud_ar.size() == before) std::erase(cloud_ar, victim);
    }
    // The survivor is now the only entry, so its number has to match index 0.
    survivor->setSeq(0);
    allRemoveHurdle();
}

// The phase leaves Play first, so a chkGameEnd call during the removals below returns at once and
// the game cannot end twice.
void GamePage::gameEnd(bool clear) {
    phase_ = Phase::EndScene;
    cues_.stop();
    item->stopItem();
    stopMakeCloud();
    initBackSpace();
    input_.stopRepeat();
    // The hop stops first: the end moves start from the genie's standing place.
    stopHop();
    allRemoveCloud();
    allRemoveHurdle();
    removeClip(cloud_layer);
    removeClip(monster_layer);
    removeClip(bubble_mc);
    removeClip(keyboard_mc);
    // The field belonged to the bubble just removed; with it null writeInput does nothing, and
    // keysWired_ turns away late key events.
    input_txt.reset();
    keysWired_ = false;
    playEndScene(clear);
}

void GamePage::playEndScene(bool clear) {
    const double x = clear ? -182 : -5.1, y = clear ? 41 : 459;
    clearBack_mc = kit_.addClip(clear ? "$b_gameClear_back" : "$b_gameOver_back", "end_back", beanStalk.bean_mc.get());
    clearFront_mc =
        kit_.addClip(clear ? "$b_gameClear_front" : "$b_gameOver_front", "end_front", beanStalk.bean_mc.get());
    for (auto* clip : {&clearBack_mc, &clearFront_mc}) {
        (*clip)->setX(x);
        (*clip)->setY(y);
        (*clip)->gotoAndPlay(1);
    }
    // The back behind the stalk, the genie over everything.
    auto& bean = *beanStalk.bean_mc;
    // The back was added above the stalk. With the stalk at index 5 the back moves to 5 and pushes
    // the stalk to 6, just in front of it.
    bean.setChildIndex(clearBack_mc.get(), bean.getChildIndex(stalk_mc.get()));
    if (genie_m) bean.setChildIndex(genie_m.get(), bean.numChildren() - 1);

    // A clear holds this move until kClearRiseCue of the front clip, while a lost game starts it
    // at once. Both go on to the same wait when the front clip ends.
    auto rise = [this] {
        if (genie_) genie_->upGenie(kGenieY, kEndGenieY, kEndMoveSeconds);
        stalkTween_ = kit_.tween(stalk_mc, "y", platform::easing::linear, kStalkY, kEndStalkY, kEndMoveSeconds);
    };
    auto wait = [this, clear] {
        phase_ = Phase::EndWait;
        endWait_ = kit_.after(kEndWaitMs, [this, clear] {
            endWait_.reset();
            drawGameEnd(clear);
        });
    };
    if (clear) {
        if (genie_) genie_->situation("excellent");
        playSnd("snd_gameClear");
        cues_.follow(clearFront_mc, {{kClearRiseCue, rise}}, wait);
    } else {
        if (genie_) genie_->situation("worst");
        playSnd("snd_gameOver");
        rise();
        cues_.follow(clearFront_mc, {}, wait);
    }
}

// BeanStalk::score is read before computeEndScore and totalScore after it; swapping them would
// lose the score as played. Only a cleared game gets past the test of clear to the stars and the
// gift boxes.
void GamePage::drawGameEnd(bool clear) {
    phase_ = Phase::HandOff;
    BeanStalk::score = score->getScore();
    score->computeEndScore(clear, BeanStalk::unit, BeanStalk::useItem_ar);
    BeanStalk::totalScore = score->getScore();
    BeanStalk::plusExp = score->computeExp();
    BeanStalk::isClear = clear;
    if (!clear) return loadEndData();
    BeanStalk::getStar = rules::clearStars(energy->getEnergy(), fullEnergy_);
    if (isGiftRun() && giftBuilder()) {
        // The boxes post the end request themselves.
        gift_ = giftBuilder()(*this, beanStalk);
        // A builder may return null; the end request is then sent from here as in a run without a
        // gift.
        if (gift_) {
            gift_->drawPopup();
            gift_->showPopup();
            return;
        }
    }
    loadEndData();
}

// Genie and stalk are only hidden, as end() still has to end the genie; the two end clips are
// taken away for good.
void GamePage::endVisible() {
    if (genie_) genie_->genieVisible(false);
    if (stalk_mc) stalk_mc->setVisible(false);
    removeClip(clearFront_mc);
    removeClip(clearBack_mc);
}

void GamePage::loadEndData() {
    // Sent once: a failure's box offers the same request again itself.
    if (endRequested_) return;
    endRequested_ = true;
    showLoading();
    beanStalk.enddata = std::make_shared<EndData>(beanStalk);
    kit_.listen(beanStalk.enddata, LoadingEvent::GAME_ENDPAGE, this, &GamePage::onEndData);
    kit_.listen(beanStalk.enddata, SendPostEvent::SAVE_ERROR, this, &GamePage::onEndFailed);
    beanStalk.enddata->loadData();
}

void GamePage::onEndFailed(platform::Event&) { closeLoading(); }

// The overlay is closed before the event goes out, because a listener may end this page while
// handling it. Nothing that uses the page should follow the dispatch.
void GamePage::onEndData(platform::Event&) {
    if (ended_) return;
    closeLoading();
    beanStalk.dispatchEvent(LoadingEvent(LoadingEvent::BEANSTALK_NEXT_PAGE));
}

// Takes the pointer by reference and leaves it null, so later tests of the member see that the
// clip is gone and a second call does nothing.
void GamePage::removeClip(std::shared_ptr<platform::MovieClip>& clip) {
    if (!clip) return;
    if (clip->parent()) clip->parent()->removeChild(clip.get());
    clip.reset();
}

// paused_ makes a repeated stop() or a resume() without a stop() do nothing. The phase is left as
// it is, so resume() can tell whether clouds were being made.
void GamePage::stop() {
    if (ended_ || paused_) return;
    paused_ = true;
    beanStalk.bgmStop();
    for (std::size_t i = 0; i < cloud_ar.size(); ++i) cloud_ar[i]->stopCloud();
    stopMakeCloud();
    if (item) item->pause();
}

void GamePage::resume() {
    if (ended_ || !paused_) return;
    paused_ = false;
    beanStalk.bgmPlay();
    if (item) item->resume();
    // A time stop still running keeps the clouds held and brings the next cloud at its end.
    for (std::size_t i = 0; i < cloud_ar.size(); ++i) cloud_ar[i]->resumeCloud();
    // stop() cancelled the wait for the next cloud, so a new one of kResumeCloudMs is set whatever
    // was left of the old. In other phases no cloud is due.
    if (phase_ == Phase::Play && !isStoping) armCloudTimer(kResumeCloudMs);
}

// ended_ is set before anything is taken down, so callbacks set off on the way return early. The
// game's own objects end first, while their clips still exist, and kit_.end() then drops what it
// holds.
void GamePage::end() {
    if (ended_) return;
    ended_ = true;
    // The run's own sounds stop; the main music is the page machine's.
    beanStalk.bgmStop();
    cues_.stop();
    stopHop();
    if (gift_) gift_->end();
    if (item) item->removeItem();
    // Cloud::end() does not report to the field, so cloud_ar keeps its size while these loops walk
    // it.
    for (const auto& c : cloud_ar) c->end();
    for (const auto& c : cloud_ar) platform::Runtime::current().release(c);
    cloud_ar.clear();
    allRemoveHurdle();
    if (genie_) genie_->end();
    if (score) score->removeScore();
    if (energy) energy->removeEnergy();
    if (bg) bg->removeBg();
    if (beanStalk.studydata) beanStalk.studydata->end();
    if (beanStalk.enddata) beanStalk.enddata->end();
    // Timers (cloud, end wait, back repeat), tweens, sounds, requests, listeners and clips.
    kit_.end();
    cloudTimer_.reset();
    endWait_.reset();
    backRepeat_.reset();
    // If the page is left while a request is still out, its overlay goes too.
    closeLoading();
}

}  // namespace beanStalkPac
