/*
 * Turns the misses of a finished test pass into the word lists of later passes and returns the
 * page to ask for next. The lists carry all the state between passes, so each function has to run
 * once, after its own test: afterTest1 empties testWord_ar, and the other two append to it.
 */
#include "ReviewFlow.h"

#include <algorithm>
#include <functional>

#include "VocaFinalStudy.h"

namespace vocaFinalStudyPac::flow {

namespace {
// The word at a place of a pass's input; places outside it are ignored.
void appendAt(std::vector<std::int32_t>& to, const std::vector<std::int32_t>& input, std::int32_t place) {
    if (place >= 0 && static_cast<std::size_t>(place) < input.size())
        to.push_back(input[static_cast<std::size_t>(place)]);
}
}  // namespace

std::int32_t afterTest1(vocaStudyPac::RunState& run, const std::vector<std::int32_t>& missed) {
    std::vector<std::int32_t> next;
    for (auto p : missed) appendAt(next, run.testWord_ar, p);
    run.test2Word_ar = std::move(next);
    run.testWord_ar.clear();
    return run.test2Word_ar.empty() ? VocaFinalStudy::END_DATA : VocaFinalStudy::TEST2_PAGE;
}

std::int32_t afterTest2(vocaStudyPac::RunState& run, std::vector<std::int32_t>& test3Word,
                        const std::vector<std::int32_t>& missed) {
    std::vector<std::int32_t> places = missed;
    // Missed places 1, 3, 1 become 3, 1. For the words a, b, c, d, Test3 then gets a, c and
    // testWord_ar gains d, b.
    std::sort(places.begin(), places.end(), std::greater<>());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    test3Word.clear();
    for (std::size_t i = 0; i < run.test2Word_ar.size(); ++i) {
        if (std::find(places.begin(), places.end(), static_cast<std::int32_t>(i)) == places.end())
            test3Word.push_back(run.test2Word_ar[i]);
    }
    for (auto p : places) appendAt(run.testWord_ar, run.test2Word_ar, p);
    return test3Word.empty() ? VocaFinalStudy::TEST1_PAGE : VocaFinalStudy::TEST3_PAGE;
}

std::int32_t afterTest3(vocaStudyPac::RunState& run, const std::vector<std::int32_t>& test3Word,
                        const std::vector<std::int32_t>& missed) {
    for (auto p : missed) appendAt(run.testWord_ar, test3Word, p);
    // testWord_ar may still hold Test2's misses, so a Test3 pass without a miss can also lead back
    // to Test1.
    return run.testWord_ar.empty() ? VocaFinalStudy::END_DATA : VocaFinalStudy::TEST1_PAGE;
}

}  // namespace vocaFinalStudyPac::flow
