// The store side of the review tools over long drafts: the protected-Markdown test (whole-text
// with its cache below 200,000 units, windowed from there), the Repeats report on the nearby-text
// window and on a long heading section, the quoted-text finders over a million units, and
// chapter echo for one sentence in a short and a long chapter. The Proofread punctuation pass on
// a 12,000-unit section runs in the same program as the reference the builders are read against.
// Rates are UTF-16 units per second, so linear work shows one rate at every size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "generated_prose.h"
#include "review/repeats/chapter_echo.h"
#include "review/shared/quoted_text_guards.h"
#include "review/repeats/repeats_report.h"
#include "review/shared/review_context.h"
#include "review/rules/pass/punctuation_pass.h"

namespace {

using namespace wrenloft;

// Prose with the Markdown the protected test and the finders look for: code spans, a link, a
// quoted sign, a file name and a command, and some repeated words.
constexpr std::u16string_view kPassage =
    u"She smiled at the harbor and the harbor lights smiled back. The sign said \u201CCLOSED\u201D again. "
    u"He opened notes.md, ran `npm test` and read [the log](https://example.com/log) twice.\n"
    u"\u201CWe should go,\u201D Mara said, and she laughed, and the lantern swung in the rain.\n\n";

std::u16string prose(std::size_t units, std::u16string_view prefix = {}) {
  return bench::repeatedPassage(kPassage, units, prefix);
}

// A text of `units` units whose middle holds the range tested.
platform::Range16 middleRange(std::int64_t units) { return {units / 2, 5}; }

void BM_ProtectedTestCacheHit(benchmark::State& state) {
  const std::u16string text = prose(static_cast<std::size_t>(state.range(0)));
  ProtectedMarkdownCache cache;
  ReviewContext context;
  context.editorTextLength = static_cast<std::int64_t>(text.size());
  context.protectedMarkdownCache = &cache;
  benchmark::DoNotOptimize(rangeTouchesProtectedMarkdown(context, middleRange(state.range(0)), text));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rangeTouchesProtectedMarkdown(context, middleRange(state.range(0)), text));
  }
}
BENCHMARK(BM_ProtectedTestCacheHit)->Arg(20'000)->Arg(199'999)->Unit(benchmark::kMicrosecond);

void BM_ProtectedTestCacheMiss(benchmark::State& state) {
  const std::u16string text = prose(static_cast<std::size_t>(state.range(0)));
  ReviewContext context;
  context.editorTextLength = static_cast<std::int64_t>(text.size());
  for (auto _ : state) {
    ProtectedMarkdownCache cache;
    context.protectedMarkdownCache = &cache;
    benchmark::DoNotOptimize(rangeTouchesProtectedMarkdown(context, middleRange(state.range(0)), text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProtectedTestCacheMiss)->Arg(199'999)->Unit(benchmark::kMillisecond);

void BM_ProtectedTestWindowed(benchmark::State& state) {
  const std::u16string text = prose(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rangeTouchesProtectedMarkdown({}, middleRange(state.range(0)), text));
  }
}
BENCHMARK(BM_ProtectedTestWindowed)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Repeats without a heading before the cursor: the 20,000-unit window around it.
void BM_RepeatsNearbyWindow(benchmark::State& state) {
  const std::u16string text = prose(200'000);
  for (auto _ : state) benchmark::DoNotOptimize(buildRepeatedLanguageReport({}, text, 100'000));
  state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(BM_RepeatsNearbyWindow)->Unit(benchmark::kMillisecond);

// Repeats on a heading-bounded section of the given length, scanned whole.
void BM_RepeatsSection(benchmark::State& state) {
  const std::u16string text = prose(static_cast<std::size_t>(state.range(0)), u"# Harbor\n");
  for (auto _ : state) benchmark::DoNotOptimize(buildRepeatedLanguageReport({}, text, 10));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RepeatsSection)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The four finders over a million units, each run on a text other than the last one (the finders
// keep their answer for the last text).
void BM_QuotedTextFinders(benchmark::State& state) {
  const std::u16string first = prose(1'000'000);
  std::u16string second = first;
  second.back() = u'!';
  bool useFirst = true;
  for (auto _ : state) {
    const std::u16string& text = useFirst ? first : second;
    useFirst = !useFirst;
    benchmark::DoNotOptimize(quotedSignTextRanges(text));
    benchmark::DoNotOptimize(quotedTitleRanges(text));
    benchmark::DoNotOptimize(signCapitalsRanges(text));
    benchmark::DoNotOptimize(codeLikeRanges(text));
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_QuotedTextFinders)->Unit(benchmark::kMillisecond);

// The same four asked again about the same text state, as the rules do once per card.
void BM_QuotedTextFindersAskedAgain(benchmark::State& state) {
  const std::u16string text = prose(1'000'000);
  benchmark::DoNotOptimize(quotedSignTextRanges(text));
  benchmark::DoNotOptimize(quotedTitleRanges(text));
  benchmark::DoNotOptimize(signCapitalsRanges(text));
  benchmark::DoNotOptimize(codeLikeRanges(text));
  for (auto _ : state) {
    benchmark::DoNotOptimize(quotedSignTextRanges(text));
    benchmark::DoNotOptimize(quotedTitleRanges(text));
    benchmark::DoNotOptimize(signCapitalsRanges(text));
    benchmark::DoNotOptimize(codeLikeRanges(text));
  }
}
BENCHMARK(BM_QuotedTextFindersAskedAgain)->Unit(benchmark::kMillisecond);

// Chapter echo for the sentence in the middle of a chapter of the given length.
void BM_ChapterEcho(benchmark::State& state) {
  const std::u16string text = prose(static_cast<std::size_t>(state.range(0)), u"# Harbor\n");
  const auto middle = static_cast<std::int64_t>(text.find(u"She smiled", text.size() / 2));
  const platform::Range16 sentence{middle, static_cast<std::int64_t>(text.find(u'.', middle)) + 1 - middle};
  for (auto _ : state) benchmark::DoNotOptimize(chapterEchoNotes({}, text, sentence));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChapterEcho)->Arg(5'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The reference: the punctuation pass over a 12,000-unit section of the same prose.
void BM_PunctuationPassReference(benchmark::State& state) {
  const std::u16string text = prose(12'000);
  for (auto _ : state) benchmark::DoNotOptimize(ProofreadEngine::punctuationSuggestions(text, 0, WritingReviewMode::strict));
}
BENCHMARK(BM_PunctuationPassReference)->Unit(benchmark::kMillisecond);

}  // namespace
