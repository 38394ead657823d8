// The game page's keys: the 26 letters and "back" on the keyboard clip, the input in the speech
// bubble, the answer check after each letter and the lit keys of the newest cloud's word. Only
// these keys change the input: the bubble's field takes no focus, so neither typed nor composed
// text reaches it.
#include <algorithm>

#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace beanStalkPac {

namespace {
constexpr std::int32_t kHiddenKeyFrame = 27;
constexpr double kMinInputWidth = 383, kPieceOverlap = 7;

bool isBack(std::size_t slot) { return std::string_view(keySlots()[slot].text) == "back"; }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}
}  // namespace

std::shared_ptr<platform::MovieClip> GamePage::keyClip(std::size_t slot) const {
    return keyboard_mc ? keyboard_mc->find<platform::MovieClip>("_mc.key_" + std::to_string(slot)) : nullptr;
}

void GamePage::showKey(std::size_t slot, std::int32_t offset) {
    if (auto key = keyClip(slot)) key->gotoAndStop(keyFrame_[slot] + offset);
}

// The keys show their letters from the first frame (the hidden slot none); they take taps from
// the wiring on.
void GamePage::restKeys() {
    const auto& slots = keySlots();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        keyFrame_[slot] = slots[slot].frame;
        if (auto key = keyClip(slot)) {
            key->setVisible(slots[slot].frame != kHiddenKeyFrame);
            showKey(slot);
        }
    }
}

void GamePage::drawKeyboard() {
    restKeys();
    const auto& slots = keySlots();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        auto key = keyClip(slot);
        if (!key || slots[slot].frame == kHiddenKeyFrame) continue;
        kit_.listen(key, ev::MOUSE_DOWN, [this, slot](platform::Event&) { keyDown(slot); });
        kit_.listen(key, ev::MOUSE_OUT, [this, slot](platform::Event&) { keyUp(slot); });
        kit_.listen(key, ev::CLICK, [this, slot](platform::Event&) { keyClick(slot); });
    }
    keysWired_ = true;
}

void GamePage::keyDown(std::size_t slot) {
    if (!keysWired_) return;
    const bool back = isBack(slot);
    input_.press(back);
    if (back) {
        initBackSpace();
        backRepeat_ = kit_.every(kBackRepeatMs, 0, [this] { btn_backPushing(); });
        Tamsel::playTapSnd();
    } else {
        Tamsel::playChoiceSnd();
    }
    writeInput();
    showKey(slot, kPressed);
}

void GamePage::keyUp(std::size_t slot) {
    if (!keysWired_) return;
    if (isBack(slot)) {
        initBackSpace();
        input_.slideOff(true);
    }
    showKey(slot);
}

void GamePage::keyClick(std::size_t slot) {
    if (!keysWired_) return;
    showKey(slot);
    if (isBack(slot)) {
        initBackSpace();
        input_.backReleased();
        writeInput();
        return;
    }
    if (!input_.letter(keySlots()[slot].text[0])) return;
    writeInput();
    drawSpeechBubble();
    checkOX();
}

void GamePage::btn_backPushing() {
    input_.repeatTick();
    writeInput();
}

void GamePage::initBackSpace() {
    if (backRepeat_) kit_.cancel(backRepeat_);
}

void GamePage::checkOX() {
    std::vector<LiveWord> live;
    live.reserve(cloud_ar.size());
    for (const auto& c : cloud_ar) live.push_back({c->word, c->isAlive});
    const auto found = answerIndex(live, input_.text());
    if (!found) return;
    const std::shared_ptr<Cloud> cloud = cloud_ar[*found];
    input_.solved(cloud->word);
    writeInput();
    if (curNum_ > 0 && lowered(cloud->word) == lowered(words()[rand_ar[static_cast<std::size_t>(curNum_ - 1)]]))
        closeHintKeyboard(static_cast<std::size_t>(curNum_ - 1));
    correctShow(static_cast<std::int32_t>(*found));
}

void GamePage::writeInput() {
    if (input_txt) input_txt->setText(input_.text());
}

// The bubble grows with the input (never below its field's width) and stays centred; a
// deletion leaves its size until the next letter.
void GamePage::drawSpeechBubble() {
    if (!bubble_mc || !input_txt) return;
    const double w = std::max(input_txt->textWidth(), kMinInputWidth);
    input_txt->setWidth(w);
    auto piece = [this](const char* name) { return bubble_mc->find<platform::MovieClip>(name); };
    auto left = piece("sb_left"), center = piece("sb_center"), center2 = piece("sb_center2"),
         center3 = piece("sb_center3"), right = piece("sb_right");
    if (!left || !center || !center2 || !center3 || !right) return;
    left->setX(0);
    center->setX(left->width() - kPieceOverlap);
    center->setWidth(w / 2 + 14);
    center2->setX(center->x() + center->width() - kPieceOverlap);
    center3->setX(center2->x() + center2->width() - kPieceOverlap);
    center3->setWidth(w / 2 + 14);
    right->setX(center3->x() + center3->width() - kPieceOverlap);
    const double bubbleWidth = right->x() + right->width();
    input_txt->setX((bubbleWidth - w) / 2);
    bubble_mc->setX((Tamsel::STAGEWIDTH - bubbleWidth) / 2);
}

void GamePage::centreInput() {
    if (!input_txt) return;
    platform::TextFormatPatch centred;
    centred.align = platform::TextFormat::Align::Center;
    input_txt->setTextFormat(centred);
}

// The keys of cloud `cloudNum`'s word light up (a hint) or go dark; characters without a key
// are passed over.
void GamePage::lightWord(std::size_t cloudNum, bool lit) {
    if (!keysWired_ || cloudNum >= rand_ar.size() || rand_ar[cloudNum] >= words().size()) return;
    const std::string word = lowered(words()[rand_ar[cloudNum]]);
    const auto& slots = keySlots();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::string_view text = slots[slot].text;
        if (text.size() != 1 || word.find(text[0]) == std::string::npos) continue;
        keyFrame_[slot] = slots[slot].frame + (lit ? kLit : 0);
        showKey(slot);
    }
}

}  // namespace beanStalkPac
