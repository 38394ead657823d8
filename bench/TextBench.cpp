// Laying out text: a refusal message of one word of 100,000 characters in a box's message
// field (word wrap breaks it by characters), and a page of ordinary Korean sentences.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/DisplayObject.h"
#include "platform/TextField.h"

namespace {

void layOut(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto tf = platform::make<platform::TextField>();
        tf->setWidth(800);
        tf->setWordWrap(true);
        tf->setText(text);
        benchmark::DoNotOptimize(tf->numLines());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LayoutOneWordOf100000Characters(benchmark::State& state) {
    std::string word;
    for (int i = 0; i < 100000; ++i) word += (i % 5 == 0) ? "가" : "a";
    layOut(state, word);
}
BENCHMARK(BM_LayoutOneWordOf100000Characters)->Unit(benchmark::kMillisecond);

void BM_LayoutSentences(benchmark::State& state) {
    std::string text;
    while (text.size() < 4000) text += "통신 오류입니다. 다시 시도해 주세요. The child reads this again. ";
    layOut(state, text);
}
BENCHMARK(BM_LayoutSentences)->Unit(benchmark::kMicrosecond);

}  // namespace
