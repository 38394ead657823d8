/*
 * Runs a three-option quiz over a shuffled list of words, with QuizParams switching its prompt,
 * clock, hearts, pass button and retries. drawPage wires the controls once and drawNextPage sets
 * up a word; a pick, a pass or a time-out then settles it. A pick goes through chkOX and the
 * frames of its mark to nextWord or reTry, and nextWord calls finish after the last word. Events
 * are gated by the flags optionsLive_, passLive_, speakLive_ and done_. Score, percent and hearts
 * live in the host's state, so they outlast the page.
 */
#include "QuizPage.h"

#include <cstdlib>

#include "QuizHost.h"
#include "StudyData.h"
#include "VocaStudyGenie.h"
#include "account/Genie_info.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "shell/Tamsel.h"

using com::tavrin::PexorUtil;

namespace vocaStudyPac {

namespace {
std::size_t chars(const std::string& s) { return platform::utf8::count(s); }
}  // namespace

// rand_ar holds positions in input_, not word indexes. With input_ {4, 7, 9} and rand_ar {2, 0, 1}
// the first word is 9, and a miss of it is recorded as position 2. Until liveCue starts the clock,
// its time reads params_.before.
QuizPage::QuizPage(QuizHost& host, QuizParams params, std::shared_ptr<platform::MovieClip> page,
                   std::vector<std::int32_t> input, std::int32_t pageId)
    : host_(host), params_(params), kit_(host.document()), p_mc(std::move(page)), input_(std::move(input)),
      pageId_(pageId), clock_(params_.clockStart, params_.warning, params_.before) {
    totalSeq = static_cast<std::uint32_t>(input_.size());
    rand_ar = PexorUtil::shuffleIndex(static_cast<std::int32_t>(totalSeq));
}

std::shared_ptr<platform::MovieClip> QuizPage::option(int slot) const {
    return clipAt(p_mc, "content_m._mc.ex_" + std::to_string(slot));
}

bool QuizPage::scoring() const { return !params_.scoresOnlyFirstCycle || host_.state().flashCardStudyNum == 1; }

void QuizPage::drawPage() {
    auto paper = clipAt(p_mc, "bgPaper_m");
    playFrom(paper, 1);
    // The page goes live at the paper's frame 13, not at its end: liveCue then starts the clock
    // and ends the screen that led here.
    watch(kit_, paper, [this](int f) {
        if (f < 13) return true;
        liveCue();
        return false;
    });
    playFrom(clipAt(p_mc, "content_m"), 1);
    playFrom(clipAt(p_mc, "titleLabel_m"), 1);
    playFrom(clipAt(p_mc, "studyProcess_m"), 1);
    stopAt(clipAt(p_mc, "talkBox_m"), 1);
    auto board = clipAt(p_mc, "score_m");
    stopAt(board, 1);
    auto title = clipAt(board, "title_m");
    playFrom(title, 1);
    // The board takes its first score only after the title has played out and frame 2 is set,
    // because initDrawScore returns at once on any other frame.
    watch(kit_, title, [this, title](int f) {
        if (f < title->totalFrames()) return true;
        stopAt(clipAt(p_mc, "score_m"), 2);
        initDrawScore();
        return false;
    });
    if (params_.hearts) {
        initDrawHeart();
        playFrom(clipAt(p_mc, "heart_m"), 1);
    }
    auto badge = clipAt(p_mc, "content_m._mc.time_point");
    stopAt(badge, 1);
    stopAt(clipAt(badge, "_mc"), 1);
    // Armed once; flags say when they answer.
    for (int slot = 0; slot < 3; ++slot)
        kit_.listen(option(slot), platform::events::MOUSE_DOWN, [this, slot](platform::Event&) { onOption(slot); });
    if (params_.pass) kit_.listen(clipAt(p_mc, "bgPaper_m.btn_pass"), platform::events::CLICK, this, &QuizPage::onPass);
    if (params_.speak)
        kit_.listen(clipAt(p_mc, "content_m._mc.btn_speak"), platform::events::MOUSE_DOWN, [this](platform::Event&) {
            if (speakLive_) playWordSound();
        });
    setPass(1, false);
    if (params_.endButtons) {
        show(clipAt(p_mc, "btn_next"), false);
        show(clipAt(p_mc, "btn_result"), false);
    }
    drawNextPage();
}

// Makes a used end button answer again. Its listeners are still attached from showEndButton, so
// only the frame and the flag are restored; before any button has been shown this does nothing.
void QuizPage::rearmEndButton() {
    if (!endButton_) return;
    stopAt(endButton_, END_BUTTON_LIVE);
    endButtonLive_ = true;
}

void QuizPage::showEndButton(bool result, std::function<void()> onRelease) {
    endButton_ = clipAt(p_mc, result ? "btn_result" : "btn_next");
    if (!endButton_) return;
    onEndButton_ = std::move(onRelease);
    auto b = endButton_;
    show(b, true);
    stopAt(clipAt(b, "_mc"), 1);
    playFrom(b, 1);
    // The button listens only from its live frame on, so a press while it is still coming in has
    // no effect.
    watch(kit_, b, [this, b, result](int f) {
        if (f < END_BUTTON_LIVE) return true;
        endButtonLive_ = true;
        // After its release a press only changes the button's look.
        kit_.listen(b, platform::events::MOUSE_DOWN, [b](platform::Event&) { stopAt(clipAt(b, "_mc"), 2); });
        kit_.listen(b, platform::events::RELEASE_OUTSIDE, [b](platform::Event&) { stopAt(clipAt(b, "_mc"), 1); });
        kit_.listen(b, platform::events::MOUSE_UP, [this, b, result](platform::Event&) {
            if (!endButtonLive_) return;
            // Cleared before the callback runs: a second release does nothing, and a callback that
            // calls rearmEndButton keeps the button live.
            endButtonLive_ = false;
            stopAt(clipAt(b, "_mc"), 1);
            if (result) playFrom(b, END_BUTTON_LIVE + 1);
            Tamsel::playTapSnd();
            if (onEndButton_) onEndButton_();
        });
        return false;
    });
}

void QuizPage::liveCue() {
    if (auto* g = host_.genie()) {
        g->situation("idle");
        g->showGenie();
    }
    if (params_.pass) setPass(1, true);
    startClock();
    host_.endLeadIn(pageId_);
}

// ---- words and options -----------------------------------------------------------------

void QuizPage::drawNextPage() {
    // Kept so that a word or meaning prompt can go on showing the previous word while the box
    // swaps.
    const std::int32_t before = curWordSeq;
    curWordSeq = input_[static_cast<std::size_t>(rand_ar[curSeq])];
    setText(p_mc, "studyProcess_m._mc.txt", std::to_string(curSeq + 1) + "/" + std::to_string(totalSeq));
    // The right option in a random slot; the others the first two other words of a fresh
    // order of the whole unit.
    const int corNum = PexorUtil::randRange(0, 2);
    randEx_ar[static_cast<std::size_t>(corNum)] = curWordSeq;
    // With the right word 5 in slot 1 and t starting 5, 2, 8, slot 0 skips the 5 and takes 2, and
    // slot 2 takes 8. If the unit has too few other words, a slot left over repeats the right
    // word.
    const auto t = PexorUtil::shuffleIndex(static_cast<std::int32_t>(host_.data().words.size()));
    std::size_t next = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (slot == corNum) continue;
        while (next < t.size() && t[next] == curWordSeq) ++next;
        randEx_ar[static_cast<std::size_t>(slot)] = next < t.size() ? t[next++] : curWordSeq;
    }
    // Three genie pictures, never the leading genie's.
    std::uint32_t leader = 0;
    // leader stays 0 when there is no valid leading genie. The pictures are numbered 1 to 5, so 0
    // rules none out.
    if (const auto& info = Tamsel::genie_info;
        info && info->bossGenie_idx >= 0 && static_cast<std::size_t>(info->bossGenie_idx) < info->genie_ar.size())
        leader = info->genie_ar[static_cast<std::size_t>(info->bossGenie_idx)]->charID;
    const auto faces = PexorUtil::shuffleIndex(5);
    std::size_t k = 0;
    // Dropping at most one of five leaves at least four, so the three slots are always filled.
    // With the order 3, 0, 4, 1, 2 and leader 4, the slots get 1, 5 and 2.
    for (auto f : faces) {
        if (k == 3) break;
        if (static_cast<std::uint32_t>(f + 1) != leader) randGenie_ar[k++] = f + 1;
    }
    isFalse_ = {};
    for (int slot = 0; slot < 3; ++slot) {
        auto o = option(slot);
        // The picture number is also the option's base frame. chkOX adds 10 for right or 20 for
        // wrong, and reTry shows a used-up option at base plus 30: picture 3 becomes 13, 23 or 33.
        stopAt(o, randGenie_ar[static_cast<std::size_t>(slot)]);
        // A new word: no mark or pop-up of the word before.
        stopAt(clipAt(o, "mark_m"), 1);
        show(clipAt(o, "score_m"), false);
        show(clipAt(o, "combo_m"), false);
        drawOption(slot);
    }
    if (params_.prompt == QuizParams::Prompt::Sentence) {
        auto layer = clipAt(p_mc, "content_m._mc.sentence_m.txt_m");
        // The first sentence is drawn at once, as there is no earlier one to replace.
        if (curSeq == 0) {
            stopAt(clipAt(p_mc, "content_m._mc.sentence_m.sentenceBox_m"), 1);
            stopAt(layer, 1);
            drawSentence();
            setOptionsLive(true);
        } else {
            // The next sentence comes in at the layer's frame 5; the options wait for it.
            setOptionsLive(false);
            playFrom(clipAt(p_mc, "content_m._mc.sentence_m.sentenceBox_m"), 1);
            playFrom(layer, 1);
            watch(kit_, layer, [this](int f) {
                if (f < 5) return true;
                drawSentence();
                setOptionsLive(true);
                return false;
            });
        }
    } else {
        auto box = clipAt(p_mc, "content_m._mc.wordBox_m");
        auto swap = clipAt(box, "_mc");
        if (curSeq == 0) {
            stopAt(box, 1);
            writePrompt(curWordSeq);
            if (params_.prompt == QuizParams::Prompt::Word) playFrom(swap, 1);
        } else {
            stopAt(box, 2);
            writePrompt(before);
            playFrom(swap, 1);
            playFrom(clipAt(box, "box_mc"), 1);
            // Copied for the callback, which writes the new word at frame 5 of the swap; until
            // then the box carries the word before.
            const std::int32_t now = curWordSeq;
            watch(kit_, swap, [this, now](int f) {
                if (f < 5) return true;
                writePrompt(now);
                return false;
            });
        }
        setOptionsLive(true);
    }
    // Comes last, since the end of the sound turns the button live only if the options are live by
    // then.
    if (params_.speak) playWordSound();
}

void QuizPage::writePrompt(std::int32_t word) {
    const auto& w = host_.data().words;
    if (word < 0 || static_cast<std::size_t>(word) >= w.size()) return;
    auto holder = clipAt(p_mc, "content_m._mc.wordBox_m._mc.txt_mc");
    auto t1 = textAt(holder, "txt"), t2 = textAt(holder, "txt2");
    const bool meaning = params_.prompt == QuizParams::Prompt::Meaning;
    const std::string text =
        meaning ? w.mean_ar[static_cast<std::size_t>(word)] : w.word_ar[static_cast<std::size_t>(word)];
    // Only a meaning can move to the second field, from 15 characters on; a word stays in txt
    // whatever its length. The unused field is both emptied and hidden.
    const bool small = meaning && chars(text) >= 15;
    if (t1) {
        t1->setText(small ? "" : text);
        t1->setVisible(!small);
    }
    if (t2) {
        t2->setText(small ? text : "");
        t2->setVisible(small);
    }
}

// Options show the other side of the prompt: meanings for a word, words for a meaning or a
// sentence. An index outside the unit gives an empty text.
std::string QuizPage::optionText(std::int32_t word) const {
    const auto& w = host_.data().words;
    if (word < 0 || static_cast<std::size_t>(word) >= w.size()) return "";
    return params_.prompt == QuizParams::Prompt::Word ? w.mean_ar[static_cast<std::size_t>(word)]
                                                      : w.word_ar[static_cast<std::size_t>(word)];
}

void QuizPage::drawOption(int slot) {
    auto o = option(slot);
    const std::string text = optionText(randEx_ar[static_cast<std::size_t>(slot)]);
    const bool meaning = params_.prompt == QuizParams::Prompt::Word;
    const std::size_t n = chars(text);
    // A meaning of 7 characters goes to txt_k7, 8 to 12 to txt_k12 and 13 or more to txt_k20; a
    // word of up to 13 goes to txt_e13 and a longer one to txt_e18. The loop below clears the
    // other fields so that no earlier text stays visible.
    const char* field = meaning ? (n < 8        ? "txt_k7"
                                       : n < 13 ? "txt_k12"
                                                : "txt_k20")
                                : (n <= 13 ? "txt_e13" : "txt_e18");
    for (const char* f : {"txt_k7", "txt_k12", "txt_k20", "txt_e13", "txt_e18"}) {
        if (auto t = textAt(o, f)) {
            const bool on = std::string(f) == field;
            t->setText(on ? text : "");
            t->setVisible(on);
        }
    }
}

void QuizPage::setOptionsLive(bool live) { optionsLive_ = live; }

void QuizPage::onOption(int slot) {
    // An option already found wrong for this word stays shut through its retries.
    if (!optionsLive_ || done_ || isFalse_[static_cast<std::size_t>(slot)]) return;
    Tamsel::playChoiceSnd();
    selectEx = slot;
    chkOX();
}

// ---- judging ----------------------------------------------------------------------------

void QuizPage::chkOX() {
    kit_.cancel(interval_m);
    setOptionsLive(false);
    if (params_.speak) enableSpeakBtn("disable");
    passLive_ = false;
    auto o = option(selectEx);
    // Texts are compared, not indexes: if two words of the unit share a meaning, either option
    // counts as right.
    isTrue = optionText(randEx_ar[static_cast<std::size_t>(selectEx)]) == optionText(curWordSeq);
    if (isTrue) {
        comboNum = comboAfterRight(params_.rule, comboNum, clock_.time(), falseNum);
        // Relative to the current frame, so it relies on the option standing at its base frame,
        // where drawNextPage or reTry left it.
        if (o) o->gotoAndStop(o->currentFrame() + 10);
        show(clipAt(o, "combo_m"), false);
        show(clipAt(o, "score_m"), false);
        if (params_.prompt == QuizParams::Prompt::Sentence) sentence_.setBlank(sentence_.form);
    } else {
        ++falseNum;
        comboNum = 0;
        if (o) o->gotoAndStop(o->currentFrame() + 20);
        show(clipAt(o, "score_m"), false);
        missed(true);
        setPass(2, false);
    }
    // When the page does not score, the combo, the miss list and the hearts still change; only the
    // points, the percent and the genie's reaction are left out.
    if (scoring()) {
        const double n = host_.state().factor();
        const PickScore s = isTrue ? rightPick(params_.rule, n, clock_.time(), comboNum, falseNum)
                                   : wrongPick(params_.rule, n, falseNum);
        applyScore(s, isTrue);
    }
    auto mark = clipAt(o, "mark_m");
    playFrom(mark, 1);
    // Stops the watch of an earlier pick, so that two marks cannot both drive the page on.
    mark_.stop();
    mark_ = watch(kit_, mark, [this, mark](int f) {
        onMark(f, mark->totalFrames());
        return f < mark->totalFrames();
    });
}

// A miss of the current word: listed once (the pre-tests have one try a word), a heart, the
// pass invitation, and the talk box at the page's first miss.
void QuizPage::missed(bool countsHeart) {
    const std::int32_t position = rand_ar[curSeq];
    // falseNum must already include this miss. With retries a second miss of the same word has
    // falseNum 2 and is not listed again, though it still costs a heart.
    if (!params_.retries || falseNum == 1) wrongWord_ar.push_back(position);
    if (params_.hearts && countsHeart) removeHeart();
    // The list size alone is not enough: a second miss of the first missed word also finds one
    // entry, and the falseNum test keeps the talk box from playing again.
    if (params_.talkAtFirstMiss && wrongWord_ar.size() == 1 && (!params_.retries || falseNum == 1)) {
        playEffect(host_.quizSounds().talk);
        playFrom(clipAt(p_mc, "talkBox_m"), 1);
    }
}

void QuizPage::applyScore(const PickScore& s, bool right) {
    showScore = s.show;
    host_.state().setScore(s.add);
    host_.state().percentScore += s.percent;
    if (auto* g = host_.genie()) g->situation(s.face);
    if (right && s.speedBadge) {
        auto badge = clipAt(p_mc, "content_m._mc.time_point");
        stopAt(badge, params_.speedBadge);
        playFrom(clipAt(badge, "_mc"), 1);
        playEffect(host_.quizSounds().rewardOn);
    }
}

// Times the result by the mark's frames: the sound at 10, the score pop-up and board at 15, the
// combo at 30 if it is above 1, and the way on at the last frame. A wrong pick leads to reTry only
// where retries are allowed.
void QuizPage::onMark(int f, int last) {
    auto o = option(selectEx);
    if (f == 10) playEffect(isTrue ? host_.quizSounds().correct : host_.quizSounds().incorrect);
    if (f == 15) {
        auto pop = clipAt(o, "score_m");
        show(pop, true);
        playFrom(pop, 1);
        drawScoreNum();
        initDrawScore();
    }
    if (f == 30 && comboNum > 1) {
        auto combo = clipAt(o, "combo_m");
        show(combo, true);
        playFrom(combo, 1);
        drawComboNum();
    }
    if (f < last) return;
    if (isTrue || !params_.retries) {
        nextWord();
    } else {
        reTry();
    }
}

void QuizPage::drawScoreNum() {
    auto num = clipAt(option(selectEx), "score_m.num");
    const bool digits = scoring();
    show(num, digits);
    // Drawn as a magnitude, so a deduction of 50 shows the digits 50; the number is hidden on a
    // page that does not score.
    if (digits) drawDigits(num, "num_", std::abs(showScore), 5, 4);
}

void QuizPage::drawComboNum() {
    auto inner = clipAt(option(selectEx), "combo_m._mc");
    const std::string c = std::to_string(comboNum);
    show(clipAt(inner, "num_1"), c.size() > 1);
    // Digit d sits on frame d + 1 and num_0 is the ones place: a combo of 12 puts num_0 on frame 3
    // and num_1 on frame 2. Below 10 the tens clip is hidden.
    stopAt(clipAt(inner, "num_0"), c.back() - '0' + 1);
    if (c.size() > 1) stopAt(clipAt(inner, "num_1"), c[c.size() - 2] - '0' + 1);
}

void QuizPage::reTry() {
    // Must be set before the loop, which reads it to pick each option's frame.
    isFalse_[static_cast<std::size_t>(selectEx)] = true;
    for (int slot = 0; slot < 3; ++slot) {
        auto o = option(slot);
        const int g = randGenie_ar[static_cast<std::size_t>(slot)];
        stopAt(o, isFalse_[static_cast<std::size_t>(slot)] ? g + 30 : g);
        drawOption(slot);
    }
    setOptionsLive(true);
    // The clock goes on from what was left at the pick; it is not set back to the full count.
    reStartClock();
    if (params_.pass) setPass(1, true);
}

void QuizPage::nextWord() {
    kit_.cancel(interval_m);
    ++curSeq;
    if (curSeq < totalSeq) {
        startClock();
        // The reaction looks at the word just finished, so it has to come before falseNum is reset
        // for the next one.
        if (auto* g = host_.genie()) g->situation(falseNum == 0 ? "hope" : "worst");
        falseNum = 0;
        if (params_.pass) setPass(1, true);
        stopAt(clipAt(p_mc, "content_m._mc.time_point"), 1);
        if (params_.prompt == QuizParams::Prompt::Sentence) removeSentence();
        drawNextPage();
        return;
    }
    // Shuts the page before finish runs: options and pass both test done_.
    done_ = true;
    setOptionsLive(false);
    finish();
}

// Frame and liveness are set together: frame 1 is the plain button, and frame 2 also plays the
// inner clip that invites a pass. Without a pass button passLive_ is left as it is.
void QuizPage::setPass(int frame, bool live) {
    if (!params_.pass) return;
    auto pass = clipAt(p_mc, "bgPaper_m.btn_pass");
    if (!pass) return;
    stopAt(pass, frame);
    if (frame == 2) playFrom(clipAt(pass, "_mc"), 1);
    passLive_ = live;
}

void QuizPage::onPass(platform::Event&) {
    if (!passLive_ || done_) return;
    Tamsel::playTapSnd();
    passLive_ = false;
    stopAt(clipAt(p_mc, "bgPaper_m.btn_pass"), 3);
    setOptionsLive(false);
    kit_.cancel(interval_m);
    // A pass counts as a miss: it breaks the combo, lists the word if it is the first miss and
    // costs a heart. It gives no score change and no talk box, and moves on without waiting for a
    // mark.
    ++falseNum;
    comboNum = 0;
    const std::int32_t position = rand_ar[curSeq];
    if (!params_.retries || falseNum == 1) wrongWord_ar.push_back(position);
    if (params_.hearts) removeHeart();
    nextWord();
}

// ---- clock ------------------------------------------------------------------------------

void QuizPage::startClock() {
    clock_.start();
    auto time = clipAt(p_mc, "bgPaper_m.time_m");
    stopAt(clipAt(time, "clock_m"), 1);
    drawClock();
    stopAt(clipAt(p_mc, "content_m._mc.time_point._mc"), 1);
    // The old timer goes first, so that only one runs; two would count the time down at double
    // speed.
    kit_.cancel(interval_m);
    interval_m = kit_.every(100, 0, [this] { drawSecond(); });
}

void QuizPage::reStartClock() {
    // After a time-out that left the word open, a retry goes on without a clock; restarting at 0
    // would bring another time-out on the next tick.
    if (clock_.time() == 0) return;
    kit_.cancel(interval_m);
    interval_m = kit_.every(100, 0, [this] { drawSecond(); });
}

// Reels run from tens of seconds down to tenths: 20.5 seconds is shown as digits 2, 0, 5 and so as
// frames 8, 10 and 5.
void QuizPage::drawClock() {
    auto time = clipAt(p_mc, "bgPaper_m.time_m");
    const auto frames = clock_.digitFrames();
    for (int d = 0; d < 3; ++d)
        stopAt(clipAt(time, "time_" + std::to_string(2 - d)), frames[static_cast<std::size_t>(d)]);
}

void QuizPage::drawSecond() {
    // While paused the timer still fires but no tick is counted, so the time left is kept.
    if (isStop) return;
    // The time-out comes on the tick that finds 0. From a start count of 100 that is tick 101,
    // when the display, which began at 101 tenths, also reaches 0.
    const unsigned cues = clock_.tick();
    if (cues & PageClock::WARNING) {
        auto face = clipAt(p_mc, "bgPaper_m.time_m.clock_m");
        stopAt(face, 2);
        playFrom(clipAt(face, "_mc"), 1);
    }
    if (cues & PageClock::TIMER_SOUND) playEffect(host_.quizSounds().timer);
    drawClock();
    // Handled after the clock is drawn, so the reels show zero when the time-out begins.
    if (cues & PageClock::TIME_OUT) timeOut();
}

// Counts as a miss. Where retries are allowed and timeOutEndsWord is off, the word stays open:
// options and pass answer, but the clock is stopped. Otherwise the controls are shut and the
// badge's last frame leads to nextWord.
void QuizPage::timeOut() {
    kit_.cancel(interval_m);
    playEffect(host_.quizSounds().danger);
    ++falseNum;
    comboNum = 0;
    isTrue = false;
    applyScore(timeOutScore(params_.rule, falseNum), false);
    // Cleared after applyScore has set it, as a time-out has no option whose pop-up would show it.
    showScore = 0;
    initDrawScore();
    missed(true);
    const bool movesOn = !params_.retries || params_.timeOutEndsWord;
    if (movesOn) {
        // The word has one outcome: nothing answers until the next word.
        setOptionsLive(false);
        passLive_ = false;
        if (params_.speak) enableSpeakBtn("disable");
    }
    if (params_.pass) setPass(2, !movesOn);
    auto badge = clipAt(p_mc, "content_m._mc.time_point");
    stopAt(badge, params_.timeOutBadge);
    auto inner = clipAt(badge, "_mc");
    playFrom(inner, 1);
    badge_.stop();
    // movesOn is captured, so a badge still playing over an open word ends without skipping that
    // word.
    badge_ = watch(kit_, inner, [this, inner, movesOn](int f) {
        if (f < inner->totalFrames()) return true;
        if (movesOn) nextWord();
        return false;
    });
}

// ---- score board and hearts -------------------------------------------------------------

void QuizPage::initDrawScore() {
    auto board = clipAt(p_mc, "score_m");
    if (!board || board->currentFrame() != 2) return;
    const std::int64_t score = host_.state().score;
    const std::string s = std::to_string(score);
    for (int i = 0; i < 7; ++i) {
        auto reel = clipAt(board, "num_" + std::to_string(i));
        show(reel, i < static_cast<int>(s.size()));
        // Unused reels rest on frame 1, and during the first word all of them start from there;
        // later a roll starts from the digits already shown.
        if (i >= static_cast<int>(s.size()) || curSeq == 0) stopAt(reel, 1);
    }
    drawCommas(board, score);
    // A new roll replaces one still rolling: digit by digit from the ones, always forward.
    roll_.stop();
    // Shared with the callback so that the place survives between frames: one reel moves one step
    // per call, and the next starts only when it has arrived.
    auto place = std::make_shared<int>(0);
    roll_ = watch(kit_, board, [board, s, place](int) {
        while (*place < static_cast<int>(s.size())) {
            auto reel = clipAt(board, "num_" + std::to_string(*place));
            const int target = s[s.size() - 1 - static_cast<std::size_t>(*place)] - '0' + 1;
            if (!reel || reel->currentFrame() == target) {
                ++*place;
                continue;
            }
            // Frames 1 to 10 wrap round: a reel going from frame 8 to 3 passes 9, 10, 1 and 2,
            // five steps in all. For a score of 1250 the targets from the ones up are 1, 6, 3 and
            // 2.
            reel->gotoAndStop(reel->currentFrame() % 10 + 1);
            return true;
        }
        return false;
    });
}

void QuizPage::initDrawHeart() {
    for (std::uint32_t i = 0; i < 5; ++i)
        stopAt(clipAt(p_mc, "heart_m.hearts_m.h_" + std::to_string(i)), host_.state().heart > i ? 1 : 3);
}

void QuizPage::removeHeart() {
    if (!host_.state().loseHeart()) return;
    // Read after loseHeart, so the count names the first heart that initDrawHeart would draw as
    // empty: with 2 left it is h_2. When no heart could be lost, nothing is animated.
    auto h = clipAt(p_mc, "heart_m.hearts_m.h_" + std::to_string(host_.state().heart));
    playFrom(h, 2);
    watch(kit_, h, [h](int f) {
        if (f < h->totalFrames()) return true;
        h->gotoAndStop(3);
        return false;
    });
}

// ---- speak ------------------------------------------------------------------------------

void QuizPage::enableSpeakBtn(const char* status) {
    auto b = clipAt(p_mc, "content_m._mc.btn_speak");
    const std::string s = status;
    stopAt(b, s == "speaking" ? 2 : 1);
    // "ready" and "disable" share frame 1; only the flag tells them apart, and only "ready" lets a
    // press play the word.
    speakLive_ = s == "ready";
}

void QuizPage::playWordSound() {
    enableSpeakBtn("speaking");
    const auto& snd = host_.data().snd_ar;
    std::shared_ptr<platform::Sound> sound = curWordSeq >= 0 && static_cast<std::size_t>(curWordSeq) < snd.size()
        ? snd[static_cast<std::size_t>(curWordSeq)]
        : nullptr;
    // A missing sound is replaced by an empty one, so the play call and its completion callback
    // are the same for every word.
    if (!sound) sound = std::make_shared<platform::Sound>();
    if (sndChannel) sndChannel->stop();
    sndChannel = kit_.play(sound, 0, 1, 1.0, [this] {
        sndChannel.reset();
        // Live again only while the word is open (a pick disabled it meanwhile).
        if (optionsLive_) enableSpeakBtn("ready");
    });
}

// ---- sentence prompt --------------------------------------------------------------------

void QuizPage::drawSentence() {
    // The index is checked before the lists are read; an index out of range leaves the layer
    // without a sentence.
    const auto& w = host_.data().words;
    if (curWordSeq < 0 || static_cast<std::size_t>(curWordSeq) >= w.size()) return;
    auto holder = clipAt(p_mc, "content_m._mc.sentence_m.txt_m._mc");
    if (!holder) return;
    sentence_.draw(*holder, w.sentence_ar[static_cast<std::size_t>(curWordSeq)]);
    if (auto trans = textAt(holder, "trans_txt"))
        drawTranslation(*trans, w.sentenceMean_ar[static_cast<std::size_t>(curWordSeq)]);
}

void QuizPage::removeSentence() { sentence_.clear(); }

void QuizPage::end() {
    // Set first, so that an option or pass event during the teardown is ignored.
    done_ = true;
    kit_.cancel(interval_m);
    if (sndChannel) sndChannel->stop();
    removeSentence();
    kit_.end();
}

}  // namespace vocaStudyPac
