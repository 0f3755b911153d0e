// Figures for what the review tools add to a keystroke: the scheduling that follows an edit with
// all four tools shown, beside the do-nothing coordination in the same run, at 10,000 and
// 1,000,000 units; and the Proofread signature of a 12,000-unit target in a 1,000,000-unit text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "generated_prose.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "review/review_coordinator.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

std::u16string proseBody(std::size_t units) { return bench::repeatedPassage(bench::kPlainSentence, units); }

// Paragraphs of eight sentences (about 470 units) separated by blank lines, as a long draft has.
std::u16string proseParagraphs(std::size_t units) {
  std::u16string paragraph;
  for (int i = 0; i < 8; ++i) paragraph += bench::kPlainSentence;
  paragraph += u"\n\n";
  return bench::repeatedPassage(paragraph, units);
}

// A store holding `units` of prose with every review tool shown, on a manual queue, so only
// the scheduling runs: nothing falls due while the figures are taken.
struct ReviewBenchStore {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  std::shared_ptr<StoreReviewCoordination> review;
  std::shared_ptr<WrenloftStore> store;

  ReviewBenchStore(std::size_t units, std::shared_ptr<StoreReviewCoordination> coordination)
      : review(std::move(coordination)) {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    environment.review = review;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->handleEditorTextChange(proseBody(units));
    store->editorSelection.set({static_cast<std::int64_t>(units / 2), 0});
    store->isShowingRepeatedLanguage.set(true);
    store->isShowingSentenceStructure.set(true);
    store->isShowingClunkerFixer.set(true);
    store->isShowingLineEditor.set(true);
  }
};

// The review scheduling of one keystroke: what the store's edit hub calls after every edit.
void scheduleAfterKeystroke(benchmark::State& state, std::size_t units, bool coordinated) {
  ReviewBenchStore bench(units, coordinated ? makeStoreReviewCoordination()
                                            : std::make_shared<StoreReviewCoordination>());
  std::int64_t iteration = 0;
  for (auto _ : state) {
    bench.review->scheduleWritingToolsRefresh(*bench.store, 0, true);
    // Replaced items stay in the manual queue as cancelled entries; a turn drops them.
    if (++iteration % 256 == 0) {
      state.PauseTiming();
      bench.queue.runOneTurn();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_KeystrokeReviewScheduling_DoNothing_10K(benchmark::State& s) { scheduleAfterKeystroke(s, 10'000, false); }
void BM_KeystrokeReviewScheduling_Coordinated_10K(benchmark::State& s) { scheduleAfterKeystroke(s, 10'000, true); }
void BM_KeystrokeReviewScheduling_DoNothing_1M(benchmark::State& s) { scheduleAfterKeystroke(s, 1'000'000, false); }
void BM_KeystrokeReviewScheduling_Coordinated_1M(benchmark::State& s) { scheduleAfterKeystroke(s, 1'000'000, true); }
BENCHMARK(BM_KeystrokeReviewScheduling_DoNothing_10K);
BENCHMARK(BM_KeystrokeReviewScheduling_Coordinated_10K);
BENCHMARK(BM_KeystrokeReviewScheduling_DoNothing_1M);
BENCHMARK(BM_KeystrokeReviewScheduling_Coordinated_1M);

// The signature of a selection of 12,000 units (the most that is hashed) in the middle of a
// 1,000,000-unit text, and of the cursor's own target there (its paragraph or sentence).
void BM_ProofreadSignature_12KTargetIn1M(benchmark::State& state) {
  const std::u16string text = proseParagraphs(1'000'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(clunkerReportSignature(text, {500'000, 12'000}, WritingReviewMode::voicePreservation));
  }
}
BENCHMARK(BM_ProofreadSignature_12KTargetIn1M);

void BM_ProofreadSignature_CursorIn1M(benchmark::State& state) {
  const std::u16string text = proseParagraphs(1'000'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(clunkerReportSignature(text, {500'000, 0}, WritingReviewMode::voicePreservation));
  }
}
BENCHMARK(BM_ProofreadSignature_CursorIn1M);

// The same at the end of a 1,000,000-unit text that is one paragraph: the sentence around the
// cursor is looked for from the paragraph's start.
void BM_ProofreadSignature_CursorAtTheEndOfOneParagraphOf1M(benchmark::State& state) {
  std::u16string text;
  while (text.size() < 1'000'000) text += u"The \"quiet\" harbour slept. Gulls rose! Did the lantern swing? ";
  text.resize(1'000'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        clunkerReportSignature(text, {999'990, 0}, WritingReviewMode::voicePreservation));
  }
}
BENCHMARK(BM_ProofreadSignature_CursorAtTheEndOfOneParagraphOf1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenloft
