#pragma once
// The check list: the unit's ten words, marked known or not against a 30.0 s clock. OK or the
// time-out splits them into the words for the pre-tests (marked) and for the flash cards (the
// others), both in word order, and lays the check popup.
#include <memory>

#include "PageClock.h"
#include "RunPage.h"
#include "RunUi.h"
#include "shell/PageKit.h"

namespace platform {
class Timer;
}

namespace vocaStudyPac {

class VocaStudy;

class CheckListPage : public PausablePage {
public:
    explicit CheckListPage(VocaStudy& root);
    void drawPage() override;
    void end() override;

    std::uint32_t time() const { return clock_.time(); }

private:
    void armRow(int i);
    void onKnow(int i);
    void onOk(platform::Event& e);
    void startClock();
    void drawSecond();
    void goNextStep();

    VocaStudy& root_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc;
    std::shared_ptr<platform::Timer> interval_m;
    PageClock clock_{299, 50, 299};
    bool done_ = false, okLive_ = false;
};

}  // namespace vocaStudyPac
