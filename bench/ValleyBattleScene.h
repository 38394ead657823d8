#pragma once
// The valley battle at its busiest, for the benchmark and for the test of its reference: the
// real battle page of a run with a companion, the second word (16 or 17 letters: 24 keys) at
// stage 2 (a bat and a spider), kept under attack by a wrong spelling whenever the round is
// open, with the map's blind shown.
#include <memory>
#include <string>

#include "AppScene.h"
#include "account/Friend.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "app/AppPages.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Valley.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace bench {

inline std::string valleyStartReply() {
    std::string words;
    for (const char* w : {"butterflywingspan", "thunderstormcloud", "watermelonpicnics", "grasshopperjumped"})
        words += std::string("<wordInfo><word>") + w + "</word><mean>낱말</mean><snd>" + w + ".mp3</snd></wordInfo>";
    return "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>0</useCoin></head><wordList>" + words +
        "</wordList><useItemList/><SuccessRewardList/><FailRewardList/></DATA>";
}

struct ValleyBattle {
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;

    ValleyBattle() {
        // Strong genies, so the attacks never end the game.
        doc = startSignedIn(h, std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 900, 60, 60, 30));
        Tamsel::friendRecom_ar = {std::make_shared<Friend>(7, 0, "소라", 2, 2, 5, 20.7, 25.7, 900, 1, 3, 1, 0)};
        Tamsel::startFriendIdx = 0;
        h.net().on(kingOfvalley::Valley::VALLEY_START).reply(200, valleyStartReply());
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 5;
        Tamsel::startRubyCoinIdx = 1;
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        h.frames(1);
        // The ready page: no items, straight to the battle.
        h.tap("valley_mc.gameReady_m.btn_start");
        waitOpen(0);
        if (!game()) return;
        type(game()->currentWord());
        waitOpen(1);
        game()->showMapBlind();
    }
    ~ValleyBattle() { PageRegistry::instance().clear(); }

    kingOfvalley::GamePage* game() const {
        auto* root = dynamic_cast<kingOfvalley::Valley*>(doc->currentPage().get());
        return root ? dynamic_cast<kingOfvalley::GamePage*>(root->page().get()) : nullptr;
    }
    bool open() const {
        if (!game()) return false;
        const auto s = game()->state();
        return !s.isOXing && s.keysOn;
    }
    void waitOpen(std::uint32_t seq) {
        for (int i = 0; i < 3000 && !(game() && game()->state().curSeq == seq && open()); ++i) h.frames(1);
    }
    void type(const std::string& word) {
        for (char c : word) {
            for (int key = 1; key <= 24; ++key) {
                const std::string path = "valley_mc.valleyMain_m.textbox_m.keyboard_m.key_" + std::to_string(key);
                auto clip = h.find<platform::MovieClip>(path);
                if (clip && clip->visible() && clip->currentFrameLabel() == std::string(1, c)) {
                    h.tap(path);
                    break;
                }
            }
        }
    }
    // The child misspells the word whenever it may type (the harness's finding and tapping
    // is the test's hand, not the app: it is not timed).
    void input() {
        if (open()) {
            const std::string w = game()->currentWord();
            type(std::string(w.rbegin(), w.rend()));
        }
    }
    void step() {
        input();
        h.frames(1);
    }
};

}  // namespace bench
