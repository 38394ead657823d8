/*
 * Sets up the four quizzes and passes words along the run through the index lists in
 * VocaStudy::run. Each constructor moves the root clip to its page, then gives the quiz frame that
 * page, its parameters and one list. At the end, `finish` reads wrongWord_ar as places in that
 * list, adds the missed words to studyWord_ar and opens a popup. The first quiz of each pair also
 * fills the second's list, so it must finish before the second is built.
 */
#include "QuizPages.h"

#include <algorithm>
#include <functional>

#include "StepPopups.h"
#include "VocaStudy.h"

namespace vocaStudyPac {

namespace {

// The move comes first because `page_m` is looked up on the frame just reached.
std::shared_ptr<platform::MovieClip> pageOf(VocaStudy& root, std::int32_t id) {
    root.vocaStudy_mc->gotoAndStop(id);
    return clipAt(root.vocaStudy_mc, "page_m");
}

// Misses listed by their place in `input`, highest place first: each goes to the flash
// cards, and `rights` keeps the input without them.
void splitByDescendingPlace(std::vector<std::int32_t> wrong, const std::vector<std::int32_t>& input,
                            std::vector<std::int32_t>& study, std::vector<std::int32_t>& rights) {
    // Erasing from the back keeps the lower places valid. With input {4, 7, 2, 9} and misses {1,
    // 3}, place 3 goes first, then 1: study gains 9 and 7, and rights is left as {4, 2}. Places
    // must be distinct and inside input, as neither is checked.
    std::sort(wrong.begin(), wrong.end(), std::greater<>());
    rights = input;
    for (auto p : wrong) {
        study.push_back(input[static_cast<std::size_t>(p)]);
        rights.erase(rights.begin() + p);
    }
}

}  // namespace

QuizParams Pretest1::params() {
    QuizParams p;
    p.prompt = QuizParams::Prompt::Word;
    p.rule = PRETEST1_RULE;
    return p;
}

Pretest1::Pretest1(VocaStudy& root)
    : QuizPage(root, params(), pageOf(root, VocaStudy::PRETEST1_PAGE), VocaStudy::run.preTestWord_ar,
               VocaStudy::PRETEST1_PAGE),
      root_(root) {}

void Pretest1::finish() {
    auto& s = VocaStudy::run;
    splitByDescendingPlace(wrongWord_ar, s.preTestWord_ar, s.studyWord_ar, s.preTest2Word_ar);
    root_.setPopup(VocaStudy::PRETEST1_END, std::make_shared<Pretest1_end>(root_));
}

QuizParams Pretest2::params() {
    QuizParams p;
    p.prompt = QuizParams::Prompt::Meaning;
    p.speak = false;
    p.rule = PRETEST2_RULE;
    return p;
}

Pretest2::Pretest2(VocaStudy& root)
    : QuizPage(root, params(), pageOf(root, VocaStudy::PRETEST2_PAGE), VocaStudy::run.preTest2Word_ar,
               VocaStudy::PRETEST2_PAGE),
      root_(root) {}

void Pretest2::finish() {
    auto& s = VocaStudy::run;
    for (auto p : wrongWord_ar) s.studyWord_ar.push_back(s.preTest2Word_ar[static_cast<std::size_t>(p)]);
    // Misses from pre-test 1 are already in this list, so a flawless pre-test 2 alone does not
    // earn the perfect ending.
    if (s.studyWord_ar.empty()) {
        root_.setPopup(VocaStudy::PRETEST2_END_PERFECT, std::make_shared<Pretest2_end_perfect>(root_));
    } else {
        root_.setPopup(VocaStudy::PRETEST2_END, std::make_shared<Pretest2_end>(root_));
    }
}

QuizParams Test1::params() {
    QuizParams p;
    p.prompt = QuizParams::Prompt::Word;
    p.speedBadge = 4;
    p.timeOutBadge = 3;
    p.retries = true;
    p.hearts = true;
    p.talkAtFirstMiss = false;
    p.scoresOnlyFirstCycle = true;
    p.rule = TEST_RULE;
    return p;
}

Test1::Test1(VocaStudy& root)
    : QuizPage(root, params(), pageOf(root, VocaStudy::TEST1_PAGE), VocaStudy::run.testWord_ar, VocaStudy::TEST1_PAGE),
      root_(root) {}

void Test1::finish() {
    auto& s = VocaStudy::run;
    splitByDescendingPlace(wrongWord_ar, s.testWord_ar, s.studyWord_ar, s.test2Word_ar);
    root_.setPopup(VocaStudy::TEST1_END, std::make_shared<Test1_end>(root_));
}

QuizParams Test2::params() {
    // Scoring, hearts and retries are taken from test 1, so a change there reaches this test too.
    QuizParams p = Test1::params();
    p.prompt = QuizParams::Prompt::Sentence;
    p.speak = false;
    return p;
}

Test2::Test2(VocaStudy& root)
    : QuizPage(root, params(), pageOf(root, VocaStudy::TEST2_PAGE), VocaStudy::run.test2Word_ar, VocaStudy::TEST2_PAGE),
      root_(root) {}

void Test2::finish() {
    auto& s = VocaStudy::run;
    for (auto p : wrongWord_ar) s.studyWord_ar.push_back(s.test2Word_ar[static_cast<std::size_t>(p)]);
    root_.setPopup(VocaStudy::TEST2_END, std::make_shared<Test2_end>(root_));
}

}  // namespace vocaStudyPac
