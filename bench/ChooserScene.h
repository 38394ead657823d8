#pragma once
// A unit chooser of a typing game (the real page: the map of 200 units with a member's
// progress, the level band and its combo box, the top bar) on the headless harness, and a
// child's hand that drags the map down and up again and again.
#include <memory>

#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "app/AppPages.h"
#include "platform/Harness.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace bench {

struct ChooserScene {
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    int frame = 0;

    // `page`: Tamsel::VALLEY_PAGE or Tamsel::BEANSTALK_PAGE.
    explicit ChooserScene(std::uint32_t page) {
        auto& registry = PageRegistry::instance();
        registry.clear();
        registerAppPages();
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
        h.frames(1);
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 20.7, 20.7, 25.7, 30)});
        // Level 1: 60 units studied, the first 50 cleared in both games with one to three stars.
        auto& j = *doc->jindo;
        j.initJindo();
        j.curValleyLevel = j.curBeanLevel = 1;
        for (std::uint32_t u = 1; u <= 60; ++u) j.setVocaStudy(1, u, 3, 261101, 10, 0, 1, 1, 1);
        for (std::uint32_t u = 1; u <= 50; ++u) {
            j.setValleyGame(1, u, 1 + u % 3, 261110, 5, 0, 1, 1 + u % 4);
            j.setBeanGame(1, u, 1 + u % 3, 261110, 5, 0, 1, 1 + u % 4);
        }
        Tamsel::before_page = Tamsel::MAIN_PAGE;
        Tamsel::cur_page = Tamsel::MAIN_PAGE;
        doc->changePage(page);
        h.frames(2);
    }
    ~ChooserScene() { PageRegistry::instance().clear(); }
    ChooserScene(const ChooserScene&) = delete;
    ChooserScene& operator=(const ChooserScene&) = delete;

    // The hand, between frames: in every 40 frames a slow drag of 30 moves of 25 px (down on
    // even turns, back up on odd ones), let go, and 8 frames of rest.
    void input() {
        const int phase = frame % 40;
        const double dy = (frame / 40) % 2 == 0 ? 25 : -25;
        const double y0 = dy > 0 ? 500 : 1400;
        if (phase == 0) h.pressAt(540, y0);
        if (phase >= 1 && phase <= 30) h.moveTo(540, y0 + dy * phase);
        if (phase == 31) h.releaseAt(540, y0 + dy * 30);
        ++frame;
    }
};

}  // namespace bench
