/*
 * Sets up a review test on the shared quiz frame and wires what follows its pass. A subclass hands
 * the id it wants next to showButtonFor, which arms either a plain page request or sendEnd; an
 * accepted end stops the music and picks the next page from the hearts left in the static run
 * state.
 */
#include "ReviewTest.h"

#include "VocaFinalStudy.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "vocaStudyPac/EndData.h"

namespace vocaFinalStudyPac {

namespace {
// Runs while the base class arguments are evaluated, before kit_ exists, so the constructor body
// hands the clip to kit_ afterwards. The name drops the symbol's first character: "$final_test1"
// becomes "final_test1".
std::shared_ptr<platform::MovieClip> pageClip(VocaFinalStudy& root, const char* symbol) {
    auto clip = platform::Runtime::current().assets().makeClip(symbol);
    clip->setName(std::string(symbol).substr(1));
    if (root.study_mc) root.study_mc->addChild(clip);
    return clip;
}
}  // namespace

vocaStudyPac::QuizParams ReviewTest::commonParams() {
    vocaStudyPac::QuizParams p;
    p.retries = true;
    p.hearts = true;
    p.pass = false;
    p.talkAtFirstMiss = false;
    p.endButtons = true;
    return p;
}

ReviewTest::ReviewTest(VocaFinalStudy& root, vocaStudyPac::QuizParams params, const char* symbol,
                       std::vector<std::int32_t> input, std::int32_t pageId)
    : QuizPage(root, params, pageClip(root, symbol), std::move(input), pageId), root_(root) {
    kit_.own(p_mc);
}

void ReviewTest::showButtonFor(std::int32_t next) {
    if (next == VocaFinalStudy::END_DATA) {
        showEndButton(true, [this] { sendEnd(); });
    } else {
        showEndButton(false, [this, next] { root_.askPage(next); });
    }
}

void ReviewTest::sendEnd() {
    vocaStudyPac::EndData::send(
        root_.enddata, root_, kit_, VocaFinalStudy::VOCAFINALSTUDY_END,
        [this] {
            root_.bgmStop();
            root_.askPage(VocaFinalStudy::run.heart > 0 ? VocaFinalStudy::BONUS_PAGE : VocaFinalStudy::END_PAGE);
        },
        // A refused end: the result button takes one more release.
        [this] { rearmEndButton(); });
}

}  // namespace vocaFinalStudyPac
