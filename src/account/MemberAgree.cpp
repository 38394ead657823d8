#include "MemberAgree.h"

#include <cmath>

#include "shell/SlidingMovie.h"

using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {
constexpr const char* NOT_AGREED_TEXT =
    "회원약관동의와 개인정보수집 및 이용동의에 동의해 주셔야 가입이 가능합니다.";
// The height of the window each text shows through.
constexpr double WINDOW_HEIGHT = 330;

std::shared_ptr<SlidingMovie> scrollerFor(const std::shared_ptr<platform::MovieClip>& text,
                                          const std::shared_ptr<platform::MovieClip>& mask) {
    if (!text) return nullptr;
    // Measured before the mask cuts the text down to its window.
    const auto limit = static_cast<std::int32_t>(std::trunc(text->height() - WINDOW_HEIGHT));
    if (mask) text->setMask(mask);
    return std::make_shared<SlidingMovie>(text, 0, limit);
}
}  // namespace

MemberAgree::MemberAgree(Tamsel& tamsel) : tamsel_(tamsel) {
    page_mc_ = ui::makeClip("$m_memberAgree");
    page_mc_->setName("memberAgree");
    tamsel_.main_mc->addChild(page_mc_);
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

void MemberAgree::setTaps(bool on) {
    if (on == tapsOn_) return;
    tapsOn_ = on;
    if (on) {
        if (a_chk_) a_chk_->addEventListener(ev::CLICK, this, &MemberAgree::onAChk);
        if (b_chk_) b_chk_->addEventListener(ev::CLICK, this, &MemberAgree::onBChk);
        ui::armButton(memberReg_btn_, this, &MemberAgree::goNext);
    } else {
        if (a_chk_) a_chk_->removeEventListener(ev::CLICK, this, &MemberAgree::onAChk);
        if (b_chk_) b_chk_->removeEventListener(ev::CLICK, this, &MemberAgree::onBChk);
        ui::disarmButton(memberReg_btn_, this, &MemberAgree::goNext);
    }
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
    if (ended_) return;
    Tamsel::playTapSnd();
    if (isAagree && isBagree) {
        // One way on: a second tap does nothing.
        ui::disarmButton(memberReg_btn_, this, &MemberAgree::goNext);
        ui::goPage(tamsel_, Tamsel::SELGENIE_PAGE);
        return;
    }
    boxes_.show(page_mc_, NOT_AGREED_TEXT, 1);
}

void MemberAgree::end() {
    if (ended_) return;
    ended_ = true;
    setTaps(false);
    if (menuSlider_) menuSlider_->end();
    if (menuSlider2_) menuSlider2_->end();
    ui::drop(menuSlider_);
    ui::drop(menuSlider2_);
    boxes_.endAll();
    ui::removeFromParent(page_mc_);
    page_mc_.reset();
}
