/*
 * Keeps a game's running score and shows it on rolling digit reels and rising pop-ups.
 * computeScore only returns the points of a solve: the caller adds them with setScore, and
 * drawScore then rolls the reels whose digit differs from the one last drawn. drawPopScore reads
 * the combo that computeScore has just updated, so it belongs after it. Once removeScore has run
 * the reels are gone, and drawScore must not be called again.
 */
#include "beanStalkPac/Score.h"

#include <algorithm>
#include <string>

#include "platform/AssetLibrary.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Tween.h"

namespace beanStalkPac {

namespace {

// Places run from the highest digit to the lowest, 35 apart, except for 43 between 105 and 148:
// the extra 8 makes room for the comma at x 140, ahead of the last three digits.
constexpr double kReelX[rules::kScorePlaces] = {0, 35, 70, 105, 148, 183, 218};

std::shared_ptr<platform::MovieClip> makeClip(const std::string& name) {
    return platform::Runtime::current().assets().makeClip(name);
}

// A pop-up's digit children show digit d as frame d and 0 as frame 10; those past the
// number's length are hidden.
void showDigits(platform::MovieClip& holder, const char* prefix, const std::string& digits, std::size_t places) {
    // For "120" in five places, children 1 to 3 show frames 1, 2 and 10, and children 4 and 5 are
    // hidden. A child the symbol lacks is skipped.
    for (std::size_t i = 0; i < places; ++i) {
        auto d = holder.find<platform::MovieClip>(prefix + std::to_string(i + 1));
        if (!d) continue;
        d->setVisible(i < digits.size());
        if (i < digits.size()) d->gotoAndStop(rules::popDigitFrame(digits[i]));
    }
}

}  // namespace

Score::Score(platform::MovieClip& scoreClip, platform::MovieClip& popLayer, std::int32_t level, bool replay)
    : level_(level), replay_(replay) {
    reelBox_ = std::make_shared<platform::MovieClip>();
    scoreClip.addChild(reelBox_);
    mask_ = makeClip("$b_scoreMask");
    mask_->setY(-3);
    scoreClip.addChild(mask_);
    reelBox_->setMask(mask_);
    for (std::size_t i = 0; i < rules::kScorePlaces; ++i) {
        auto reel = std::make_shared<platform::MovieClip>();
        reel->setX(kReelX[i]);
        // Added in the order 0 to 9, so a child's index is its digit; rollReel finds digits by
        // that index.
        for (int d = 0; d < 10; ++d) reel->addChild(makeClip("$b_no" + std::to_string(d)));
        reelBox_->addChild(reel);
        reels_.push_back(reel);
        // The empty slot must exist before rollReel, which indexes reelTweens_ by place.
        reelTweens_.emplace_back();
        // Lays the digits out with 0 on top, matching the zeros in after_: drawScore leaves
        // unchanged places alone, so it would not do this for them.
        rollReel(i, 0, 0);
    }
    comma_ = makeClip("$b_comma");
    comma_->setX(140);
    scoreClip.addChild(comma_);
    pop_mc_ = std::make_shared<platform::MovieClip>();
    popLayer.addChild(pop_mc_);
    drawScore();
}

// After an earlier removeScore the clips and tweens are null and the lists of reels and pop-ups
// are empty, so this call changes nothing.
Score::~Score() { removeScore(); }

std::uint32_t Score::computeScore(std::int32_t kind, std::int32_t pass) {
    const rules::Solve s = rules::solvePoints(kind, pass, level_, combo);
    ++trueNum;
    combo = s.combo;
    return s.points;
}

// Rolling 8 to 1 takes 3 steps: digits 8, 9, 0 and 1 are placed at y 0, 45, 90 and 135, the other
// six are hidden, and the reel moves to y -135, which brings the 1 to the top.
void Score::rollReel(std::size_t place, std::uint32_t from, std::uint32_t to) {
    auto& reel = reels_[place];
    const std::uint32_t steps = rules::reelSteps(from, to);
    // The old digit at 0 and the next ones below it, up to the new one.
    for (std::uint32_t k = 0; k < 10; ++k) {
        auto digit = std::static_pointer_cast<platform::MovieClip>(reel->getChildAt(static_cast<int>((from + k) % 10)));
        digit->setY(k * kDigitStep);
        digit->setVisible(k <= steps);
    }
    // A roll still under way would keep moving the reel over the new layout. Its target digit is
    // the new "from", so an interrupted roll jumps to its end before the next one starts.
    if (reelTweens_[place]) reelTweens_[place]->stop();
    reel->setY(0);
    if (steps == 0) return;
    reelTweens_[place] =
        std::make_shared<platform::Tween>(reel, "y", platform::easing::regularInOut, 0.0, -(steps * kDigitStep), 1.0);
}

void Score::drawScore() {
    // The digits last drawn become the starting point; a second call with the same score therefore
    // rolls nothing.
    before_ = after_;
    after_ = rules::scoreDigits(score);
    for (std::size_t i = 0; i < rules::kScorePlaces; ++i) {
        if (after_[i] != before_[i]) rollReel(i, before_[i], after_[i]);
        reels_[i]->setVisible(rules::reelShown(after_, i));
    }
    comma_->setVisible(rules::commaShown(after_));
}

void Score::drawPopScore(double x, double y, std::uint32_t points) {
    auto pop = std::make_shared<platform::MovieClip>();
    pop->setX(x);
    pop->setY(y);
    auto number = makeClip("$b_popmc");
    number->setName("pop_mc");
    number->setX(20);
    // Five digit children are available, so larger values are shown as 99999; the score itself is
    // not capped here.
    showDigits(*number, "n", std::to_string(std::min<std::uint32_t>(points, 99999)), 5);
    pop->addChild(number);
    if (combo > 1) {
        auto c = makeClip("$b_combo_mc");
        c->setName("combo_mc");
        c->setX(-40);
        c->setY(80);
        showDigits(*c, "c", std::to_string(combo).substr(0, 2), 2);
        pop->addChild(c);
    }
    pop_mc_->addChild(pop);
    // The tween's setter holds the clip weakly, so pops_ and the display list alone decide how
    // long the pop-up lives.
    std::weak_ptr<platform::MovieClip> weak = pop;
    auto tween = std::make_shared<platform::Tween>(
        [weak, y](double t) {
            if (auto p = weak.lock()) {
                // At t = 0.5 the pop-up is 25 above its start and half transparent; at 1 it is 50
                // above and invisible.
                p->setY(y - 50 * t);
                p->setAlpha(1 - t);
            }
        },
        platform::easing::regularOut, 0.0, 1.0, 3.0);
    tween->addEventListener(platform::events::MOTION_FINISH, this, &Score::onPopFinished);
    pops_.push_back({pop, tween});
}

void Score::onPopFinished(platform::Event& e) {
    auto it =
        std::find_if(pops_.begin(), pops_.end(), [&](const PopUp& p) { return p.tween.get() == e.currentTarget(); });
    if (it == pops_.end()) return;
    if (pop_mc_) pop_mc_->removeChild(it->clip.get());
    // The tween sends this event: it is freed once the event unwinds.
    platform::Runtime::current().release(std::move(it->tween));
    pops_.erase(it);
}

// Builds on the current score and replaces it, so a second call would start from the raised total.
// The reels show the result only at the next drawScore.
void Score::computeEndScore(bool cleared, std::int32_t unit, const std::vector<std::uint32_t>& items) {
    score = static_cast<std::uint32_t>(rules::endScore(getScore(), items, cleared, unit));
}

void Score::removeScore() {
    // Tweens are stopped before the clips are let go, so none goes on moving a detached reel or
    // pop-up.
    for (auto& t : reelTweens_) {
        if (t) t->stop();
        t.reset();
    }
    for (auto& p : pops_) {
        if (p.tween) p.tween->stop();
    }
    pops_.clear();
    for (auto* clip : {&reelBox_, &mask_, &comma_, &pop_mc_}) {
        if (*clip) {
            if (auto* parent = (*clip)->parent()) parent->removeChild(clip->get());
            clip->reset();
        }
    }
    reels_.clear();
}

}  // namespace beanStalkPac
