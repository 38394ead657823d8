#pragma once
// The beanstalk game at its busiest, for the benchmark and for the test of its reference: the
// real game page of a run in play, kept with six clouds in the sky (one of them a lightning
// cloud, which strikes when its pass comes to it), a bat, a witch and a goblin, a solve's points
// every 9 frames (ten pop-ups rising, the reels rolling), an answer every 45 frames while the
// sky has steps left (its rain and the hop) and the first word's keys lit.
#include <memory>
#include <string>
#include <vector>

#include "AppScene.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "app/AppPages.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"
#include "beanStalkPac/Hurdle.h"
#include "beanStalkPac/Score.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace bench {

inline const std::vector<std::string>& beanstalkWords() {
    static const std::vector<std::string> words{"Monday",   "o'clock", "Mr.",     "Wednesday", "afternoon",
                                                "tomorrow", "weekend", "evening", "Thursday",  "yesterday"};
    return words;
}

inline std::string beanstalkStartReply() {
    std::string words;
    for (const auto& w : beanstalkWords())
        words += "<wordInfo><word>" + w + "</word><mean>요일과 시간의 낱말</mean><snd>w.mp3</snd></wordInfo>";
    return "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>0</useCoin></head><wordList>" + words +
        "</wordList><useItemList/><SuccessRewardList/><FailRewardList/></DATA>";
}

struct BeanstalkGame {
    static constexpr std::size_t kClouds = 6;
    static constexpr int kPointsEvery = 9, kAnswerEvery = 45;
    static constexpr std::uint32_t kSkySteps = 19;

    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    std::vector<std::shared_ptr<beanStalkPac::Hurdle>> monsters;
    int frame = 0;
    std::size_t made = 0;

    BeanstalkGame() {
        // A strong genie, so the clouds that leave never end the game.
        doc = startSignedIn(h, std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 900, 20, 20, 30));
        // Straight to the game page.
        beanStalkPac::BeanStalk::setPageBuilder(beanStalkPac::BeanStalk::START_PAGE, {});
        h.net().on(beanStalkPac::BeanStalk::BEANSTALK_START).reply(200, beanstalkStartReply());
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 6;
        Tamsel::startRubyCoinIdx = 1;
        Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
        doc->changePage(Tamsel::BEAN_RUNNING);
        for (int i = 0; i < 3000 && !(game() && game()->phase() == beanStalkPac::GamePage::Phase::Play); ++i)
            h.frames(1);
        if (!playing()) return;
        // The schedule rests: the clouds of the scene are its own, the first word stays lit.
        game()->stopMakeCloud();
        auto layer = h.find<platform::MovieClip>("bean_mc.monster_layer");
        monsters.push_back(std::make_shared<beanStalkPac::Bat>(*game(), *layer, 101));
        fill();
    }
    ~BeanstalkGame() {
        for (const auto& m : monsters) m->removeHurdle();
        monsters.clear();
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
        PageRegistry::instance().clear();
        registerAppPages();
    }

    beanStalkPac::GamePage* game() const {
        auto* root = dynamic_cast<beanStalkPac::BeanStalk*>(doc->currentPage().get());
        return root ? root->pageAs<beanStalkPac::GamePage>() : nullptr;
    }
    bool playing() const { return game() && game()->phase() == beanStalkPac::GamePage::Phase::Play; }

    std::size_t alive() const {
        std::size_t n = 0;
        for (const auto& c : game()->cloud_ar) n += c->isAlive ? 1 : 0;
        return n;
    }
    bool striking() const {
        for (const auto& c : game()->cloud_ar)
            if (c->kind == beanStalkPac::rules::Lightning && c->isBombing) return true;
        return false;
    }

    // Six clouds in the sky, one lightning cloud among them; a witch and a goblin while they
    // are not out.
    void fill() {
        auto* g = game();
        auto layer = h.find<platform::MovieClip>("bean_mc.cloud_layer");
        if (!g || !layer) return;
        bool lightning = false;
        for (const auto& c : g->cloud_ar) lightning = lightning || c->kind == beanStalkPac::rules::Lightning;
        while (alive() < kClouds) {
            const std::int32_t kind = lightning ? static_cast<std::int32_t>(made % 5)
                                                : static_cast<std::int32_t>(beanStalkPac::rules::Lightning);
            lightning = true;
            const auto& word = beanstalkWords()[made % beanstalkWords().size()];
            g->cloud_ar.push_back(std::make_shared<beanStalkPac::Cloud>(*g, *layer, kind, g->sky().getBgStep(), word,
                                                                        "요일과 시간의 낱말",
                                                                        static_cast<std::int32_t>(g->cloud_ar.size())));
            ++made;
        }
        auto monsterLayer = h.find<platform::MovieClip>("bean_mc.monster_layer");
        while (monsters.size() < 3 && monsterLayer) {
            const auto seq = static_cast<std::uint32_t>(200 + made);
            if (monsters.size() == 1) {
                monsters.push_back(std::make_shared<beanStalkPac::Witch>(*g, *monsterLayer, seq));
            } else {
                monsters.push_back(std::make_shared<beanStalkPac::Goblin>(*g, *monsterLayer, seq));
            }
        }
    }
    // Points every 9 frames, the oldest live cloud other than the lightning one answered every
    // 45 while the sky can climb; what has gone is made again (the harness's hand, not the
    // app's frame: it is not timed).
    void input() {
        if (!playing()) return;
        ++frame;
        auto* g = game();
        if (frame % kAnswerEvery == 0 && g->sky().steps() < kSkySteps) {
            auto& clouds = g->cloud_ar;
            for (std::size_t i = 0; i < clouds.size(); ++i) {
                if (!clouds[i]->isAlive || clouds[i]->kind == beanStalkPac::rules::Lightning) continue;
                g->correctShow(static_cast<std::int32_t>(i));
                break;
            }
        } else if (frame % kPointsEvery == 0) {
            g->scoreKeeper()->setScore(1230);
            g->scoreKeeper()->drawScore();
            g->scoreKeeper()->drawPopScore(200 + 60 * (frame % 10), 400, 1230);
        }
        // A witch or goblin that has flown out is made again.
        std::erase_if(monsters, [](const auto& m) { return m->clip() == nullptr || m->clip()->parent() == nullptr; });
        fill();
    }
    void step() {
        input();
        h.frames(1);
    }
};

}  // namespace bench
