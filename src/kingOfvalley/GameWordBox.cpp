// The word box of the valley battle: the meaning, the keys (the word's letters and the
// distractors on 16 or 24 keys), the input row of 18 slots with its hints, typing and
// deleting, the clock and its countdown, and the two battle items (time stop, dictionary).
#include <algorithm>
#include <charconv>

#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/StudyData.h"
#include "kingOfvalley/ValleyGenie.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Utf8.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace kingOfvalley {

namespace {
// Counted in characters, not bytes: a meaning of 13 characters goes to the short field, one of 14
// to the long field.
constexpr std::size_t kShortMeaning = 14;
constexpr int kStarEmpty = 1, kStarFilled = 4;
constexpr std::uint32_t kAngrySecond = 5;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "key_12" -> 12; 0 for any other name.
std::uint32_t keyNumber(const std::string& name) {
    if (name.rfind("key_", 0) != 0) return 0;
    std::uint32_t n = 0;
    const char* first = name.data() + 4;
    auto [end, ec] = std::from_chars(first, name.data() + name.size(), n);
    // The digits must run to the end of the name, so "key_12a", "key_" and "key_delete" give 0.
    // Key numbers start at 1, which leaves 0 free to mean no key.
    return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}
}  // namespace

std::shared_ptr<platform::MovieClip> GamePage::keyClip(std::uint32_t key) const {
    return child("textbox_m.keyboard_m.key_" + std::to_string(key));
}

std::shared_ptr<platform::MovieClip> GamePage::rowClip(const std::string& name, std::uint32_t slot) const {
    return child("textbox_m.inputText_m." + name + std::to_string(slot));
}

std::shared_ptr<platform::TextField> GamePage::rowText(const std::string& name, std::uint32_t slot) const {
    return page_mc ? page_mc->find<platform::TextField>("textbox_m.inputText_m." + name + std::to_string(slot))
                   : nullptr;
}

// Lays out a new round for currentWord(). The order matters: the layout sets the letter counts and
// key letters that showKey, armKeys, drawInputTextBox and drawClock then read. An index past the
// meaning list shows an empty meaning in the short field.
void GamePage::drawTextBox() {
    const std::string word = currentWord();
    const std::uint32_t idx = wordIndex();
    const auto& means = valley.studydata->mean_ar;
    const std::string mean = idx < means.size() ? means[idx] : std::string();
    auto shortField = page_mc->find<platform::TextField>("textbox_m.textBox_m.mean_txt");
    auto longField = page_mc->find<platform::TextField>("textbox_m.textBox_m.mean_txt2");
    const bool isShort = platform::utf8::count(mean) < kShortMeaning;
    if (shortField) {
        shortField->setVisible(isShort);
        shortField->setText(isShort ? mean : "");
    }
    if (longField) {
        longField->setVisible(!isShort);
        longField->setText(isShort ? "" : mean);
    }

    totalLetterSeq = static_cast<std::uint32_t>(word.size());
    wrongLetterNum = rules::distractorCount(Valley::unit, totalLetterSeq, stageLevel);
    const KeyLayout layout = layoutKeys(word, wrongLetterNum, random_);
    totalLetterNum = totalLetterSeq + wrongLetterNum;
    // One past the last key number, so 16 keys give 17 and loops run from 1 to 16. Entry 0 of
    // keyLetter_ and keyUsed_ is never a real key.
    keyboardBtnNum = layout.keyCount + 1;
    if (auto keyboard = child("textbox_m.keyboard_m")) keyboard->gotoAndStop(layout.keyCount == 16 ? 2 : 3);
    // The two lists are the undo history of the typed letters, and a new word must not inherit the
    // old one.
    writeKeySeq_ar.clear();
    writeInputSeq_ar.clear();
    keyLetter_ = layout.keyLetter;
    keyUsed_.assign(keyLetter_.size(), false);
    for (std::uint32_t key = 1; key < keyboardBtnNum; ++key) showKey(key);
    armKeys();
    drawInputTextBox();
    drawClock();
}

// Puts a key into its unpressed state, both for a new layout and when onDeletePress gives a letter
// back. A key with letter 0 is hidden; the others go to the frame labelled with their letter.
void GamePage::showKey(std::uint32_t key) {
    auto clip = keyClip(key);
    if (!clip || key >= keyLetter_.size()) return;
    const char letter = keyLetter_[key];
    clip->setVisible(letter != 0);
    keyUsed_[key] = false;
    if (letter != 0) clip->gotoAndStop(std::string(1, letter));
}

// Hidden keys of the layout get a listener too; onKeyPress turns them away by their letter 0.
void GamePage::armKeys() {
    for (std::uint32_t key = 1; key < keyboardBtnNum; ++key) {
        if (auto clip = keyClip(key)) kit_.listen(clip, ev::MOUSE_DOWN, this, &GamePage::onKeyPress);
    }
    if (auto del = child("textbox_m.keyboard_m.key_delete"))
        kit_.listen(del, ev::MOUSE_DOWN, this, &GamePage::onDeletePress);
}

void GamePage::drawInputTextBox() {
    const std::string word = currentWord();
    slotFilled_.assign(rules::kSlots, false);
    for (std::uint32_t slot = 0; slot < rules::kSlots; ++slot) {
        const bool used = slot < word.size();
        if (auto letter = rowText("letter_", slot)) letter->setText("");
        if (auto hint = rowText("hint_", slot)) {
            // The hint fields hold the answer from the start at alpha 0, so showHints has only to
            // raise the alpha.
            hint->setText(used ? std::string(1, word[slot]) : "");
            hint->setAlpha(0);
        }
        if (auto star = rowClip("star_", slot)) {
            star->setVisible(used);
            star->gotoAndStop(kStarEmpty);
        }
    }
    auto row = child("textbox_m.inputText_m");
    auto box = child("textbox_m.textBox_m");
    auto last = word.empty() ? nullptr : rowText("hint_", static_cast<std::uint32_t>(word.size() - 1));
    // Centres the used part of the row under the meaning box, taking the right edge of the last
    // used hint as the row's width. With the box at x 100 and 600 wide, and that edge at 400, the
    // row goes to 100 + (600 - 400) / 2 = 200.
    if (row && box && last) row->setX(box->x() + (box->width() - (last->x() + last->width())) / 2);
}

// Empties the input row for the same word. Hint texts and their alpha stay as they are, so hints
// already shown remain visible.
void GamePage::drawInitTextBox() {
    curLetterSeq = 0;
    for (std::uint32_t slot = 0; slot < totalLetterSeq && slot < rules::kSlots; ++slot) {
        if (auto letter = rowText("letter_", slot)) letter->setText("");
        if (auto star = rowClip("star_", slot)) star->gotoAndStop(kStarEmpty);
        slotFilled_[slot] = false;
    }
}

void GamePage::showHints() {
    // No wrong try shows nothing, one shows the first letter, two or more the whole word: for
    // "apple" that is 0, 1 and then 5 hints.
    const std::uint32_t shown = wrongNum >= 2 ? totalLetterSeq : wrongNum == 1 ? 1 : 0;
    for (std::uint32_t slot = 0; slot < shown; ++slot)
        if (auto hint = rowText("hint_", slot)) hint->setAlpha(1);
}

void GamePage::drawClock() {
    if (!isUsingItem_time)
        if (auto clock = child("textbox_m.clock_m")) clock->gotoAndStop("normal");
    // A false isUsingItem_change makes this one call keep the seconds left, and the else branch
    // sets it again so that the next call gives a full limit. A time stop ending with 12 seconds
    // left thus goes on from 12.
    if (isUsingItem_change) {
        timeLimit = remainTime = rules::timeLimit(Valley::unit, totalLetterSeq, stageLevel);
        if (auto t = page_mc->find<platform::TextField>("textbox_m.time_m.txt")) t->setText(std::to_string(remainTime));
    } else {
        isUsingItem_change = true;
    }
}

void GamePage::startClock() {
    stopClock();
    // During a time stop no countdown starts, even for a new word; stopItemTime starts it later.
    if (isUsingItem_time) return;
    time_intervalId = kit_.every(1000, 0, [this] { drawSecond(); });
}

void GamePage::stopClock() {
    if (time_intervalId) kit_.cancel(time_intervalId);
}

// One tick of the countdown. While the app is away the timer still fires, but no second is taken.
// From 6, the next tick shows 5 with the warning and the angry monster, 4 to 1 only play the
// sound, and 0 has checkOX judge whatever is typed.
void GamePage::drawSecond() {
    if (Valley::isStop || remainTime == 0) return;
    --remainTime;
    if (auto t = page_mc->find<platform::TextField>("textbox_m.time_m.txt")) t->setText(std::to_string(remainTime));
    auto clock = child("textbox_m.clock_m");
    if (remainTime == 0) {
        if (clock) clock->gotoAndPlay("timeover");
        effect(snd_timeover);
        checkOX();
    } else if (remainTime == kAngrySecond) {
        if (clock) clock->gotoAndStop("warning");
        monsterAngry();
        playSnd("snd_timer");
    } else if (remainTime < kAngrySecond) {
        playSnd("snd_timer");
    }
}

// Gates letter keys and delete alone; the item buttons follow itemOn_.
void GamePage::isEnableKeyboard(bool on) { keysOn_ = on; }

void GamePage::onKeyPress(platform::Event& e) {
    auto* clip = dynamic_cast<platform::MovieClip*>(e.currentTarget());
    if (!clip || !keysOn_) return;
    const std::uint32_t key = keyNumber(clip->name());
    if (key == 0 || key >= keyboardBtnNum || key >= keyLetter_.size()) return;
    if (keyLetter_[key] == 0 || keyUsed_[key]) return;
    // The letter goes to the leftmost empty slot, not to slot curLetterSeq, because the dictionary
    // may have filled slots further on. If it filled slot 2, the presses go to slots 0, 1 and then
    // 3.
    for (std::uint32_t slot = 0; slot < totalLetterSeq; ++slot) {
        if (!slotFilled_[slot]) return selKey(slot, key);
    }
}

// Enters one letter, for both a key press and the dictionary. The key stays used until showKey
// frees it, and the slot and key are recorded together so that delete can undo the pair.
void GamePage::selKey(std::uint32_t slot, std::uint32_t key) {
    if (slot >= totalLetterSeq || key >= keyLetter_.size()) return;
    const char letter = keyLetter_[key];
    keyUsed_[key] = true;
    if (auto clip = keyClip(key)) clip->gotoAndStop(std::string(1, letter) + "_off");
    // Keys carry lower-case letters; a true entry in lowerCase_ar shows the slot's letter in upper
    // case.
    if (auto field = rowText("letter_", slot))
        field->setText(std::string(1, lowerCase_ar[slot] ? upper(letter) : letter));
    if (auto star = rowClip("star_", slot)) star->gotoAndStop(kStarFilled);
    slotFilled_[slot] = true;
    playSnd("snd_input");
    ++curLetterSeq;
    writeKeySeq_ar.push_back(key);
    writeInputSeq_ar.push_back(slot);
    // The dictionary can be started only on an empty row. The first letter turns its button off,
    // and deleting back to none turns it on again if items are left.
    if (curLetterSeq == 1) itemOnOff(DIC_ITEM, false);
    if (curLetterSeq == totalLetterSeq) checkOX();
}

void GamePage::onDeletePress(platform::Event&) {
    if (!keysOn_ || curLetterSeq == 0 || writeKeySeq_ar.empty()) return;
    --curLetterSeq;
    if (curLetterSeq == 0) itemOnOff(DIC_ITEM, true);
    Tamsel::playChoiceSnd();
    // Undoes the latest entry in time, which need not be the rightmost slot once the dictionary
    // has filled some.
    const std::uint32_t key = writeKeySeq_ar.back(), slot = writeInputSeq_ar.back();
    writeKeySeq_ar.pop_back();
    writeInputSeq_ar.pop_back();
    showKey(key);
    if (auto field = rowText("letter_", slot)) field->setText("");
    if (auto star = rowClip("star_", slot)) star->gotoAndStop(kStarEmpty);
    slotFilled_[slot] = false;
}

// ---- Battle items ----

void GamePage::itemOnOff(std::uint32_t kind, bool on) {
    auto button = child(kind == TIME_ITEM ? "item_m.timeItem_m" : "item_m.dicItem_m");
    auto counter = child(kind == TIME_ITEM ? "item_m.timeItemNum_m" : "item_m.dicItemNum_m");
    if (!on) {
        itemOn_[kind] = false;
        if (button) button->gotoAndStop(2);
        if (counter) counter->setVisible(false);
        return;
    }
    // With none left the button keeps its off state, so callers may ask for "on" without checking
    // the count.
    if (item_ar[kind] == 0) return;
    itemOn_[kind] = true;
    if (button) button->gotoAndStop(1);
    if (counter) {
        counter->setVisible(true);
        // Frame 1 stands for zero, so 2 items show frame 3.
        counter->gotoAndStop(static_cast<int>(item_ar[kind]) + 1);
    }
}

void GamePage::onTimeItem(platform::Event&) {
    if (itemOn_[TIME_ITEM]) useItemTime();
}

void GamePage::onDicItem(platform::Event&) {
    if (itemOn_[DIC_ITEM]) useItemDic();
}

// One item taken: the button goes off with the last, else the counter shows what is left.
static void takeItem(std::uint32_t& count) {
    // The count is unsigned and would wrap round below zero.
    if (count > 0) --count;
}

void GamePage::useItemTime() {
    takeItem(item_ar[TIME_ITEM]);
    if (item_ar[TIME_ITEM] == 0) {
        itemOnOff(TIME_ITEM, false);
    } else if (auto counter = child("item_m.timeItemNum_m")) {
        counter->gotoAndStop(static_cast<int>(item_ar[TIME_ITEM]) + 1);
    }
    if (auto clock = child("textbox_m.clock_m")) clock->gotoAndPlay("userStopItem");
    // A second item during a time stop replaces the running timer: the stop lasts its full length
    // from now, and the rest of the first is not added.
    if (item_intervalId) kit_.cancel(item_intervalId);
    item_intervalId =
        kit_.after(static_cast<double>(rules::timeStopMs(genie_ ? genie_->mana : 0)), [this] { stopItemTime(); });
    // Only the timer goes; remainTime is kept for the countdown to continue from.
    stopClock();
    effect(snd_ice);
    isUsingItem_time = true;
}

void GamePage::stopItemTime() {
    // The timer has already fired, so its handle is dropped first and stopItemTimeEnd finds
    // nothing to cancel.
    item_intervalId.reset();
    stopItemTimeEnd();
    if (!isOXing) {
        drawClock();
        startClock();
    } else {
        // With isOXing set the countdown is not restarted here. The flag goes back to true so that
        // the next drawClock gives a full limit instead of keeping the old seconds.
        isUsingItem_change = true;
    }
}

// Leaves isUsingItem_change false, so the next drawClock keeps the seconds left unless the caller
// sets the flag again.
void GamePage::stopItemTimeEnd() {
    if (item_intervalId) kit_.cancel(item_intervalId);
    isUsingItem_time = false;
    isUsingItem_change = false;
}

void GamePage::useItemDic() {
    takeItem(item_ar[DIC_ITEM]);
    if (item_ar[DIC_ITEM] == 0) {
        itemOnOff(DIC_ITEM, false);
    } else if (auto counter = child("item_m.dicItemNum_m")) {
        counter->gotoAndStop(static_cast<int>(item_ar[DIC_ITEM]) + 1);
    }
    const std::string word = currentWord();
    std::vector<std::uint32_t> empty;
    for (std::uint32_t slot = 0; slot < totalLetterSeq; ++slot)
        if (!slotFilled_[slot]) empty.push_back(slot);
    // n must not exceed the number of empty slots, since it bounds the index into order below.
    const std::uint32_t n =
        rules::dictionaryLetters(genie_ ? genie_->dex : 0, static_cast<std::uint32_t>(empty.size()));
    const auto order = shuffle(static_cast<std::uint32_t>(empty.size()));
    // selKey may fill the last slot and run checkOX inside this loop, so isOXing is tested before
    // each letter.
    for (std::uint32_t i = 0; i < n && !isOXing; ++i) {
        const std::uint32_t slot = empty[order[i]];
        const char wanted = lower(word[slot]);
        // Takes the highest-numbered free key with the letter. selKey marks it used, so the two
        // p's of "apple" take two different keys; with no free key the slot stays empty.
        for (std::uint32_t key = keyboardBtnNum - 1; key >= 1; --key) {
            if (keyLetter_[key] == wanted && !keyUsed_[key]) {
                selKey(slot, key);
                break;
            }
        }
    }
}

}  // namespace kingOfvalley
