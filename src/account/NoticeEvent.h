#pragma once
// The notice page: the first notice of the login reply as a full-screen popup; closing it
// leads to the home page. The page machine drops it without end(): it closes its own popup
// before it leaves, and the sign-in pages close every popup when they start.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/Page.h"
#include "shell/PageKit.h"

class Tamsel;
class Popup;

class NoticeEvent : public Page {
public:
    explicit NoticeEvent(Tamsel& tamsel);
    ~NoticeEvent() override;

    std::int32_t popup_seq = -1;
    const std::string popupID = "10";
    const std::shared_ptr<Popup>& popup() const { return popup_; }

private:
    void drawPage();
    void removePage(platform::Event& e);

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<Popup> popup_;
};
