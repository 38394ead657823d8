#include "CsContactPage.h"

#include "HubUi.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

using platform::Event;
namespace ev = platform::events;

CsContactPage::CsContactPage(Tamsel& t) : tamsel(t) {
    page_mc = platform::Runtime::current().assets().makeClip("$m_csQnaPage");
    page_mc->setName("csQna_page");
    page_mc->setY(PAGE_Y);
    tamsel.main_mc->addChild(page_mc);
    drawGnb();
}

CsContactPage::~CsContactPage() = default;

void CsContactPage::drawGnb() {
    gNb_mc = platform::Runtime::current().assets().makeClip("gnb_subPage_m");
    gNb_mc->setName("gNb_mc");
    gNb_mc->gotoAndStop(16);
    gNb_mc->setY(-PAGE_Y);
    page_mc->addChild(gNb_mc);
}

void CsContactPage::drawPage() {
    if (auto b = hub::clipAt(gNb_mc, "btn_menu")) b->addEventListener(ev::CLICK, this, &CsContactPage::showSideMenu);
    if (auto b = hub::clipAt(gNb_mc, "btn_back")) b->addEventListener(ev::CLICK, this, &CsContactPage::goBack);
    if (auto b = hub::clipAt(page_mc, "btn_ok")) {
        b->addEventListener(ev::MOUSE_DOWN, this, &CsContactPage::btn_down);
        b->addEventListener(ev::MOUSE_OUT, this, &CsContactPage::btn_out);
        b->addEventListener(ev::CLICK, this, &CsContactPage::btnOk);
    }
}

void CsContactPage::showSideMenu(Event&) {
    // The menu plays the tap sound itself.
    if (tamsel.sideMenu) tamsel.sideMenu->open();
}

void CsContactPage::leave() {
    Tamsel::next_page = Tamsel::before_page;
    tamsel.dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

void CsContactPage::goBack(Event&) {
    if (!isEnabled) return;
    isEnabled = false;
    Tamsel::playTapSnd();
    leave();
}

void CsContactPage::btn_down(Event&) {
    if (auto b = hub::clipAt(page_mc, "btn_ok")) b->gotoAndStop(2);
    Tamsel::playTapSnd();
}

void CsContactPage::btn_out(Event&) {
    if (auto b = hub::clipAt(page_mc, "btn_ok")) b->gotoAndStop(1);
}

void CsContactPage::btnOk(Event&) {
    if (!isEnabled) return;
    isEnabled = false;
    // The sound came with the press.
    if (auto b = hub::clipAt(page_mc, "btn_ok")) b->gotoAndStop(1);
    leave();
}

void CsContactPage::end() {
    hub::detach(page_mc);
    page_mc.reset();
    gNb_mc.reset();
}
