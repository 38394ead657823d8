#pragma once
// How the review's three tests hand their words on when a pass ends, and where the run goes
// next: Test1's misses go to Test2, Test2's right words to Test3 and its misses back to Test1,
// Test3's misses back to Test1; the loop ends with a Test1 pass without a miss, or a Test3
// pass that leaves nothing for Test1. A miss is given by its place in the pass's input, in the
// order the words were missed. The result is the page the pass's button asks for:
// VocaFinalStudy::END_DATA stands for the result button (the end exchange, then the bonus or
// the result screen).
#include <cstdint>
#include <vector>

#include "vocaStudyPac/RunState.h"

namespace vocaFinalStudyPac::flow {

// Test1 over testWord_ar: test2Word_ar = the missed words in the order missed; testWord_ar
// emptied. Next: Test2 when a word was missed, else the result.
std::int32_t afterTest1(vocaStudyPac::RunState& run, const std::vector<std::int32_t>& missed);
// Test2 over test2Word_ar: test3Word = test2Word_ar without the missed words; testWord_ar +=
// the missed words, the one with the highest place first. Next: Test3, or Test1 when every
// word was missed.
std::int32_t afterTest2(vocaStudyPac::RunState& run, std::vector<std::int32_t>& test3Word,
                        const std::vector<std::int32_t>& missed);
// Test3 over test3Word: testWord_ar += the missed words in the order missed. Next: Test1 when
// a word waits there, else the result.
std::int32_t afterTest3(vocaStudyPac::RunState& run, const std::vector<std::int32_t>& test3Word,
                        const std::vector<std::int32_t>& missed);

}  // namespace vocaFinalStudyPac::flow
