#pragma once
// A valley run on the headless harness: the document with stand-ins for every other page, a
// member with a first genie, the run's replies from the fake transport, stand-ins for the
// ready page (it appends the test's picks) and the result page, and a child's hands: type a
// word on the keys, wait for the next round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/Cookie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/Toast.h"
#include "kingOfvalley/BattleRandom.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/StudyData.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyGenie.h"
#include "kingOfvalley/ValleyPages.h"
#include "platform/FakeTransport.h"
#include "platform/MovieClip.h"
#include "platform/Random.h"
#include "platform/RecordingSoundBackend.h"
#include "shell/AlertPopup.h"
#include "shell/GameReplies.h"
#include "shell/ShellFixture.h"

namespace valleytest {

using kingOfvalley::GamePage;
using kingOfvalley::Valley;

inline std::string wordsXml(const std::vector<std::string>& words) {
    std::string s = "<wordList>";
    for (const auto& w : words)
        s += "<wordInfo><word>" + w + "</word><mean>뜻" + w + "</mean><snd>" + w + ".mp3</snd></wordInfo>";
    return s + "</wordList>";
}

inline std::string startReply(std::uint32_t uIdx, const std::vector<std::string>& words, const std::string& items = "",
                              std::int64_t useCoin = 0) {
    return gametest::startReply(uIdx, wordsXml(words), items, useCoin);
}
using gametest::endReply;

// The ready and result pages of the run, as far as the battle needs them.
class StandInPage : public kingOfvalley::RunPage {
public:
    StandInPage(Valley& root, std::vector<std::uint32_t> picks, std::vector<std::string>& log, std::string name)
        : root_(root), picks_(std::move(picks)), log_(log), name_(std::move(name)) {}
    void draw() override {
        log_.push_back("draw " + name_);
        if (name_ == "ready") {
            Valley::useItem_ar = picks_;
            root_.dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::VALLEY_NEXT_PAGE));
        }
    }
    void end() override { log_.push_back("end " + name_); }

private:
    Valley& root_;
    std::vector<std::uint32_t> picks_;
    std::vector<std::string>& log_;
    std::string name_;
};

struct ValleyFixture : shelltest::ShellFixture, ::testing::Test {
    static constexpr const char* START = "/app/t9d/valley/valley_start.html";
    static constexpr const char* PRACTICE = "/app/t9d/valley/valley_practiceStart.html";
    static constexpr const char* END = "/app/t9d/valley/valley_end.html";

    ValleyFixture() {
        registerValleyPages();
        Valley::setPageBuilder(Valley::START_PAGE, [this](Valley& root) {
            return std::make_shared<StandInPage>(root, picks, runLog, "ready");
        });
        Valley::setPageBuilder(Valley::END_PAGE, [this](Valley& root) {
            return std::make_shared<StandInPage>(root, std::vector<std::uint32_t>{}, runLog, "result");
        });
        platform::MovieClip::setStrictLabels(true);
        start();
        member();
    }
    ~ValleyFixture() {
        // The run ends while the log it writes to is still here.
        if (auto* r = root()) r->end();
        kingOfvalley::BattleRandom::useSource(nullptr);
        Valley::setPageBuilder(Valley::START_PAGE, {});
        Valley::setPageBuilder(Valley::END_PAGE, {});
        platform::MovieClip::setStrictLabels(false);
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A member whose leader is a new first genie of character 1 (phy 20.7: energy 43).
    void member(std::int32_t coins = 50000) {
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::isLogout = false;
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 20.7, 20.7, 25.7, 30)});
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, 10);
        Tamsel::friend_ar.clear();
        Tamsel::friendRecom_ar.clear();
        Tamsel::startFriendIdx = -1;
        Tamsel::initCoin();
        Tamsel::setCoin(coins);
    }

    // Enters the run page of level 1, unit 5, from the chooser.
    void enterRun(std::uint32_t level = 1, std::uint32_t unit = 5, std::uint32_t rewardMode = 1) {
        Tamsel::startLevel = level;
        Tamsel::startUnit = unit;
        Tamsel::startRubyCoinIdx = rewardMode;
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        h.frames(1);
    }
    Valley* root() const { return dynamic_cast<Valley*>(doc->currentPage().get()); }
    GamePage* game() const {
        auto* r = root();
        return r ? dynamic_cast<GamePage*>(r->page().get()) : nullptr;
    }

    // Lets time pass in frames until `done` (at most `maxMs`); `eachFrame`, when set, looks
    // at the app after every frame.
    bool until(const std::function<bool()>& done, std::int64_t maxMs = 30000) {
        for (std::int64_t t = 0; t <= maxMs; t += 33) {
            if (done()) return true;
            h.frames(1);
            if (eachFrame) eachFrame();
        }
        return done();
    }
    // Until the round of word `seq` is open for typing.
    bool roundOpen(std::uint32_t seq) {
        return until([&] {
            auto* g = game();
            if (!g) return false;
            const auto s = g->state();
            return s.curSeq == seq && !s.isOXing && s.keysOn;
        });
    }
    std::string keyPath(std::uint32_t key) const {
        return "valley_mc.valleyMain_m.textbox_m.keyboard_m.key_" + std::to_string(key);
    }
    // Presses the key of each letter, as a child would (a used key is skipped).
    bool typeWord(const std::string& word) {
        for (char c : word) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool pressed = false;
            for (std::uint32_t key = 1; key <= 24 && !pressed; ++key) {
                auto clip = h.find<platform::MovieClip>(keyPath(key));
                if (!clip || !clip->visible() || clip->currentFrameLabel() != std::string(1, lower)) continue;
                pressed = h.tap(keyPath(key));
            }
            if (!pressed) return false;
        }
        return true;
    }
    std::vector<std::string> played() { return h.sounds().playedSounds(); }
    bool playedSound(const std::string& s) {
        for (const auto& p : played())
            if (p == s) return true;
        return false;
    }

    std::vector<std::uint32_t> picks;
    std::vector<std::string> runLog;
    std::function<void()> eachFrame;
};

}  // namespace valleytest
