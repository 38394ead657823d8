/*
 * Lays a popup over a finished page, makes its button live when the paper has come in, and on a
 * click asks for the next page or sends the end request. StepPopup::drawPage runs two timelines
 * side by side: the paper's frames bring the genie and the button, the change box's frames the
 * sounds and the talk. The subclasses fill in texts and answer the hooks mostly from the word
 * lists in VocaStudy::run, and where a step can branch, one list being empty or not decides text,
 * button and next page together.
 */
#include "StepPopups.h"

#include <algorithm>

#include "EndData.h"
#include "Scoring.h"
#include "StudyData.h"
#include "VocaStudy.h"
#include "VocaStudyGenie.h"
#include "com/tavrin/LoadingEvent.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace vocaStudyPac {

namespace {

constexpr int TALK_CLOSE_BEFORE = 115;

bool contains(const std::vector<std::int32_t>& list, std::int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// countLine(10, 7) gives "10개의 단어 중 7개를 맞혔어요."
std::string countLine(std::size_t of, std::size_t right) {
    return std::to_string(of) + "개의 단어 중 " + std::to_string(right) + "개를 맞혔어요.";
}

// The reward-box kind of the popups: frame 2 for mode 2, 1 for mode 3, 3 without boxes.
int presentFrame(std::uint32_t mode) { return mode == 2 ? 2 : mode == 3 ? 1 : 3; }

}  // namespace

StepPopup::StepPopup(VocaStudy& root, std::string symbol)
    : root_(root), kit_(root.tamsel), symbol_(std::move(symbol)) {}

std::shared_ptr<platform::MovieClip> StepPopup::paper() { return clipAt(move_mc, "bgPaper_m"); }
std::shared_ptr<platform::MovieClip> StepPopup::liveButton() { return clipAt(move_mc, "bgPaper_m.btn_start"); }

void StepPopup::drawPage() {
    move_mc = kit_.addClip(symbol_, "step_mc", root_.vocaStudy_mc.get());
    // It covers the stage from its top-left corner; the run clip stands at the stage's centre.
    move_mc->setX(-(Tamsel::STAGEWIDTH / 2.0));
    move_mc->setY(-(Tamsel::STAGEHEIGHT / 2.0));
    // Only its button takes presses: the first word of the page below is live under it.
    move_mc->setMouseEnabled(false);
    if (auto p = clipAt(move_mc, "bgPaper_m")) p->setMouseEnabled(false);
    // Fetched before fill, since Start_end writes the line there. This result is the one that is
    // kept; the later calls to situation drop theirs.
    if (root_.myGenie && setsTalkText() && talkLine_.empty()) talkLine_ = root_.myGenie->situation(genieKind());
    // Has to run before paper() is asked: Test2_end chooses here the bgPaper_m frame in which its
    // paper is then looked up.
    fill();
    stopAt(clipAt(move_mc, "talkBox_m"), 1);
    auto pp = paper();
    // Test2_end's paper is a clip inside bgPaper_m, so switching off bgPaper_m above doesn't cover
    // it.
    if (pp) pp->setMouseEnabled(false);
    playFrom(pp, 1);
    playFrom(clipAt(move_mc, "title_m"), 1);
    auto box = clipAt(move_mc, "change_box_m");
    playFrom(box, 1);
    // The genie shows once, at frame 8 for the early popups and at frame 13 for the others. At 13
    // the button also gets its frame and its listener, and returning false ends the watch, so the
    // listener is added a single time.
    watch(kit_, pp, [this](int f) {
        if (f == 8 && genieEarly() && root_.myGenie) {
            root_.myGenie->situation(genieKind());
            root_.myGenie->showGenie();
        }
        if (f < 13) return true;
        if (!genieEarly() && root_.myGenie) {
            root_.myGenie->situation(genieKind());
            root_.myGenie->showGenie();
        }
        auto b = liveButton();
        // The frame is set only when the popup names one; 0 leaves the button as it stands.
        if (buttonFrame() > 0) stopAt(b, buttonFrame());
        armed_ = true;
        kit_.listen(b, platform::events::CLICK, this, &StepPopup::onClick);
        return false;
    });
    watch(kit_, box, [this, box](int f) { return changeBoxCue(f, box->totalFrames()); });
}

// Returns true to be called for further frames and false when the box is done, which is also when
// the talk opens. An override replaces all of this, the course sound included.
bool StepPopup::changeBoxCue(int frame, int last) {
    if (frame == 50) playEffect(root_.snd_course);
    if (frame < last) return true;
    if (hasTalk()) openTalk();
    return false;
}

void StepPopup::openTalk() {
    auto talk = clipAt(move_mc, "talkBox_m");
    if (!talk) return;
    // Popups that don't set a text play the talk box with the one it already holds.
    if (setsTalkText()) setText(talk, "txt_m.txt", talkText());
    playFrom(talk, 1);
    playEffect(root_.snd_talk);
}

void StepPopup::onClick(platform::Event&) {
    if (!armed_) return;
    // Disarmed before anything else, so a second click does nothing while the next page or the end
    // request is on its way.
    armed_ = false;
    Tamsel::playTapSnd();
    auto talk = clipAt(move_mc, "talkBox_m");
    // Before frame 115 the talk box is sent to its "close" label; from there on it is left to play
    // as it is.
    if (talk && talk->currentFrame() < TALK_CLOSE_BEFORE) talk->gotoAndPlay("close");
    if (root_.myGenie) root_.myGenie->outGenie();
    const std::int32_t next = nextPage();
    if (next > 0) {
        root_.askPage(next);
    } else {
        sendEnd();
    }
}

// Success stops the run music and asks for the end page. After a refusal it is enough to set
// armed_ again, because the click listener is still in place.
void StepPopup::sendEnd() {
    EndData::send(
        root_.enddata, root_, kit_, VocaStudy::VOCASTUDY_END,
        [this] {
            root_.bgmStop();
            root_.askPage(VocaStudy::END_PAGE);
        },
        // A refused end: the button takes one more click.
        [this] { armed_ = true; });
}

// Each of the ten slots has an "on" and an "off" text, and both are written every time so that one
// is blank. Words {4, 7} with {7} missed put word 4 in txtOn_0 and word 7 in txtOff_1, and slots 2
// to 9 stay empty. An index outside the word list also leaves its slot empty.
void StepPopup::fillWordSlots(const std::vector<std::int32_t>& words, const std::vector<std::int32_t>& missed) {
    auto box = clipAt(move_mc, "change_box_m.box_m");
    // Without study data the list is empty and so are the slots; the const reference keeps the
    // temporary alive to the end of the function.
    const auto& w = root_.studydata ? root_.studydata->words.word_ar : std::vector<std::string>{};
    for (std::size_t i = 0; i < 10; ++i) {
        std::string on, off;
        if (i < words.size() && words[i] >= 0 && static_cast<std::size_t>(words[i]) < w.size()) {
            (contains(missed, words[i]) ? off : on) = w[static_cast<std::size_t>(words[i])];
        }
        setText(box, "txtOn_" + std::to_string(i), on);
        setText(box, "txtOff_" + std::to_string(i), off);
    }
}

// For steps that record the right answers: asked {1, 2, 3} with rights {1, 3} gives missed {2} and
// the counts 3 and 2. The count is the size of rights, so rights must hold only words that were
// asked, each once.
void StepPopup::showAskedAndRight(const std::vector<std::int32_t>& asked, const std::vector<std::int32_t>& rights) {
    std::vector<std::int32_t> missed;
    for (auto w : asked)
        if (!contains(rights, w)) missed.push_back(w);
    fillWordSlots(asked, missed);
    setText(move_mc, "change_box_m.txt_m.txt", countLine(asked.size(), rights.size()));
}

// For steps that record the misses. Only misses among the asked words count, as the list may hold
// others: asked {1, 2} with missed {2, 5} gives n = 1 and the counts 2 and 1. n can't exceed the
// number asked, so the subtraction stays at zero or above.
void StepPopup::showAskedAndMissed(const std::vector<std::int32_t>& asked, const std::vector<std::int32_t>& missed) {
    std::size_t n = 0;
    for (auto w : asked) n += contains(missed, w);
    fillWordSlots(asked, missed);
    setText(move_mc, "change_box_m.txt_m.txt", countLine(asked.size(), asked.size() - n));
}

void StepPopup::end() { kit_.end(); }

// ---------------------------------------------------------------------------------------

Start_end::Start_end(VocaStudy& root) : StepPopup(root, "$start_end") {}

void Start_end::fill() {
    auto kind = clipAt(move_mc, "change_box_m.box_m.check_present_m");
    // The frame is chosen first, then the inner clip standing in it is played.
    stopAt(kind, presentFrame(Tamsel::startRubyCoinIdx));
    playFrom(clipAt(kind, "_mc"), 1);
    setText(move_mc, "talkBox_m.txt_m.txt", talkLine_);
}

std::int32_t Start_end::nextPage() const { return VocaStudy::CHECKLIST_PAGE; }

Check_end::Check_end(VocaStudy& root) : StepPopup(root, "$check_end") {}

// Frame 2 of the box is for no marked words, frame 1 has ten slots, blank beyond the end of the
// list. The marked numbers index word_ar directly, so the unit has to be loaded and each number
// has to lie inside it.
void Check_end::fill() {
    const auto& marked = VocaStudy::run.preTestWord_ar;
    auto box = clipAt(move_mc, "change_box_m.box_m");
    if (marked.empty()) {
        stopAt(box, 2);
    } else {
        stopAt(box, 1);
        const auto& w = root_.studydata->words.word_ar;
        for (std::size_t i = 0; i < 10; ++i)
            setText(box, "word_" + std::to_string(i), i < marked.size() ? w[static_cast<std::size_t>(marked[i])] : "");
    }
    setText(move_mc, "change_box_m.txt_m.txt", std::to_string(marked.size()) + "개의 단어를 체크하였습니다.");
}

std::string Check_end::talkText() {
    return VocaStudy::run.preTestWord_ar.empty() ? "체크한 단어가 없네?\n플래시카드에서 잘 외워봐!"
                                                 : "체크된 단어로 프리테스트를 진행할거야!";
}

// Goes with nextPage, which tests the same list: 4 leads to the flash cards, 2 to the first
// pretest. A change to one needs the same change in the other.
int Check_end::buttonFrame() const { return VocaStudy::run.preTestWord_ar.empty() ? 4 : 2; }

std::int32_t Check_end::nextPage() const {
    return VocaStudy::run.preTestWord_ar.empty() ? VocaStudy::FLASHCARD_PAGE : VocaStudy::PRETEST1_PAGE;
}

Pretest1_end::Pretest1_end(VocaStudy& root) : StepPopup(root, "$pretest1_end") {}

// The words right in the first pretest are the ones the second will ask, so an empty
// preTest2Word_ar means there is nothing to ask and the flash cards come next.
void Pretest1_end::fill() { showAskedAndRight(VocaStudy::run.preTestWord_ar, VocaStudy::run.preTest2Word_ar); }

int Pretest1_end::buttonFrame() const { return VocaStudy::run.preTest2Word_ar.empty() ? 4 : 3; }

std::int32_t Pretest1_end::nextPage() const {
    return VocaStudy::run.preTest2Word_ar.empty() ? VocaStudy::FLASHCARD_PAGE : VocaStudy::PRETEST2_PAGE;
}

Pretest2_end::Pretest2_end(VocaStudy& root) : StepPopup(root, "$pretest2_end") {}

void Pretest2_end::fill() { showAskedAndMissed(VocaStudy::run.preTest2Word_ar, VocaStudy::run.studyWord_ar); }

std::int32_t Pretest2_end::nextPage() const { return VocaStudy::FLASHCARD_PAGE; }

Pretest2_end_perfect::Pretest2_end_perfect(VocaStudy& root) : StepPopup(root, "$pretest2_end_perfect") {
    snd_perfect = platform::Sound::fromSymbol("$snd_perfect");
}

void Pretest2_end_perfect::fill() {
    stopAt(clipAt(move_mc, "change_box_m.box_m"), presentFrame(Tamsel::startRubyCoinIdx));
    // The bonus enters the run here, before the animation starts; frame 41 only shows the amount
    // kept in addScore_. Until then score_m is hidden.
    addScore_ = perfectBonus(VocaStudy::run.unit, VocaStudy::run.factor());
    VocaStudy::run.setScore(addScore_);
    stopAt(clipAt(move_mc, "change_box_m.score_m"), 1);
    show(clipAt(move_mc, "change_box_m.score_m"), false);
}

// Plays its own sound at frame 34 in place of the course sound, and reveals the score at 41. The
// digits are written while score_m stands at its first frame, before its inner clip starts.
bool Pretest2_end_perfect::changeBoxCue(int frame, int last) {
    if (frame == 34) playEffect(snd_perfect);
    if (frame == 41) {
        auto score = clipAt(move_mc, "change_box_m.score_m");
        show(score, true);
        stopAt(score, 1);
        drawDigits(clipAt(score, "_mc.num_m"), "num_", addScore_, 6);
        playFrom(clipAt(score, "_mc"), 1);
    }
    if (frame < last) return true;
    openTalk();
    return false;
}

FlashCard_end::FlashCard_end(VocaStudy& root) : StepPopup(root, "$flashcard_end") {}

void FlashCard_end::fill() {
    const std::uint32_t h = VocaStudy::run.heart;
    auto box = clipAt(move_mc, "change_box_m.box_m");
    if (h == 0) {
        setText(box, "txt", "하트가 남아있지 않아요.");
        setText(box, "txt2", "(아쉽지만, 끝까지 해봐요…ㅜ-ㅜ)");
        setText(move_mc, "change_box_m.txt_m.txt", "");
    } else {
        setText(box, "txt", "하트가 " + std::to_string(h) + "개  남았어요.");
        setText(box, "txt2", "(답을 틀리면 하트가 사라집니다)");
        setText(move_mc, "change_box_m.txt_m.txt", "목표 : " + std::to_string(h) + "번 이상 틀리지 않기");
    }
    // The row and its five hearts are held at their first frames; changeBoxCue sets off as many as
    // are left.
    auto row = clipAt(box, "heart_m");
    stopAt(row, 1);
    for (int i = 0; i < 5; ++i) stopAt(clipAt(row, "h_" + std::to_string(i)), 1);
}

// Hearts come in one by one from box frame 30. With 3 left, heart 0 starts at once, heart 1 at row
// frame 8 and heart 2 at row frame 14, where the row stops. With 5, hearts 1 to 3 come at 8, 14
// and 20 and heart 4 at the row's last frame. With none left nothing plays.
bool FlashCard_end::changeBoxCue(int frame, int) {
    if (frame == 30) {
        const std::uint32_t h = VocaStudy::run.heart;
        auto row = clipAt(move_mc, "change_box_m.box_m.heart_m");
        auto heart = [row](int i) { return clipAt(row, "h_" + std::to_string(i)); };
        if (h >= 1) playFrom(heart(0), 1);  // the first comes silently
        if (h >= 2) {
            playFrom(row, 1);
            hearts_ = watch(kit_, row, [row, heart, h](int f) {
                const int cues[] = {8, 14, 20};
                for (int k = 0; k < 3; ++k) {
                    if (f != cues[k]) continue;
                    playFrom(heart(k + 1), 1);
                    Tamsel::playChoiceSnd();
                    // Cue k brings heart k + 1, so k + 2 hearts are then out; when that equals h,
                    // the row is finished.
                    if (h == static_cast<std::uint32_t>(k + 2)) {
                        row->stop();
                        return false;
                    }
                }
                if (f < row->totalFrames()) return true;
                playFrom(heart(4), 1);
                Tamsel::playChoiceSnd();
                return false;
            });
        }
    }
    // The box's watch ends at frame 50 whatever its last frame is, and no talk opens. The row has
    // its own watch, which can run on after this one.
    if (frame < 50) return true;
    playEffect(root_.snd_course);
    return false;
}

std::int32_t FlashCard_end::nextPage() const { return VocaStudy::TEST1_PAGE; }

Test1_end::Test1_end(VocaStudy& root) : StepPopup(root, "$test1_end") {}

void Test1_end::fill() { showAskedAndRight(VocaStudy::run.testWord_ar, VocaStudy::run.test2Word_ar); }

std::string Test1_end::talkText() {
    return VocaStudy::run.test2Word_ar.empty() ? "맞은 단어가 없네?\n플래시카드에서 잘 외워봐!"
                                               : "맞은 단어로 다음 테스트를 진행할거야!";
}

// Paired with nextPage through the same list: 4 for the flash cards, 6 for the second test.
int Test1_end::buttonFrame() const { return VocaStudy::run.test2Word_ar.empty() ? 4 : 6; }

std::int32_t Test1_end::nextPage() const {
    return VocaStudy::run.test2Word_ar.empty() ? VocaStudy::FLASHCARD_PAGE : VocaStudy::TEST2_PAGE;
}

Test2_end::Test2_end(VocaStudy& root) : StepPopup(root, "$test2_end") {
    snd_gameClear = platform::Sound::fromSymbol("$snd_gameclear");
}

// The one question behind this popup's paper, button, text, talk and next page, so its answer has
// to stay the same from fill to the click.
bool Test2_end::wordsLeft() const { return !VocaStudy::run.studyWord_ar.empty(); }

std::shared_ptr<platform::MovieClip> Test2_end::paper() { return clipAt(move_mc, "bgPaper_m._mc"); }

// Each bgPaper_m frame is asked for its own button: btn_start on frame 1 with words left, btn_next
// on frame 2 without. fill has already set that frame.
std::shared_ptr<platform::MovieClip> Test2_end::liveButton() {
    return clipAt(move_mc, wordsLeft() ? "bgPaper_m._mc.btn_start" : "bgPaper_m._mc.btn_next");
}

void Test2_end::fill() {
    const auto& s = VocaStudy::run;
    const int frame = wordsLeft() ? 1 : 2;
    stopAt(clipAt(move_mc, "bgPaper_m"), frame);
    stopAt(clipAt(move_mc, "change_box_m.box_m"), frame);
    if (wordsLeft()) {
        showAskedAndMissed(s.test2Word_ar, s.studyWord_ar);
    } else {
        setText(move_mc, "change_box_m.txt_m.txt",
                std::to_string(s.test2Word_ar.size()) + "개의 단어를 모두 맞혔어요.");
        // The clear sound comes as the popup is filled, before its timelines start.
        playEffect(snd_gameClear);
    }
}

bool Test2_end::changeBoxCue(int frame, int last) {
    if (frame == 50) playEffect(root_.snd_course);
    if (frame < last) return true;
    // With all words learned the talk box stays shut.
    if (wordsLeft()) openTalk();
    return false;
}

// 0 makes the click send the end request instead of asking for a page.
std::int32_t Test2_end::nextPage() const { return wordsLeft() ? VocaStudy::FLASHCARD_PAGE : 0; }

}  // namespace vocaStudyPac
