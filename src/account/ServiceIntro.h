#pragma once
// The service introduction: three screens of the art, each advanced by a tap. Opened on the
// first run (then on to the login page) and from the home page (then back to it, with a
// button on the last screen that opens the service's mobile web site).
#include <memory>

#include "account/AccountUi.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class ServiceIntro : public Page {
public:
    explicit ServiceIntro(Tamsel& tamsel);
    ~ServiceIntro() override;
    void end() override;

private:
    void onTap(platform::Event& e);
    void goCorvu(platform::Event& e);
    void corvuButton(bool on);

    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    std::shared_ptr<platform::MovieClip> btn_goCorvu_;
};
