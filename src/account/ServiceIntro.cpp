/*
 * Steps one clip through three frames by taps, then leaves for the main or the login page as
 * Tamsel::before_page tells. The constructor listens for taps on the whole page clip, onTap() does
 * the stepping, and corvuButton() ties and unties the web button, which is set up only for a
 * visitor from the main page.
 */
#include "ServiceIntro.h"

#include "platform/AppConfig.h"
#include "platform/Browser.h"

using platform::Event;
namespace ui = account_ui;
namespace ev = platform::events;

ServiceIntro::ServiceIntro(Tamsel& tamsel) : kit_(tamsel) {
    page_mc_ = kit_.addClip("$m_serviceIntroPage", "serviceIntro");
    page_mc_->gotoAndStop(1);
    kit_.listen(page_mc_, ev::CLICK, this, &ServiceIntro::onTap);
}

ServiceIntro::~ServiceIntro() = default;

void ServiceIntro::corvuButton(bool on) {
    if (on) {
        btn_goCorvu_ = ui::mc(page_mc_, "btn_goCorvu");
        kit_.button(btn_goCorvu_, this, &ServiceIntro::goCorvu);
    } else {
        kit_.unbutton(btn_goCorvu_, this, &ServiceIntro::goCorvu);
        btn_goCorvu_.reset();
    }
}

void ServiceIntro::onTap(Event&) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    const int frame = page_mc_->currentFrame();
    if (frame < 3) {
        page_mc_->gotoAndStop(frame + 1);
        // Asked after the move, so the button is set up once, on arrival: 1 to 2 passes by, 2 to 3
        // enters.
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
    kit_.unlisten(page_mc_, ev::CLICK, this, &ServiceIntro::onTap);
    corvuButton(false);
    kit_.go(Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : Tamsel::LOGIN_PAGE);
}

void ServiceIntro::goCorvu(Event&) {
    if (kit_.ended()) return;
    // The tap goes on to the page clip, which then leaves for the home page.
    const std::string url = platform::appConfig().mobileWebBase + "/index.html";
    if (!platform::Runtime::current().browser().open(url)) platform::trace("intro: the web site did not open");
}

void ServiceIntro::end() {
    if (kit_.ended()) return;
    // The button is untied while the kit has not ended yet, and page_mc_ is released last.
    corvuButton(false);
    kit_.end();
    page_mc_.reset();
}
