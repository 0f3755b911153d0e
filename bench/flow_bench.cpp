// Flow over dialogue-heavy prose: the report on a 20,000-unit window (a draft without headings)
// and on a 200,000-unit heading-bounded section, the note pass on a 12,000-unit Proofread target
// beside the Proofread punctuation pass on the same text, and a worst case: one 12,000-unit
// run-on sentence with a comma every 8 units. Rates are UTF-16 units per second, so the section
// and the target can be read against each other.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "generated_prose.h"
#include "review/flow/flow_report.h"
#include "review/shared/review_context.h"
#include "review/rules/pass/punctuation_pass.h"

namespace {

using namespace wrenloft;

// Dialogue, tags, questions, semicolons, openers and splices: every Flow rule finds work here.
constexpr std::u16string_view kPassage =
    u"\u201CCome here.\u201D she said. \u201CWhy did you leave\u201D he asked, and Mara laughed. "
    u"When the storm passed we went home; but she was tired. However the plan failed... "
    u"The rain stopped, the street looked clean. Mara opened the door. Mara saw the garden.\n"
    u"Then The lantern swung in the rain, and the harbor lights smiled back at them.\n\n";

ReviewContext contextFor(std::u16string_view text, ProtectedMarkdownCache& cache) {
  ReviewContext context;
  context.mode = WritingReviewMode::strict;
  context.editorTextLength = static_cast<std::int64_t>(text.size());
  context.protectedMarkdownCache = &cache;
  return context;
}

void BM_FlowReportWindow(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(kPassage, 20'000);
  ProtectedMarkdownCache cache;
  const ReviewContext context = contextFor(text, cache);
  for (auto _ : state) benchmark::DoNotOptimize(buildSentenceStructureReport(context, text, 10'000));
  state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(BM_FlowReportWindow)->Unit(benchmark::kMillisecond);

void BM_FlowReportHeadingSection(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(kPassage, 200'000, u"# Chapter One\n\n") + u"\n# Next\n\nEnd.";
  ProtectedMarkdownCache cache;
  const ReviewContext context = contextFor(text, cache);
  for (auto _ : state) benchmark::DoNotOptimize(buildSentenceStructureReport(context, text, 100'000));
  state.SetItemsProcessed(state.iterations() * 200'000);
}
BENCHMARK(BM_FlowReportHeadingSection)->Unit(benchmark::kMillisecond);

void BM_FlowNotesProofreadTarget(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(kPassage, 12'000);
  ProtectedMarkdownCache cache;
  const ReviewContext context = contextFor(text, cache);
  for (auto _ : state) benchmark::DoNotOptimize(sentenceStructureNotes(context, text, {0, 12'000}));
  state.SetItemsProcessed(state.iterations() * 12'000);
}
BENCHMARK(BM_FlowNotesProofreadTarget)->Unit(benchmark::kMillisecond);

// The reference: the Proofread punctuation pass on the same target.
void BM_PunctuationPassProofreadTarget(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(kPassage, 12'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProofreadEngine::punctuationSuggestions(text, 0, WritingReviewMode::strict));
  }
  state.SetItemsProcessed(state.iterations() * 12'000);
}
BENCHMARK(BM_PunctuationPassProofreadTarget)->Unit(benchmark::kMillisecond);

void BM_FlowNotesRunOnSentence(benchmark::State& state) {
  const std::u16string text = bench::repeatedPassage(u"she ran,", 12'000);
  ProtectedMarkdownCache cache;
  const ReviewContext context = contextFor(text, cache);
  for (auto _ : state) benchmark::DoNotOptimize(sentenceStructureNotes(context, text, {0, 12'000}));
  state.SetItemsProcessed(state.iterations() * 12'000);
}
BENCHMARK(BM_FlowNotesRunOnSentence)->Unit(benchmark::kMillisecond);

}  // namespace
