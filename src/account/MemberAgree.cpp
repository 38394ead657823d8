/*
 * Shows two consent texts that slide behind masks, and leaves for SELGENIE_PAGE only when both
 * check boxes are ticked. The constructor adds the page clip, and drawPage then finds the parts
 * inside it and arms the taps. Each check tap flips its flag and frame, goNext reads both flags,
 * and end() takes everything down once.
 */
#include "MemberAgree.h"

#include <cmath>

#include "shell/SlidingMovie.h"

using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {
constexpr const char* NOT_AGREED_TEXT = "회원약관동의와 개인정보수집 및 이용동의에 동의해 주셔야 가입이 가능합니다.";
// The height of the window each text shows through.
constexpr double WINDOW_HEIGHT = 330;

// The limit handed to the slider is the part of the text that the window leaves hidden: a text
// 1000.5 high gives 670.
std::shared_ptr<SlidingMovie> scrollerFor(const std::shared_ptr<platform::MovieClip>& text,
                                          const std::shared_ptr<platform::MovieClip>& mask) {
    if (!text) return nullptr;
    // Measured before the mask cuts the text down to its window.
    const auto limit = static_cast<std::int32_t>(std::trunc(text->height() - WINDOW_HEIGHT));
    if (mask) text->setMask(mask);
    return std::make_shared<SlidingMovie>(text, 0, limit);
}
}  // namespace

MemberAgree::MemberAgree(Tamsel& tamsel) : kit_(tamsel) {
    page_mc_ = kit_.addClip("$m_memberAgree", "memberAgree");
    kit_.setBoxParent(page_mc_);
}

MemberAgree::~MemberAgree() = default;

void MemberAgree::drawPage() {
    auto atxt = ui::mc(page_mc_, "atxt_m");
    auto btxt = ui::mc(page_mc_, "btxt_m");
    if (!menuSlider_) menuSlider_ = scrollerFor(atxt, ui::mc(page_mc_, "mask1_m"));
    if (!menuSlider2_) menuSlider2_ = scrollerFor(btxt, ui::mc(page_mc_, "mask2_m"));
    a_chk_ = ui::mc(page_mc_, "a_chk");
    b_chk_ = ui::mc(page_mc_, "b_chk");
    memberReg_btn_ = ui::mc(page_mc_, "memberReg_btn");
    if (a_chk_) a_chk_->gotoAndStop(1);
    if (b_chk_) b_chk_->gotoAndStop(1);
    setTaps(true);
}

// The tapsOn_ guard makes a repeated call harmless, so no listener is added twice or removed
// before it was added.
void MemberAgree::setTaps(bool on) {
    if (on == tapsOn_) return;
    tapsOn_ = on;
    kit_.listen(on, a_chk_, ev::CLICK, this, &MemberAgree::onAChk);
    kit_.listen(on, b_chk_, ev::CLICK, this, &MemberAgree::onBChk);
    kit_.button(on, memberReg_btn_, this, &MemberAgree::goNext);
}

void MemberAgree::onAChk(Event&) {
    isAagree = !isAagree;
    a_chk_->gotoAndStop(isAagree ? 2 : 1);
}

void MemberAgree::onBChk(Event&) {
    isBagree = !isBagree;
    b_chk_->gotoAndStop(isBagree ? 2 : 1);
}

void MemberAgree::goNext(Event&) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    if (isAagree && isBagree) {
        // One way on: a second tap does nothing.
        kit_.unbutton(memberReg_btn_, this, &MemberAgree::goNext);
        kit_.go(Tamsel::SELGENIE_PAGE);
        return;
    }
    kit_.box(NOT_AGREED_TEXT);
}

void MemberAgree::end() {
    if (kit_.ended()) return;
    // Taps come off while the kit and the clips still exist, so page_mc_ is dropped last.
    setTaps(false);
    if (menuSlider_) menuSlider_->end();
    if (menuSlider2_) menuSlider2_->end();
    platform::releaseLater(menuSlider_);
    platform::releaseLater(menuSlider2_);
    kit_.end();
    page_mc_.reset();
}
