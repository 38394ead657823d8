#pragma once
// The consent page, the first step of signing up: the member terms and the consent to the
// collection and use of personal data, each in its own scrolling box with a check box, and a
// button that goes on to the first-genie choice only when both are ticked.
#include <memory>

#include "account/AccountUi.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class SlidingMovie;

class MemberAgree : public Page {
public:
    explicit MemberAgree(Tamsel& tamsel);
    ~MemberAgree() override;

    void drawPage();
    void end() override;

    bool isAagree = false;
    bool isBagree = false;

private:
    void onAChk(platform::Event& e);
    void onBChk(platform::Event& e);
    void goNext(platform::Event& e);
    void setTaps(bool on);

    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    std::shared_ptr<platform::MovieClip> a_chk_, b_chk_, memberReg_btn_;
    std::shared_ptr<SlidingMovie> menuSlider_, menuSlider2_;
    bool tapsOn_ = false;
};
