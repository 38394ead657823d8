#pragma once
// The flash cards: one card per word to study, in list order. A card shows the word (spoken
// twice), its meaning and its sentence with the word left blank; the child types the word on
// 27 keys whose only live letters are the word's; once the blank is the word and the
// translation has come in, the card closes. Only the run's first flash-card page scores.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CardTyping.h"
#include "RunPage.h"
#include "RunUi.h"
#include "SentenceView.h"
#include "shell/PageKit.h"

namespace platform {
class SoundChannel;
}

namespace vocaStudyPac {

class VocaStudy;
class VocaStudyGenie;

class FlashCard : public RunPage {
public:
    static constexpr const char* KEY_LETTERS = "qwertyuiopasdfghjklzxcvbnm";
    static constexpr int BACK_KEY = 26;

    explicit FlashCard(VocaStudy& root);
    void drawPage() override;
    void end() override;

    // State, for the tests.
    std::uint32_t curSeq = 0, totalSeq = 0;
    std::string blank() const { return typing_ ? typing_->blank() : ""; }
    bool keyboardEnabled() const { return isEnabled; }
    std::int32_t currentWord() const;

private:
    void drawNextPage();
    void stepOne();
    void sndPlay(bool automatic);
    void showSentenceBox2();
    void drawKeyboard();
    void showHintKeyboard();
    void closeHintKeyboard();
    void onKey(int key);
    void chkOX();
    void closeIfDone();
    void drawClosePage();
    void nextWord();
    std::shared_ptr<platform::MovieClip> key(int k) const;

    VocaStudy& root_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc;
    std::shared_ptr<VocaStudyGenie> genie;
    std::optional<CardTyping> typing_;
    SentenceView sentence_;
    std::vector<int> frameNum_;
    std::shared_ptr<platform::SoundChannel> channel_;
    int sndPlayNum = 0;
    bool isEnabled = false, isShow = true, isSolve = false, speakLive_ = false, closing_ = false;
    std::int32_t addScore = 0;
};

}  // namespace vocaStudyPac
