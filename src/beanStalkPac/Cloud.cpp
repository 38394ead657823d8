#include "beanStalkPac/Cloud.h"

#include "beanStalkPac/BeanField.h"
#include "beanStalkPac/BeanRules.h"
#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

namespace beanStalkPac {

namespace {

// The art of a kind by the sky stage the cloud was made in: stages 1 and 2 share the first look.
std::string cloudSymbol(std::int32_t kind, std::uint32_t skyStage) {
    const std::string look = skyStage >= 4 ? "3" : skyStage == 3 ? "2" : "1";
    switch (kind) {
        case rules::Gift: return "$b_hd" + look + "_gift";
        case rules::HintHidden: return "$b_hd" + look + "_witch2";
        case rules::Bomb: return "$b_hd" + look + "_bomb";
        case rules::Speed: return "$b_hd" + look + "_speed";
        case rules::Lightning: return "$b_hd" + look + "_lightning";
        default: return "$b_cloud_" + look;
    }
}

void setText(const std::shared_ptr<platform::MovieClip>& clip, const char* path, const std::string& text) {
    if (!clip) return;
    if (auto field = clip->find<platform::TextField>(path)) field->setText(text);
}

void setShown(const std::shared_ptr<platform::MovieClip>& clip, const char* path, bool shown) {
    if (!clip) return;
    if (auto part = clip->find(path)) part->setVisible(shown);
}

}  // namespace

Cloud::Cloud(BeanField& field, platform::DisplayObjectContainer& layer, std::int32_t kind_, std::uint32_t skyStage,
             std::string word_, std::string mean_, std::int32_t seq_)
    : kind(kind_), word(std::move(word_)), mean(std::move(mean_)), field_(field), seq(seq_) {
    isHideHint = kind == rules::HintHidden;
    speed_ar = rules::passSeconds(kind, word);
    isLeft_ = field_.randRange(0, 1) == 1;
    drawCloud(skyStage);
    layer.addChild(cloud_mc);
    moveCloud();
}

Cloud::~Cloud() { end(); }

std::shared_ptr<platform::MovieClip> Cloud::body() const {
    return cloud_mc ? cloud_mc->find<platform::MovieClip>("_mc") : nullptr;
}

std::string Cloud::hintText() const {
    auto field = cloud_mc ? cloud_mc->find<platform::TextField>("hint_mc.hint_txt") : nullptr;
    return field ? field->text() : std::string();
}

bool Cloud::flying() const { return flight_ && flight_->isPlaying(); }

bool Cloud::rightwards() const { return (cloudStep % 2 == 1) == isLeft_; }

void Cloud::drawCloud(std::uint32_t skyStage) {
    cloud_mc = platform::Runtime::current().assets().makeClip(cloudSymbol(kind, skyStage));
    if (kind == rules::Bomb) bombTime = 5;
    if (kind == rules::Lightning) bombTime = field_.randRange(1, 6);
    showFrame(kFlyFrame);
    writeMeaning();
    setText(cloud_mc, "hint_mc.hint_txt", "");
    cloud_mc->setX(rules::kLeftX);
    cloud_mc->setScaleX(cloud_mc->scaleX() - kScaleStep);
    cloud_mc->setScaleY(cloud_mc->scaleY() - kScaleStep);
    if (auto bubble = cloud_mc->find<platform::MovieClip>("timer_bubble")) {
        bubble->gotoAndStop(1);
        bubble->setVisible(false);
    }
    turnOverCloud();
}

void Cloud::writeMeaning() {
    const bool wide = rules::usesWideMeaning(mean);
    setText(cloud_mc, "txt", wide ? "" : mean);
    setText(cloud_mc, "txt2", wide ? mean : "");
    setShown(cloud_mc, "txt", !wide);
    setShown(cloud_mc, "txt2", wide);
}

// The cloud and its body show the same frame; the lock is shown only by a strike on a locked
// cloud, the hint box on every flying frame.
void Cloud::showFrame(int frame) {
    if (!cloud_mc) return;
    cloud_mc->gotoAndStop(frame);
    if (auto b = body()) b->gotoAndStop(frame);
    setShown(cloud_mc, "hintLock_mc", false);
    if (frame <= kLockedFrame) setShown(cloud_mc, "hint_mc", true);
}

void Cloud::turnOverCloud() {
    auto b = body();
    if (!b) return;
    b->setScaleX(1);
    b->setX(0);
    if (!rightwards()) return;
    // Mirrored about its own box, so the body covers the same place facing the other way.
    const platform::Rect box = b->getBounds(b.get());
    b->setScaleX(-1);
    b->setX(box.x + box.right());
}

void Cloud::moveCloud() {
    if (!cloud_mc) return;
    cloud_mc->setY(rules::passY(cloudStep, field_.randRange(-20, 20)));
    if (!isHideHint && cloudStep >= 2) {
        showFrame(kFlyFrame);
        setText(cloud_mc, "hint_mc.hint_txt", rules::passHint(cloudStep, word, false));
    }
    const rules::PassFlight f = rules::passFlight(cloudStep, isLeft_, cloud_mc->x(), speed_ar, bombTime);
    dropFlight();
    flight_ = std::make_shared<platform::Tween>(cloud_mc, "x", platform::easing::linear, f.fromX, f.toX, f.seconds);
    flightGoesOff_ = f.goesOff;
    flight_->addEventListener(platform::events::MOTION_FINISH, this, &Cloud::onFlightEnd);
    if (motionHeld_) flight_->stop();
}

void Cloud::dropFlight() {
    if (!flight_) return;
    flight_->stop();
    flight_->removeEventListener(platform::events::MOTION_FINISH, this, &Cloud::onFlightEnd);
    // It may be the tween sending the event being handled.
    platform::releaseLater(flight_);
}

void Cloud::onFlightEnd(platform::Event&) {
    dropFlight();
    if (flightGoesOff_) {
        goOff();
    } else {
        endPass();
    }
}

void Cloud::endPass() {
    if (cloudStep < 4) {
        ++cloudStep;
        field_.combo() = 0;
        cloud_mc->setScaleX(cloud_mc->scaleX() + kScaleStep);
        cloud_mc->setScaleY(cloud_mc->scaleY() + kScaleStep);
        turnOverCloud();
        moveCloud();
        return;
    }
    isAlive = false;
    field_.damage(kind);
    removeCloud(0);
}

void Cloud::goOff() {
    isBombing = true;
    if (kind == rules::Bomb) {
        field_.damage(rules::kBombDamage);
        field_.playSnd("snd_timeover");
        if (field_.isChkGameEnd()) field_.gameEndBefore(seq);
        isAlive = false;
    }
    showFrame(kRainOrBlastFrame);
    if (kind == rules::Lightning) {
        setShown(cloud_mc, "hint_mc", !isHideHint);
        setShown(cloud_mc, "hintLock_mc", isHideHint);
        if (!isHideHint) setText(cloud_mc, "hint_mc.hint_txt", word);
    }
    turnOverCloud();
    auto b = body();
    auto blast = b ? b->find<platform::MovieClip>("_mc") : nullptr;
    if (blast) blast->gotoAndPlay(1);
    std::vector<ClipCues::Cue> cues;
    if (kind == rules::Lightning) cues.push_back({kStrikeHitFrame, [this] { strikeHit(); }});
    cues_.follow(blast, std::move(cues), [this] { afterGoingOff(); });
    applyHolds();
}

void Cloud::strikeHit() {
    field_.damage(rules::kStrikeDamage);
    field_.playSnd("snd_monster_attack1");
    if (field_.isChkGameEnd()) {
        field_.gameEndBefore(seq);
        isAlive = false;
    }
}

void Cloud::afterGoingOff() {
    if (!isAlive) {
        removeCloud(0);
        return;
    }
    // A strike that left the genie standing: the same pass goes on from here.
    isBombing = false;
    bombTime = 0;
    showFrame(locked_ ? kLockedFrame : kFlyFrame);
    writeMeaning();
    turnOverCloud();
    moveCloud();
}

void Cloud::correctCloud() {
    if (!isAlive || removed_) return;
    isAlive = false;
    dropFlight();
    field_.playSnd(field_.combo() > 1 ? "snd_cloud_combo" : "snd_cloud");
    if (kind == rules::Bomb || kind == rules::Lightning) {
        // A strike not yet at its hit ends here: no hit follows.
        cues_.stop();
        isBombing = false;
        bombTime = 0;
        showFrame(kBlastRainFrame);
        if (kind == rules::Bomb) field_.playSnd("snd_hurdle_off1");
    } else {
        showFrame(kRainOrBlastFrame);
        if (kind == rules::Gift) field_.playSnd("snd_correct");
        if (kind == rules::HintHidden) field_.playSnd("snd_hurdle_off3");
        if (kind == rules::Speed) field_.playSnd("snd_hurdle_off2");
    }
    setShown(cloud_mc, "timer_bubble", false);
    turnOverCloud();
    auto b = body();
    auto rain = b ? b->find<platform::MovieClip>("rain_m") : nullptr;
    if (rain) rain->gotoAndPlay(1);
    std::vector<ClipCues::Cue> cues;
    if (kind == rules::Lightning) cues.push_back({kLightningRainCue, [this] { field_.playSnd("snd_hurdle_off2"); }});
    cues_.follow(rain, std::move(cues), [this] { removeCloud(1); });
    // No longer held by a time stop; still held by a pause of the app.
    applyHolds();
}

void Cloud::closeHint() {
    if (!isAlive || removed_) return;
    isHideHint = true;
    locked_ = true;
    // The lock's look lets what lies below show through: the hint goes with it.
    setText(cloud_mc, "hint_mc.hint_txt", "");
    // A strike keeps its frame; the cloud shows the locked look when it flies on.
    if (isBombing) {
        setShown(cloud_mc, "hint_mc", false);
        setShown(cloud_mc, "hintLock_mc", true);
        return;
    }
    showFrame(kLockedFrame);
}

void Cloud::stopCloud() {
    paused_ = true;
    applyHolds();
}

void Cloud::resumeCloud() {
    paused_ = false;
    applyHolds();
}

void Cloud::timeStop(bool on) {
    timeStopped_ = on;
    if (removed_) return;
    if (auto bubble = cloud_mc->find<platform::MovieClip>("timer_bubble")) {
        const bool shown = on && isAlive;
        bubble->setVisible(shown);
        if (shown) {
            bubble->gotoAndPlay(1);
        } else {
            bubble->gotoAndStop(1);
        }
    }
    applyHolds();
}

void Cloud::applyHolds() {
    if (removed_) return;
    const bool hold = held();
    if (hold) {
        motionHeld_ = true;
        if (flight_ && flight_->isPlaying()) flight_->stop();
        // The body and its animations, also one started while held.
        auto b = body();
        std::vector<std::shared_ptr<platform::MovieClip>> clips;
        if (b) {
            clips.push_back(b);
            for (const auto& child : b->children()) {
                if (child->asMovieClip()) clips.push_back(std::static_pointer_cast<platform::MovieClip>(child));
            }
        }
        for (const auto& c : clips) {
            if (!c->isPlaying()) continue;
            c->stop();
            heldClips_.push_back(c);
        }
        return;
    }
    if (!motionHeld_) return;
    motionHeld_ = false;
    if (flight_ && isAlive && !isBombing) flight_->resume();
    for (const auto& c : heldClips_) c->play();
    heldClips_.clear();
}

void Cloud::removeCloud(std::uint32_t flag) {
    if (removed_) return;
    end();
    // The last thing: the page may drop this cloud now (it keeps it until the event unwinds).
    field_.removeCloud(seq, flag);
}

void Cloud::end() {
    if (removed_) return;
    removed_ = true;
    isAlive = false;
    dropFlight();
    cues_.stop();
    heldClips_.clear();
    if (cloud_mc && cloud_mc->parent()) cloud_mc->parent()->removeChild(cloud_mc.get());
    cloud_mc.reset();
}

}  // namespace beanStalkPac
