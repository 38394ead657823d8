#pragma once
// The contact page: a static page telling how to reach the customer centre. Back, OK and the
// device's back key return to the page before; at most one of them leaves the page.
#include <memory>

#include "platform/MovieClip.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class Tamsel;

class CsContactPage : public Page {
public:
    // The page clip sits under the shared top bar.
    static constexpr double PAGE_Y = 83;

    explicit CsContactPage(Tamsel& tamsel);
    ~CsContactPage() override;

    void drawPage();
    void end() override;

    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    bool latchOpen() const { return isEnabled; }

private:
    void drawGnb();
    void showSideMenu(platform::Event& e);
    void goBack(platform::Event& e);
    void btn_down(platform::Event& e);
    void btn_out(platform::Event& e);
    void btnOk(platform::Event& e);
    void leave();

    Tamsel& tamsel;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<platform::MovieClip> gNb_mc;
    bool isEnabled = true;
};
