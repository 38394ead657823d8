/*
 * Plays the run's study list card by card, as a chain of clip watches and sound callbacks.
 * drawPage wires the keys once; when the paper has come in, drawNextPage resets the card and
 * stepOne opens the keyboard and starts the sound. From there two strands run side by side: the
 * sound leads to showSentenceBox2, the typing to chkOX. Both end in closeIfDone, so the later one
 * closes the card, and nextWord draws another or ends the page. typing_ holds the letters and
 * sentence_ shows them, so setBlank has to follow each change to typing_.
 */
#include "FlashCard.h"

#include "SentenceMarkup.h"
#include "StepPopups.h"
#include "StudyData.h"
#include "VocaStudy.h"
#include "VocaStudyGenie.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

namespace {
// Frame offsets on a key clip: a pressed key is its live frame plus 30, a dim one its live frame
// plus 120. Live frames end at 28, so a stored frame above DIM can only be a dim key.
constexpr int PRESSED = 30, DIM = 120, BACK_FRAME = 28;
// Frames follow the alphabet, not the keyboard order: key 0 is "q", so its live frame is 17, its
// pressed frame 47 and its dim frame 137.
int liveFrame(int key) { return key == FlashCard::BACK_KEY ? BACK_FRAME : FlashCard::KEY_LETTERS[key] - 'a' + 1; }
}  // namespace

// Counts this page in flashCardStudyNum at construction, before any card is solved; chkOX later
// scores only when that count is 1. totalSeq is fixed here because nextWord empties the study list
// at the end.
FlashCard::FlashCard(VocaStudy& root) : root_(root), kit_(root.tamsel), frameNum_(27, 1) {
    root_.vocaStudy_mc->gotoAndStop(VocaStudy::FLASHCARD_PAGE);
    p_mc = clipAt(root_.vocaStudy_mc, "page_m");
    totalSeq = static_cast<std::uint32_t>(VocaStudy::run.studyWord_ar.size());
    ++VocaStudy::run.flashCardStudyNum;
}

// Gives -1 once curSeq is past the list, or after nextWord has cleared it. drawNextPage checks for
// this; the later steps of a card index the word lists without a check and rely on that.
std::int32_t FlashCard::currentWord() const {
    const auto& list = VocaStudy::run.studyWord_ar;
    return curSeq < list.size() ? list[curSeq] : -1;
}

std::shared_ptr<platform::MovieClip> FlashCard::key(int k) const {
    return clipAt(p_mc, "keyboard_m._mc.key_" + std::to_string(k));
}

// Listeners are attached once for the whole page and ask isEnabled, frameNum_ and speakLive_ at
// the time of the event, so changing cards never rewires a key.
void FlashCard::drawPage() {
    genie = VocaStudyGenie::ofLeader(clipAt(p_mc, "keyboard_m"));
    if (genie) {
        genie->addChildMc(clipAt(p_mc, "keyboard_m._mc.genieContainer"));
        genie->setXY(800, -330);
    }
    for (int k = 0; k <= BACK_KEY; ++k) {
        auto c = key(k);
        // The press look is taken from the stored frame, not the clip's current one, so repeated
        // presses cannot add up: "a" goes from 1 to 31 and returns to 1 on release or when the
        // pointer leaves.
        kit_.listen(c, platform::events::MOUSE_DOWN, [this, k, c](platform::Event&) {
            if (!isEnabled || frameNum_[static_cast<std::size_t>(k)] > DIM) return;
            stopAt(c, frameNum_[static_cast<std::size_t>(k)] + PRESSED);
            if (k == BACK_KEY)
                Tamsel::playTapSnd();
            else
                Tamsel::playChoiceSnd();
        });
        kit_.listen(c, platform::events::MOUSE_OUT, [this, k, c](platform::Event&) {
            if (isEnabled) stopAt(c, frameNum_[static_cast<std::size_t>(k)]);
        });
        kit_.listen(c, platform::events::CLICK, [this, k](platform::Event&) { onKey(k); });
    }
    auto speak = clipAt(p_mc, "keyboard_m._mc.btn_speak");
    kit_.listen(speak, platform::events::CLICK, [this](platform::Event&) {
        if (speakLive_) sndPlay(false);
    });
    drawKeyboard();
    isEnabled = false;
    auto paper = clipAt(p_mc, "bgPaper_m");
    for (const char* c : {"titleLabel_m", "keyboard_m", "studyProcess_m", "content_m"}) playFrom(clipAt(p_mc, c), 1);
    stopAt(clipAt(p_mc, "content_m.wordBox_m"), 1);
    stopAt(clipAt(p_mc, "content_m.wordBox_m.wordBoxBg_m"), 10);
    stopAt(clipAt(p_mc, "content_m.sentenceBox_m.ox_m._mc"), 1);
    stopAt(clipAt(p_mc, "content_m.sentenceBox_m.ox_m"), 1);
    auto board = clipAt(p_mc, "score_m");
    stopAt(board, 2);
    drawDigits(board, "num_", VocaStudy::run.score, 7);
    drawCommas(board, VocaStudy::run.score);
    playFrom(paper, 1);
    // The first card waits for the paper's last frame. It is drawn before the pop-up of the page
    // that led here is ended, and a beforePage outside these five ends none.
    watch(kit_, paper, [this, paper](int f) {
        if (f < paper->totalFrames()) return true;
        drawNextPage();
        switch (VocaStudy::run.beforePage) {
            case VocaStudy::CHECKLIST_PAGE: root_.endPopup(VocaStudy::CHECK_END); break;
            case VocaStudy::PRETEST1_PAGE: root_.endPopup(VocaStudy::PRETEST1_END); break;
            case VocaStudy::PRETEST2_PAGE: root_.endPopup(VocaStudy::PRETEST2_END); break;
            case VocaStudy::TEST1_PAGE: root_.endPopup(VocaStudy::TEST1_END); break;
            case VocaStudy::TEST2_PAGE: root_.endPopup(VocaStudy::TEST2_END); break;
            default: break;
        }
        return false;
    });
}

// Puts all per-card state back before anything moves: isShow and isSolve hold the card open, and
// closing_ is lifted so that sound callbacks work again. The keys stay shut until the word clip
// reaches frame 10 and stepOne runs.
void FlashCard::drawNextPage() {
    const std::int32_t w = currentWord();
    const auto& words = root_.studydata->words;
    if (w < 0 || static_cast<std::size_t>(w) >= words.size()) return;
    const auto i = static_cast<std::size_t>(w);
    isShow = true;
    isSolve = false;
    closing_ = false;
    if (genie) genie->situation("idle");
    setText(p_mc, "studyProcess_m._mc.txt", std::to_string(curSeq + 1) + "/" + std::to_string(totalSeq));
    auto box = clipAt(p_mc, "content_m.wordBox_m");
    stopAt(box, 1);
    auto word = clipAt(box, "word_m");
    setText(word, "txt_m.txt", words.word_ar[i]);
    playFrom(word, 1);
    playFrom(clipAt(box, "wordBoxBg_m"), 1);
    // A fresh CardTyping replaces the last card's, so no typed letters carry over. The sentence
    // has to be drawn before setBlank, which fills the blank of the sentence now on the page.
    typing_.emplace(words.word_ar[i], markedForm(words.sentence_ar[i]));
    if (auto holder = clipAt(p_mc, "content_m.sentenceBox_m.sentence_m.txt_m")) {
        sentence_.draw(*holder, words.sentence_ar[i]);
        sentence_.setBlank(typing_->blank());
    }
    playFrom(clipAt(p_mc, "content_m.sentenceBox_m.sentence_m"), 1);
    stopAt(clipAt(p_mc, "content_m.sentenceBox_m.trans_m"), 1);
    setText(p_mc, "content_m.sentenceBox_m.trans_m.txt_m.txt", "");
    drawKeyboard();
    watch(kit_, word, [this](int f) {
        if (f < 10) return true;
        stepOne();
        return false;
    });
}

void FlashCard::stepOne() {
    const auto i = static_cast<std::size_t>(currentWord());
    const auto& words = root_.studydata->words;
    isEnabled = true;
    showHintKeyboard();
    auto box = clipAt(p_mc, "content_m.wordBox_m");
    stopAt(box, 2);
    setText(box, "word_m.txt_m.txt", words.word_ar[i]);
    const std::string& mean = words.mean_ar[i];
    // Length is counted in characters, not bytes: five three-byte characters are 15 bytes but
    // count as 5 and stay in txt. From 15 characters on the meaning goes to txt2, and the other
    // field is emptied so that only one shows text.
    const bool small = platform::utf8::count(mean) >= 15;
    setText(box, "mean_m.txt_m.txt", small ? "" : mean);
    setText(box, "mean_m.txt_m.txt2", small ? mean : "");
    playFrom(clipAt(box, "mean_m"), 1);
    auto speak = clipAt(p_mc, "keyboard_m._mc.btn_speak");
    stopAt(speak, 1);
    playFrom(clipAt(speak, "_mc"), 1);
    sndPlay(true);
}

// The automatic play chains itself: the first call makes sndPlayNum 1, its end starts a second,
// and the end of that one turns the speak button live and brings in the translation. A play from
// the button leaves the count alone and does not show the translation again.
void FlashCard::sndPlay(bool automatic) {
    const auto i = static_cast<std::size_t>(currentWord());
    if (automatic) ++sndPlayNum;
    speakLive_ = false;
    playFrom(clipAt(p_mc, "content_m.wordBox_m.word_m"), 1);
    auto speak = clipAt(p_mc, "keyboard_m._mc.btn_speak");
    stopAt(speak, 3);
    playFrom(clipAt(speak, "_mc"), 1);
    const auto& snd = root_.studydata->snd_ar;
    // A word without a loaded sound gets an empty Sound, so play is still handed an object and the
    // card keeps its completion callback.
    auto sound = i < snd.size() && snd[i] ? snd[i] : std::make_shared<platform::Sound>();
    if (channel_) channel_->stop();
    channel_ = kit_.play(sound, 0, 1, 1.0, [this, automatic, speak] {
        channel_.reset();
        // drawClosePage may have begun meanwhile; without this test a finishing sound could start
        // the repeat or turn the button live on a closing card.
        if (closing_) return;
        if (automatic && sndPlayNum < 2) {
            sndPlay(true);
            return;
        }
        stopAt(speak, 2);
        speakLive_ = true;
        if (automatic) showSentenceBox2();
    });
}

void FlashCard::showSentenceBox2() {
    const auto i = static_cast<std::size_t>(currentWord());
    auto trans = clipAt(p_mc, "content_m.sentenceBox_m.trans_m");
    if (auto field = textAt(trans, "txt_m.txt")) drawTranslation(*field, root_.studydata->words.sentenceMean_ar[i]);
    playFrom(trans, 1);
    // Only now may the card close. A word solved during the two plays waits here, since
    // closeIfDone needs isShow off as well as isSolve on.
    watch(kit_, trans, [this](int f) {
        if (f < 10) return true;
        isShow = false;
        closeIfDone();
        return false;
    });
}

// Dims the letters but leaves the back key at its live frame, so isEnabled alone decides whether
// back answers.
void FlashCard::drawKeyboard() {
    for (int k = 0; k <= BACK_KEY; ++k) {
        frameNum_[static_cast<std::size_t>(k)] = k == BACK_KEY ? BACK_FRAME : liveFrame(k) + DIM;
        stopAt(key(k), frameNum_[static_cast<std::size_t>(k)]);
    }
}

void FlashCard::showHintKeyboard() {
    // Asked for once per card, so the set of live keys stays the same whatever has been typed: a
    // letter already used can be pressed again.
    const auto hints = typing_->hintLetters();
    for (int k = 0; k < BACK_KEY; ++k) {
        const bool live = hints.count(KEY_LETTERS[k]) != 0;
        frameNum_[static_cast<std::size_t>(k)] = liveFrame(k) + (live ? 0 : DIM);
        stopAt(key(k), frameNum_[static_cast<std::size_t>(k)]);
    }
}

void FlashCard::closeHintKeyboard() {
    for (int k = 0; k < BACK_KEY; ++k) {
        frameNum_[static_cast<std::size_t>(k)] = liveFrame(k) + DIM;
        stopAt(key(k), frameNum_[static_cast<std::size_t>(k)]);
    }
}

void FlashCard::onKey(int k) {
    // A dim letter is not live: it neither changes its look nor types.
    if (!isEnabled || !typing_ || frameNum_[static_cast<std::size_t>(k)] > DIM) return;
    stopAt(key(k), frameNum_[static_cast<std::size_t>(k)]);
    if (k == BACK_KEY) {
        // Taking a letter away only redraws the blank; the answer is judged after a letter is
        // typed.
        typing_->back();
        sentence_.setBlank(typing_->blank());
        return;
    }
    typing_->type(KEY_LETTERS[k]);
    sentence_.setBlank(typing_->blank());
    chkOX();
}

// Does nothing until the blank is solved, then shuts the keyboard at once so that no further key
// can alter the answer or score it twice. The score is set here, but the board is redrawn only at
// frame 9 of the mark.
void FlashCard::chkOX() {
    if (!typing_->solved()) return;
    isEnabled = false;
    closeHintKeyboard();
    playEffect(root_.snd_correct);
    const bool first = VocaStudy::run.flashCardStudyNum == 1;
    if (first) {
        addScore = static_cast<std::int32_t>(1000 * VocaStudy::run.factor());
        VocaStudy::run.setScore(addScore);
    }
    if (genie) genie->situation("good");
    auto ox = clipAt(p_mc, "content_m.sentenceBox_m.ox_m");
    stopAt(ox, first ? 2 : 3);
    auto anim = clipAt(ox, "_mc");
    if (sentence_.blank < sentence_.clips.size() && ox) {
        const auto& b = sentence_.clips[sentence_.blank];
        // Centres a span of 110 on the blank: a blank at x 200 and 150 wide puts the mark at 200 +
        // (150 - 110) / 2 = 220. A narrower blank gives a negative offset, which still centres it.
        ox->setX(b->x() + (b->width() - 110) / 2);
        ox->setY(b->y() - 30);
    }
    playFrom(anim, 1);
    watch(kit_, anim, [this, anim, first](int f) {
        if (f == 9 && first) {
            drawDigits(clipAt(anim, "score_m.num"), "num_", addScore, 4, 3);
            auto board = clipAt(p_mc, "score_m");
            drawDigits(board, "num_", VocaStudy::run.score, 7);
            drawCommas(board, VocaStudy::run.score);
        }
        if (f < anim->totalFrames()) return true;
        isSolve = true;
        closeIfDone();
        return false;
    });
}

// Called from both strands, after the translation and after the mark; closing_ keeps the card from
// being closed twice.
void FlashCard::closeIfDone() {
    if (isSolve && !isShow && !closing_) drawClosePage();
}

void FlashCard::drawClosePage() {
    // Set before the channel is stopped, so a completion callback that still arrives finds the
    // card closing and returns.
    closing_ = true;
    if (channel_) channel_->stop();
    channel_.reset();
    speakLive_ = false;
    isEnabled = false;
    closeHintKeyboard();
    auto box = clipAt(p_mc, "content_m.wordBox_m");
    stopAt(box, 1);
    setText(box, "word_m.txt_m.txt", root_.studydata->words.word_ar[static_cast<std::size_t>(currentWord())]);
    auto speak = clipAt(p_mc, "keyboard_m._mc.btn_speak");
    stopAt(speak, 1);
    for (const auto& c : {clipAt(box, "word_m"), clipAt(speak, "_mc"), clipAt(box, "wordBoxBg_m")}) playFrom(c, 11);
    auto sentence = clipAt(p_mc, "content_m.sentenceBox_m.sentence_m");
    playFrom(sentence, 11);
    playFrom(clipAt(p_mc, "content_m.sentenceBox_m.trans_m"), 11);
    stopAt(clipAt(p_mc, "content_m.sentenceBox_m.ox_m._mc"), 1);
    // The clips leave together from frame 11, but the sentence clip alone times the step to the
    // next word.
    watch(kit_, sentence, [this, sentence](int f) {
        if (f < sentence->totalFrames()) return true;
        nextWord();
        return false;
    });
}

// Resets the sound count and the keyboard gate for the next card. After the last card the studied
// words become the test list; the copy has to come before the clear, or the test would have no
// words.
void FlashCard::nextWord() {
    ++curSeq;
    sndPlayNum = 0;
    isEnabled = false;
    if (curSeq < totalSeq) {
        sentence_.clear();
        drawNextPage();
        return;
    }
    auto& s = VocaStudy::run;
    s.testWord_ar = s.studyWord_ar;
    s.studyWord_ar.clear();
    root_.setPopup(VocaStudy::FLASHCARD_END, std::make_shared<FlashCard_end>(root_));
}

void FlashCard::end() {
    if (channel_) channel_->stop();
    if (genie) genie->end();
    genie.reset();
    sentence_.clear();
    kit_.end();
}

}  // namespace vocaStudyPac
