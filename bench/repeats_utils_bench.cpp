// The Repeats occurrence routines at their worst over 1,000,000 UTF-16 units: the heading above
// the end of a text without headings (the review pane asks on every keystroke; goal under 1 ms),
// the context of an occurrence in a text without sentence terminators, and the paragraphs around
// a range in a text that is one paragraph (goals under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "generated_prose.h"
#include "review/repeats/repeat_occurrences.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kUnits = 1'000'000;

void BM_NearestHeadingAboveWithoutHeadings(benchmark::State& state) {
  const std::u16string text =
      bench::repeatedPassage(u"The lantern swung over the quiet harbour wall, and the gulls slept.\n", kUnits);
  for (auto _ : state) benchmark::DoNotOptimize(nearestHeadingAbove(text, static_cast<std::int64_t>(kUnits)));
}
BENCHMARK(BM_NearestHeadingAboveWithoutHeadings)->Unit(benchmark::kMillisecond);

void BM_OccurrenceContextWithoutTerminators(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(u"the lantern swung over the quiet harbour wall, ", kUnits);
  const auto middle = static_cast<std::int64_t>(text.find(u"lantern", kUnits / 2));
  for (auto _ : state) benchmark::DoNotOptimize(occurrenceSentenceContext(u"lantern", {middle, 7}, text));
}
BENCHMARK(BM_OccurrenceContextWithoutTerminators)->Unit(benchmark::kMillisecond);

void BM_SurroundingParagraphsInOneParagraph(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(bench::kPlainSentence, kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(surroundingParagraphRange(static_cast<std::int64_t>(kUnits / 2), 7, text));
  }
}
BENCHMARK(BM_SurroundingParagraphsInOneParagraph)->Unit(benchmark::kMillisecond);

}  // namespace
