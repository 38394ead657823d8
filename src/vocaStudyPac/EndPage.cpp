/*
 * Plays the result of a run as chained animations, each step waiting for a frame of the one
 * before. drawPage() starts the star and the paper side by side; they lead to starCues() and
 * paperCue(). initContent() picks the variant that paperCue() later acts on. With boxes, control
 * goes from selectBox() through showRemainBox() to openPopup(), whose last frame makes the exit
 * live; in the other variants paperCue() does so at once.
 */
#include "EndPage.h"

#include <algorithm>

#include "QuizHost.h"
#include "StudyData.h"
#include "VocaStudyGenie.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

using com::tavrin::PexorUtil;

namespace vocaStudyPac {

namespace {
constexpr int BOXES = 6, MAX_REWARDS = 5;
std::string amount(std::int64_t n, const char* unit) {
    return PexorUtil::insertComma(static_cast<std::int32_t>(n)) + unit;
}
}  // namespace

std::int32_t EndPage::decoyAmount(std::uint32_t mode, std::int32_t r) {
    // Of the 800 draws in mode 2, 400 give 2000, 240 give 3000, 120 give 5000 and 40 give 7000.
    // The line below splits 1000 draws into 400, 300, 180, 70, 40 and 10. A draw on a limit takes
    // the higher amount: 399 gives 2000, 400 gives 3000.
    if (mode == 2) return r < 400 ? 2000 : r < 640 ? 3000 : r < 760 ? 5000 : 7000;
    return r < 400 ? 2000 : r < 700 ? 3000 : r < 880 ? 5000 : r < 950 ? 7000 : r < 990 ? 10000 : 20000;
}

EndPage::EndPage(QuizHost& host, Params params) : host_(host), params_(std::move(params)), kit_(host.document()) {
    p_mc = kit_.addClip("$voca_result", "voca_result", params_.container);
    // The screen covers the stage, wherever the run's container stands: the word study's at
    // the stage's centre, the review's at its origin.
    const auto* c = params_.container;
    // The clip's offset cancels the container's: one at (400, 300) puts the clip at (-400, -300).
    p_mc->setX(c ? -c->x() : 0.0);
    p_mc->setY(c ? -c->y() : 0.0);
    snd_star = platform::Sound::fromSymbol("$snd_star");
}

void EndPage::drawPage() {
    initStar();
    auto star = clipAt(p_mc, "star_m");
    playFrom(star, 1);
    watch(kit_, star, [this, star](int f) {
        if (f < star->totalFrames()) return true;
        starCues();
        return false;
    });
    auto paper = clipAt(p_mc, "bgPaper_m");
    playFrom(paper, 1);
    watch(kit_, paper, [this](int f) {
        if (f < params_.paperCue) return true;
        paperCue();
        return false;
    });
    stopAt(clipAt(p_mc, "talkBox_m"), 1);
    initContent();
    playFrom(clipAt(p_mc, "content_m"), 1);
}

void EndPage::initStar() {
    const std::uint32_t stars = host_.state().getStar;
    stopAt(clipAt(p_mc, "star_m._mc.bg_m"), stars > 0 ? 1 : 2);
    // The medal and the stars wait hidden on frame 1; starCues() shows those that were earned.
    for (const char* n : {"star_m._mc.medal_m", "star_m._mc.star_0", "star_m._mc.star_1", "star_m._mc.star_2"}) {
        stopAt(clipAt(p_mc, n), 1);
        show(clipAt(p_mc, n), false);
    }
    drawScore();
}

void EndPage::drawScore() {
    auto board = clipAt(p_mc, "star_m._mc.score_m");
    // A negative score is drawn as 0.
    const std::int64_t score = std::max<std::int64_t>(0, host_.state().score);
    drawDigits(board, "num_", score, 7);
    drawCommas(board, score);
}

void EndPage::initContent() {
    const auto& success = host_.data().success;
    // The box game needs 1 to 5 rewards; more show the first five.
    selNum_ = static_cast<int>(std::min<std::size_t>(success.size(), MAX_REWARDS));
    // One decoy is drawn for each box that will not hold a reward: two rewards leave four decoys.
    remainNum_ = BOXES - selNum_;
    const std::uint32_t mode = Tamsel::startRubyCoinIdx;
    randNum_ar.clear();
    for (int i = 0; i < remainNum_; ++i)
        randNum_ar.push_back(decoyAmount(mode, PexorUtil::randRange(0, mode == 2 ? 799 : 999)));
    stopAt(clipAt(p_mc, "content_m.rs_popup"), 1);
    auto state = clipAt(p_mc, "content_m._mc");
    // Only modes 2 and 3 can show boxes. Stars and at least one reward give Boxes, no stars give
    // Fail, and stars with an empty reward list fall through to NoBox, as does any other mode.
    const bool boxMode = mode == 2 || mode == 3;
    if (boxMode && host_.state().getStar > 0 && selNum_ > 0) {
        variant_ = Variant::Boxes;
        stopAt(state, 1);
        stopAt(clipAt(state, "box_m"), mode == 2 ? 1 : 2);
        playEffect(platform::Sound::fromSymbol("$snd_result_clear"));
        if (Tamsel::isEffectSnd) {
            snd_reward = platform::Sound::fromSymbol("$snd_reward");
            snd_reward_alert = platform::Sound::fromSymbol("$snd_reward_alert");
            snd_reward_on = platform::Sound::fromSymbol("$snd_reward_on");
        }
    } else if (boxMode && host_.state().getStar == 0) {
        variant_ = Variant::Fail;
        stopAt(state, 2);
        const auto& fail = host_.data().fail;
        // An empty fail list is allowed: it shows frame 2 and the amount 0.
        stopAt(clipAt(state, "getKind_m"), !fail.kind_ar.empty() && fail.kind_ar[0] == 1 ? 1 : 2);
        setText(state, "getNum_m.txt", amount(fail.num_ar.empty() ? 0 : fail.num_ar[0], "개"));
        talk("fail");
        playEffect(platform::Sound::fromSymbol("$snd_result_over"));
    } else {
        // No boxes: a replay, or (the mends) a box run whose reply listed no success reward.
        variant_ = Variant::NoBox;
        stopAt(state, 3);
        talk("not");
        playEffect(platform::Sound::fromSymbol("$snd_result_over"));
    }
}

void EndPage::talk(const char* kind) {
    if (auto* g = host_.genie()) {
        setText(p_mc, "talkBox_m.txt_m.txt", g->situation(kind));
        g->showGenie();
    }
    // A line still waiting is dropped, so the talk box plays once, for the latest text. The text
    // is set at once, but the box opens 1.5 s later.
    kit_.cancel(timeout_n);
    timeout_n = kit_.after(1500, [this] {
        timeout_n.reset();
        playFrom(clipAt(p_mc, "talkBox_m"), 1);
        playEffect(host_.quizSounds().talk);
    });
}

void EndPage::paperCue() {
    auto title = clipAt(p_mc, "bgPaper_m.title_m");
    auto out = clipAt(p_mc, "bgPaper_m.btn_out");
    kit_.listen(out, platform::events::MOUSE_DOWN, [out, this](platform::Event&) {
        if (outLive_) stopAt(out, 2);
    });
    kit_.listen(out, platform::events::RELEASE_OUTSIDE, [out](platform::Event&) { stopAt(out, 1); });
    kit_.listen(out, platform::events::CLICK, this, &EndPage::onOut);
    // The boxes take presses only from this cue on. The exit stays hidden meanwhile, so the child
    // cannot leave before the rewards have been shown.
    if (variant_ == Variant::Boxes) {
        stopAt(title, 1);
        show(out, false);
        for (int b = 0; b < BOXES; ++b) {
            auto box = clipAt(p_mc, "content_m._mc.box_m.box_" + std::to_string(b));
            stopAt(box, 1);
            live_[static_cast<std::size_t>(b)] = true;
            kit_.listen(box, platform::events::MOUSE_DOWN, [this, b](platform::Event&) { selectBox(b); });
        }
    } else {
        // Frame 3 is for a run with stars but no boxes; a failed run or one without stars gets
        // frame 2.
        stopAt(title, variant_ == Variant::NoBox && host_.state().getStar > 0 ? 3 : 2);
        outLive_ = true;
    }
    if (params_.endLeadIn) params_.endLeadIn();
}

void EndPage::starCues() {
    const std::uint32_t stars = host_.state().getStar;
    auto cue = clipAt(p_mc, "star_m._mc");
    playFrom(cue, 1);
    auto appear = [this](const char* name, bool starSound) {
        auto c = clipAt(p_mc, name);
        show(c, true);
        playFrom(c, 1);
        if (starSound)
            watch(kit_, c, [this](int f) {
                if (f < 10) return true;
                playEffect(snd_star);
                return false;
            });
    };
    // The cues hang on exact frames of this timeline. Two stars show the medal at 11, the first
    // star at 20 and the second at 29, where the watch ends; the third needs frame 36. Without
    // stars it ends at 11 with nothing shown.
    watch(kit_, cue, [this, stars, appear](int f) {
        if (f == 11) {
            if (stars == 0) return false;
            appear("star_m._mc.medal_m", false);
            if (Tamsel::isEffectSnd) {
                snd_record = platform::Sound::fromSymbol("$snd_record");
                playEffect(snd_record);
            }
        }
        if (f == 20) {
            appear("star_m._mc.star_0", true);
            if (stars == 1) return false;
        }
        if (f == 29) {
            appear("star_m._mc.star_1", true);
            if (stars == 2) return false;
        }
        if (f == 36) {
            appear("star_m._mc.star_2", true);
            return false;
        }
        return true;
    });
}

void EndPage::selectBox(int b) {
    if (!live_[static_cast<std::size_t>(b)] || open_[static_cast<std::size_t>(b)] || curSelNum_ >= selNum_) return;
    // Counted from 1 and captured by value, because another box may be opened, raising curSelNum_,
    // while this one is still playing. The reward shown is the one at pick - 1.
    const int pick = ++curSelNum_;
    Tamsel::playChoiceSnd();
    playEffect(snd_reward_on);
    // The last pick shuts all boxes at once, not after its animation, so no further press can
    // start a reveal.
    if (pick == selNum_) live_.fill(false);
    live_[static_cast<std::size_t>(b)] = false;
    open_[static_cast<std::size_t>(b)] = true;
    auto box = clipAt(p_mc, "content_m._mc.box_m.box_" + std::to_string(b));
    stopAt(box, 2);
    auto opening = clipAt(box, "_mc");
    playFrom(opening, 1);
    watch(kit_, opening, [this, box, opening, pick](int f) {
        if (f < opening->totalFrames()) return true;
        playEffect(snd_reward_alert);
        const auto& success = host_.data().success;
        const auto i = static_cast<std::size_t>(pick - 1);
        const bool ruby = success.kind_ar[i] == 2;
        stopAt(box, ruby ? 3 : 4);
        // Fetched after the frame change above, since the reveal belongs to the box's new frame.
        auto reveal = clipAt(box, "_mc");
        playFrom(reveal, 4);
        watch(kit_, reveal, [this, reveal, i, ruby, pick](int g) {
            if (g == 6) setText(reveal, "txt_m.txt", amount(host_.data().success.num_ar[i], ruby ? "루비" : "코인"));
            if (g < reveal->totalFrames()) return true;
            // Only the reveal of the last pick goes on to the decoys; earlier ones simply finish.
            if (pick == selNum_) showRemainBox();
            return false;
        });
        return false;
    });
}

void EndPage::showRemainBox() {
    if (remainNum_ <= 0) {
        openPopup();
        return;
    }
    // Each call opens one box and uses the decoys from the back. With boxes 1 and 4 picked, boxes
    // 0, 2, 3 and 5 show randNum_ar entries 3, 2, 1 and 0.
    --remainNum_;
    const int index = remainNum_;
    int b = 0;
    while (b < BOXES && open_[static_cast<std::size_t>(b)]) ++b;
    if (b == BOXES) {
        openPopup();
        return;
    }
    open_[static_cast<std::size_t>(b)] = true;
    auto box = clipAt(p_mc, "content_m._mc.box_m.box_" + std::to_string(b));
    stopAt(box, 6);
    auto inner = clipAt(box, "_mc");
    playFrom(inner, 1);
    watch(kit_, inner, [this, inner, index](int f) {
        if (f == 11) {
            playEffect(snd_reward_alert);
            setText(inner, "txt_m.txt", amount(randNum_ar[static_cast<std::size_t>(index)], "코인"));
        }
        // The next box starts at frame 12 of this one, so the reveals overlap. Only the last, with
        // index 0, plays to its end and then opens the popup.
        if (f == 12 && index > 0) {
            showRemainBox();
            return false;
        }
        if (f < inner->totalFrames()) return true;
        openPopup();
        return false;
    });
}

void EndPage::openPopup() {
    playFrom(clipAt(p_mc, "content_m"), 13);
    playEffect(snd_reward);
    auto popup = clipAt(p_mc, "content_m.rs_popup");
    playFrom(popup, 1);
    auto fillContent = [this, popup] {
        auto content = clipAt(popup, "rs_content_m");
        const auto& success = host_.data().success;
        // The cookie line is filled only when there are exactly two rewards; other counts use the
        // second layout.
        if (selNum_ == 2) {
            stopAt(content, 1);
            setText(content, "cookieTxt.txt", amount(params_.cookies ? params_.cookies() : 0, "쿠키"));
        } else {
            stopAt(content, 2);
        }
        for (int i = 0; i < MAX_REWARDS; ++i) {
            // Slots beyond the rewards are hidden and blanked, and this test also keeps the index
            // inside the reward lists.
            const bool has = i < selNum_;
            const int frame = has && success.kind_ar[static_cast<std::size_t>(i)] != 1 ? 2 : 1;
            for (const char* n : {"icon_", "getTxt_"}) {
                auto c = clipAt(content, n + std::to_string(i));
                show(c, has);
                stopAt(c, frame);
            }
            setText(content, "txt_" + std::to_string(i),
                    has ? amount(success.num_ar[static_cast<std::size_t>(i)], "개") : "");
        }
    };
    watch(kit_, popup, [this, popup, fillContent](int f) {
        if (f == 2) fillContent();
        if (f < popup->totalFrames()) return true;
        auto out = clipAt(p_mc, "bgPaper_m.btn_out");
        show(out, true);
        outLive_ = true;
        return false;
    });
    talk("success");
}

void EndPage::onOut(platform::Event&) {
    // Cleared by the first click, so a second one cannot ask for the page change again.
    if (!outLive_) return;
    Tamsel::playTapSnd();
    outLive_ = false;
    stopAt(clipAt(p_mc, "bgPaper_m.btn_out"), 1);
    kit_.go(Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : Tamsel::VOCASTUDY_PAGE);
}

void EndPage::end() {
    platform::stopAllSounds();
    // The pending talk timer calls back into this page, so it must not outlast it.
    kit_.cancel(timeout_n);
    kit_.end();
}

}  // namespace vocaStudyPac
