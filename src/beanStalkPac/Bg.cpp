#include "beanStalkPac/Bg.h"

#include "beanStalkPac/BeanRules.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Tween.h"

namespace beanStalkPac {

Bg::Bg(platform::MovieClip& layer, const bool& stopping) : layer_(layer), stopping_(stopping) {}

Bg::~Bg() { removeBg(); }

std::shared_ptr<platform::MovieClip> Bg::part(const char* path) const {
    return bg_ ? bg_->find<platform::MovieClip>(path) : nullptr;
}

void Bg::drawBG() {
    if (bg_) return;
    bg_ = platform::Runtime::current().assets().makeClip("$b_bg_mc");
    bg_->setY(rules::kSkyTop);
    layer_.addChild(bg_);
    for (const char* path : {"bg_2.cloudBg", "bg_3.cloudBg", "bg_4.cloudBg"}) {
        if (auto c = part(path)) c->gotoAndStop(1);
    }
}

void Bg::moveY(std::shared_ptr<platform::Tween>& tween, const std::shared_ptr<platform::MovieClip>& clip, double toY) {
    if (!clip) return;
    if (tween) tween->stop();
    // From where it stands, so two steps within one move still end on the second's place.
    tween = std::make_shared<platform::Tween>(clip, "y", platform::easing::linear, clip->y(), toY, 0.3);
}

void Bg::playLayer(const char* path) {
    if (stopping_) return;
    if (auto c = part(path)) c->gotoAndPlay(1);
}

void Bg::upBg() {
    if (!bg_) return;
    ++upCnt;
    moveY(skyTween_, bg_, rules::skyY(upCnt));
    if (bgStep == 1) {
        if (auto m = part("bg_1.moutain")) moveY(mountainTween_, m, m->y() - 40);
        if (auto m = part("bg_1.moutain2")) moveY(mountain2Tween_, m, m->y() - 60);
    }
    bgStep = rules::skyStage(upCnt);
    if (upCnt == 2) playLayer("bg_2.cloudBg");
    if (upCnt == 12) playLayer("bg_3.cloudBg");
    if (upCnt == 17) playLayer("bg_4.cloudBg");
}

std::vector<const char*> Bg::layersInView() const {
    if (upCnt >= 17) return {"bg_4.cloudBg"};
    if (upCnt >= 12) return {"bg_3.cloudBg"};
    if (upCnt >= 2) return {"bg_2.cloudBg", "bg_2.bird_m", "bg_2.bird_m.bird_m"};
    return {};
}

void Bg::stopBg() {
    for (const char* path : layersInView()) {
        if (auto c = part(path)) c->stop();
    }
}

// On from where they stand: a cloud layer whose start fell in a time stop starts now.
void Bg::resumeBg() {
    for (const char* path : layersInView()) {
        if (auto c = part(path)) c->play();
    }
}

void Bg::removeBg() {
    for (auto* t : {&skyTween_, &mountainTween_, &mountain2Tween_}) {
        if (*t) (*t)->stop();
        t->reset();
    }
    if (!bg_) return;
    if (auto* parent = bg_->parent()) parent->removeChild(bg_.get());
    bg_.reset();
}

}  // namespace beanStalkPac
