/*
 * The constructor builds the page clip and its top bar; drawPage then hooks up the menu, back and
 * OK buttons. Back and OK both pass the isEnabled latch and end in leave(), which goes to
 * Tamsel::before_page. The menu button does not look at the latch.
 */
#include "CsContactPage.h"

#include "HubUi.h"
#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;

CsContactPage::CsContactPage(Tamsel& t) : tamsel(t), kit_(t) {
    page_mc = kit_.addClip("$m_csQnaPage", "csQna_page");
    page_mc->setY(PAGE_Y);
    drawGnb();
}

CsContactPage::~CsContactPage() = default;

void CsContactPage::drawGnb() {
    gNb_mc = kit_.addClip("gnb_subPage_m", "gNb_mc", page_mc.get());
    gNb_mc->gotoAndStop(16);
    // The bar is a child of the page clip, which sits at 83, so -83 brings it back to the height
    // of the page's parent.
    gNb_mc->setY(-PAGE_Y);
}

void CsContactPage::drawPage() {
    kit_.listen(hub::clipAt(gNb_mc, "btn_menu"), ev::CLICK, this, &CsContactPage::showSideMenu);
    kit_.listen(hub::clipAt(gNb_mc, "btn_back"), ev::CLICK, this, &CsContactPage::goBack);
    auto ok = hub::clipAt(page_mc, "btn_ok");
    kit_.listen(ok, ev::MOUSE_DOWN, this, &CsContactPage::btn_down);
    kit_.listen(ok, ev::MOUSE_OUT, this, &CsContactPage::btn_out);
    kit_.listen(ok, ev::CLICK, this, &CsContactPage::btnOk);
}

void CsContactPage::showSideMenu(Event&) {
    // The menu plays the tap sound itself.
    if (tamsel.sideMenu) tamsel.sideMenu->open();
}

void CsContactPage::leave() { kit_.go(Tamsel::before_page); }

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
    // Closed before leaving and not reopened in these methods, so a second tap on OK or back does
    // nothing.
    isEnabled = false;
    // The sound came with the press.
    if (auto b = hub::clipAt(page_mc, "btn_ok")) b->gotoAndStop(1);
    leave();
}

void CsContactPage::end() {
    kit_.end();
    page_mc.reset();
    gNb_mc.reset();
}
