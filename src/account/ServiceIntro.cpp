#include "ServiceIntro.h"

#include "platform/AppConfig.h"
#include "platform/Browser.h"

using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

ServiceIntro::ServiceIntro(Tamsel& tamsel) : tamsel_(tamsel) {
    page_mc_ = ui::makeClip("$m_serviceIntroPage");
    page_mc_->setName("serviceIntro");
    page_mc_->gotoAndStop(1);
    tamsel_.main_mc->addChild(page_mc_);
    page_mc_->addEventListener(ev::CLICK, this, &ServiceIntro::onTap);
}

ServiceIntro::~ServiceIntro() = default;

void ServiceIntro::corvuButton(bool on) {
    if (on) {
        btn_goCorvu_ = ui::mc(page_mc_, "btn_goCorvu");
        ui::armButton(btn_goCorvu_, this, &ServiceIntro::goCorvu);
    } else {
        ui::disarmButton(btn_goCorvu_, this, &ServiceIntro::goCorvu);
        btn_goCorvu_.reset();
    }
}

void ServiceIntro::onTap(Event&) {
    if (ended_) return;
    Tamsel::playTapSnd();
    const int frame = page_mc_->currentFrame();
    if (frame < 3) {
        page_mc_->gotoAndStop(frame + 1);
        if (page_mc_->currentFrame() == 3) {
            if (Tamsel::before_page == Tamsel::MAIN_PAGE) {
                corvuButton(true);
            } else if (auto b = page_mc_->find<platform::MovieClip>("btn_goCorvu")) {
                b->setVisible(false);
            }
        }
        return;
    }
    // The last screen: on to where the introduction was opened from.
    page_mc_->removeEventListener(ev::CLICK, this, &ServiceIntro::onTap);
    corvuButton(false);
    ui::goPage(tamsel_, Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : Tamsel::LOGIN_PAGE);
}

void ServiceIntro::goCorvu(Event&) {
    if (ended_) return;
    // The tap goes on to the page clip, which then leaves for the home page.
    const std::string url = platform::appConfig().mobileWebBase + "/index.html";
    if (!platform::Runtime::current().browser().open(url)) platform::trace("intro: the web site did not open");
}

void ServiceIntro::end() {
    if (ended_) return;
    ended_ = true;
    corvuButton(false);
    if (page_mc_) page_mc_->removeEventListener(ev::CLICK, this, &ServiceIntro::onTap);
    ui::removeFromParent(page_mc_);
    page_mc_.reset();
}
