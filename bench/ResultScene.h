#pragma once
// The beanstalk's result page at its busiest (the real page: a cleared gift run's layout, the
// score rolling with two point items, three stars, the record badge, the leader pleased and the
// experience bar running across two levels) on the headless harness. The page is opened again
// every 120 frames, between frames, so every timed frame has its four phases running or the
// level-up popup playing.
#include <memory>

#include "account/Genie.h"
#include "account/Genie_info.h"
#include "app/AppPages.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/EndData.h"
#include "platform/Harness.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace bench {

struct BeanResultScene {
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    int frame = 0;

    BeanResultScene() {
        auto& registry = PageRegistry::instance();
        registry.clear();
        registerAppPages();
        // The run opens straight on its result page.
        using beanStalkPac::BeanStalk;
        BeanStalk::setPageBuilder(BeanStalk::START_PAGE, {});
        BeanStalk::setPageBuilder(BeanStalk::GAME_PAGE, {});
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
        h.frames(1);
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 7, 0, 20.7, 20.7, 25.7, 30)});
        open();
    }
    ~BeanResultScene() { PageRegistry::instance().clear(); }
    BeanResultScene(const BeanResultScene&) = delete;
    BeanResultScene& operator=(const BeanResultScene&) = delete;

    // The run as its end reply leaves it, then its result page.
    void open() {
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 6;
        Tamsel::startRubyCoinIdx = 2;
        doc->changePage(Tamsel::MAIN_PAGE);
        doc->changePage(Tamsel::BEAN_RUNNING);
        auto* root = dynamic_cast<beanStalkPac::BeanStalk*>(doc->currentPage().get());
        if (!root) return;
        using beanStalkPac::BeanStalk;
        BeanStalk::isClear = true;
        BeanStalk::getStar = 3;
        BeanStalk::score = 1234567;
        BeanStalk::useItem_ar = {14, 17};
        BeanStalk::beforeLevel = 7;
        BeanStalk::beforePerExp = 40;
        BeanStalk::nextLevel = 9;
        BeanStalk::nextPerExp = 60;
        root->successRewardKind_ar = {1, 2};
        root->successRewardNum_ar = {3000, 5};
        root->failRewardKind_ar = {1};
        root->failRewardNum_ar = {700};
        root->enddata = std::make_shared<beanStalkPac::EndData>(*root);
        root->enddata->bestScore = 1000;
        root->changePage(BeanStalk::END_PAGE);
    }

    // Between frames: the page again every 120 frames.
    void input() {
        if (++frame % 120 == 0) open();
    }
};

}  // namespace bench
