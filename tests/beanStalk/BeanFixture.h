#pragma once
// A beanstalk run on the headless harness: the document with stand-ins for every other page, a
// member with a first genie, stand-ins for the run's ready page (it puts the test's picks in
// `useItem_ar` and moves the run on, as the real one does when the child starts) and result
// page, and a log of what the root did with its pages.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/BeanStalkPages.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"
#include "kingOfvalley/BattleRandom.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "platform/FakeTransport.h"
#include "platform/MovieClip.h"
#include "platform/RecordingSoundBackend.h"
#include "shell/AlertPopup.h"
#include "shell/GameReplies.h"
#include "shell/ShellFixture.h"

namespace beantest {

using beanStalkPac::BeanStalk;
using beanStalkPac::GamePage;
using Phase = beanStalkPac::GamePage::Phase;

// A unit's words as the start reply lists them: each with its meaning and sound.
inline std::string wordsXml(const std::vector<std::string>& words) {
    std::string s = "<wordList>";
    for (const auto& w : words)
        s += "<wordInfo><word>" + w + "</word><mean>뜻 " + w + "</mean><snd>w" + std::to_string(s.size()) +
            ".mp3</snd></wordInfo>";
    return s + "</wordList>";
}

inline std::string startReply(std::uint32_t uIdx, const std::vector<std::string>& words, const std::string& items = "",
                              std::int64_t useCoin = 0) {
    return gametest::startReply(uIdx, wordsXml(words), items, useCoin);
}
using gametest::endReply;

// Ten words a child can type on the keys, with a capital, an apostrophe and a full stop.
inline const std::vector<std::string> kTypedWords{"Monday", "o'clock", "Mr.",  "Sunday", "week",
                                                  "night",  "today",   "time", "Friday", "moon"};

// A page of the run as far as the root and the game page need it.
class StandInPage : public beanStalkPac::RunPage {
public:
    StandInPage(BeanStalk& root, std::vector<std::uint32_t> picks, std::vector<std::string>& log, std::string name,
                bool moveOn)
        : root_(root), picks_(std::move(picks)), log_(log), name_(std::move(name)), moveOn_(moveOn) {}
    ~StandInPage() override { log_.push_back("free " + name_); }
    void draw() override {
        log_.push_back("draw " + name_);
        if (name_ == "ready") BeanStalk::useItem_ar = picks_;
        if (moveOn_) next();
    }
    void stop() override { log_.push_back("stop " + name_); }
    void resume() override { log_.push_back("resume " + name_); }
    void end() override { log_.push_back("end " + name_); }
    void next() { root_.dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::BEANSTALK_NEXT_PAGE)); }

private:
    BeanStalk& root_;
    std::vector<std::uint32_t> picks_;
    std::vector<std::string>& log_;
    std::string name_;
    bool moveOn_;
};

struct BeanFixture : shelltest::ShellFixture, ::testing::Test {
    static constexpr const char* START = "/app/t9d/gNb/gNb_start.html";
    static constexpr const char* PRACTICE = "/app/t9d/gNb/gNb_practiceStart.html";
    static constexpr const char* END = "/app/t9d/gNb/gNb_end.html";

    BeanFixture() {
        registerBeanStalkPages();
        standIn(BeanStalk::START_PAGE, "ready", true);
        standIn(BeanStalk::END_PAGE, "result", false);
        platform::MovieClip::setStrictLabels(true);
        start();
        member();
    }
    ~BeanFixture() {
        // The run ends while the log it writes to is still here.
        if (auto* r = root()) r->end();
        h.frames(1);
        kingOfvalley::BattleRandom::useSource(nullptr);
        GamePage::setGiftBuilder({});
        for (auto id : {BeanStalk::START_PAGE, BeanStalk::GAME_PAGE, BeanStalk::END_PAGE})
            BeanStalk::setPageBuilder(id, {});
        registerBeanStalkPages();
        platform::MovieClip::setStrictLabels(false);
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A stand-in for page `id` of the run; `moveOn` moves the run on as soon as it is drawn.
    void standIn(std::int32_t id, const std::string& name, bool moveOn) {
        BeanStalk::setPageBuilder(id, [this, name, moveOn](BeanStalk& root) {
            auto p = std::make_shared<StandInPage>(root, picks, runLog, name, moveOn);
            standIns[name] = p;
            return p;
        });
    }

    // A member whose leader is a new first genie of character 1 (phy 20.7: energy 43).
    void member(std::int32_t coins = 50000) {
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::isLogout = false;
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 20.7, 20.7, 25.7, 30)});
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, 10);
        Tamsel::initCoin();
        Tamsel::setCoin(coins);
    }

    // Enters the run page of `level`, `unit` from the chooser.
    void enterRun(std::uint32_t level = 1, std::uint32_t unit = 6, std::uint32_t rewardMode = 1) {
        Tamsel::startLevel = level;
        Tamsel::startUnit = unit;
        Tamsel::startRubyCoinIdx = rewardMode;
        Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
        doc->changePage(Tamsel::BEAN_RUNNING);
        h.frames(1);
    }
    BeanStalk* root() const { return dynamic_cast<BeanStalk*>(doc->currentPage().get()); }
    GamePage* game() const {
        auto* r = root();
        return r ? r->pageAs<GamePage>() : nullptr;
    }
    Phase phase() const { return game() ? game()->phase() : Phase::Loading; }

    static std::string keyPath(std::size_t slot) { return "bean_mc.beanKeyboard._mc.key_" + std::to_string(slot); }
    static std::size_t slotOf(char letter) {
        const auto& slots = beanStalkPac::keySlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (std::string_view(slots[i].text) == std::string(1, letter)) return i;
        return slots.size();
    }
    static constexpr std::size_t kBackSlot = 27;
    // Taps the key of each letter of `text` (in lower case); characters without a key are
    // passed over, as a child's fingers would.
    bool typeKeys(const std::string& text) {
        for (char c : text) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower < 'a' || lower > 'z') continue;
            if (!h.tap(keyPath(slotOf(lower)))) return false;
        }
        return true;
    }
    // The oldest cloud that can still be answered.
    std::shared_ptr<beanStalkPac::Cloud> liveCloud() const {
        auto* g = game();
        if (!g) return nullptr;
        for (const auto& c : g->cloud_ar)
            if (c->isAlive) return c;
        return nullptr;
    }
    // Answers each cloud as it comes, until play is over or `stopAt` clouds are made.
    void playAll(std::int32_t stopAt = 20) {
        while (phase() == Phase::Play) {
            if (!until([&] { return liveCloud() || phase() != Phase::Play; }, 20000)) return;
            auto cloud = liveCloud();
            if (!cloud) return;
            if (game()->curNum() > stopAt) return;
            ASSERT_TRUE(typeKeys(cloud->word)) << h.lastError();
            ASSERT_FALSE(cloud->isAlive) << cloud->word;
        }
    }
    // Starts a run of `words` and lets it come to play.
    void startGame(const std::vector<std::string>& words = kTypedWords, std::uint32_t rewardMode = 1) {
        h.net().on(START).reply(200, startReply(42, words));
        h.net().on(END).reply(200, endReply());
        enterRun(1, 6, rewardMode);
        ASSERT_TRUE(until([&] { return phase() == Phase::Play; })) << static_cast<int>(phase());
    }

    // Lets time pass in frames until `done` (at most `maxMs`).
    bool until(const std::function<bool()>& done, std::int64_t maxMs = 30000) {
        for (std::int64_t t = 0; t <= maxMs; t += 33) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }

    std::vector<std::uint32_t> picks;
    std::vector<std::string> runLog;
    std::map<std::string, std::weak_ptr<StandInPage>> standIns;
};

}  // namespace beantest
