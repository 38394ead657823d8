#pragma once
// A review run on the headless harness: the document with the review's pages (stand-ins for
// the others), a member with a leading genie, a fake service that answers the review's start
// with ten words and its end with coins, and small readers of what the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "account/Genie_info.h"
#include "com/tavrin/Toast.h"
#include "platform/FakeTransport.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"
#include "shell/PageRegistry.h"
#include "shell/ShellFixture.h"
#include "vocaFinalStudyPac/VocaFinalStudy.h"
#include "vocaFinalStudyPac/VocaFinalStudyPages.h"

namespace reviewtest {

using vocaFinalStudyPac::VocaFinalStudy;

inline std::string startXml(std::uint32_t uIdx = 42) {
    static const char* words[10][3] = {
        {"apple", "사과", "I like $apples^ very much."}, {"book", "책", "This is my $book^."},
        {"cat", "고양이", "The $cat^ is sleeping."},     {"dog", "개", "A $dog^ runs."},
        {"egg", "달걀", "I eat an $egg^."},              {"fish", "물고기", "$Fish^ swim."},
        {"grape", "포도", "Purple $grapes^ are sweet."}, {"house", "집", "My $house^ is big."},
        {"ice", "얼음", "The $ice^ is cold."},           {"juice", "주스", "I drink $juice^ now."}};
    std::string s = "<DATA><RS>true</RS><MSG></MSG><head><uIdx>" + std::to_string(uIdx) + "</uIdx></head><wordList>";
    for (auto& w : words)
        s += std::string("<wordInfo><word>") + w[0] + "</word><mean>" + w[1] + "</mean><snd>" + w[0] +
             ".mp3</snd><sentence>" + w[2] + "</sentence><sentenceMean>$" + w[1] + "^</sentenceMean></wordInfo>";
    return s +
           "</wordList><SuccessRewardList><REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD></SuccessRewardList>"
           "<FailRewardList><REWARD><KIND>1</KIND><NUM>500</NUM></REWARD></FailRewardList></DATA>";
}

struct ReviewFixture : shelltest::ShellFixture {
    ReviewFixture() {
        registerVocaFinalStudyPages();
        auto& registry = PageRegistry::instance();
        registry.add(Tamsel::VOCAFINAL_RUNNING, registry.descriptor(Tamsel::VOCAFINAL_RUNNING),
                     [](Tamsel& t, const HandOver&) -> std::shared_ptr<Page> {
                         return std::make_shared<VocaFinalStudy>(t, Tamsel::startLevel, Tamsel::startUnit);
                     });
        start();
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::isLogout = false;
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 4, 1, 3, 5, 600, 20.7, 15.7, 30.7, 30)});
        Tamsel::initCoin();
        Tamsel::setCoin(1000);
    }
    ~ReviewFixture() {
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A review of `level`, `unit` asked for by `from` in a reward mode.
    void startRun(std::uint32_t level, std::uint32_t unit, std::uint32_t mode = 2,
                  std::uint32_t from = Tamsel::MAIN_PAGE) {
        doc->changePage(from);
        h.frames(1);
        Tamsel::startLevel = level;
        Tamsel::startUnit = unit;
        Tamsel::startRubyCoinIdx = mode;
        doc->changePage(Tamsel::VOCAFINAL_RUNNING);
        h.frames(1);
    }
    std::shared_ptr<VocaFinalStudy> run() const {
        return std::dynamic_pointer_cast<VocaFinalStudy>(doc->currentPage());
    }
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    platform::DisplayObjectPtr node(const std::string& path) const {
        if (auto o = h.find(path)) return o;
        return doc->find("main_mc.study_mc." + path);
    }
    std::shared_ptr<platform::MovieClip> clip(const std::string& path) const {
        return std::dynamic_pointer_cast<platform::MovieClip>(node(path));
    }
    int frame(const std::string& path) const {
        auto c = clip(path);
        return c ? c->currentFrame() : -1;
    }
    std::string text(const std::string& path) const {
        auto t = std::dynamic_pointer_cast<platform::TextField>(node(path));
        return t ? t->text() : "<none " + path + ">";
    }
};

}  // namespace reviewtest
