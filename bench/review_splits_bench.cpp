// Every Splits action, with the review passes this build has, on ordinary prose and on long runs
// of clauses and commas: 12,000 units (the largest target the review tools hand over) and the
// largest text the split actions still work on (at most 9,000 units and 1,500 words). Each call
// runs on the main thread while the writer waits, so every figure should stay far below 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generated_prose.h"
#include "review/rules/splits/line_edit_engine.h"
#include "review/rules/splits/line_edit_profile.h"

namespace {

using namespace wrenloft;

std::u16string repeated(std::u16string_view unit, std::size_t units, std::u16string_view ending) {
  return bench::repeatedPassage(unit, units - ending.size()) + std::u16string(ending);
}

constexpr std::u16string_view kProseParagraph =
    u"The rain had not stopped since noon, and Mara kept the lamp low while she read the letter again. Tobin "
    u"said the harbor office would open at eight, but nobody believed him after last week. She folded the page, "
    u"set it on the table beside the cold tea, and listened to the gutters overflow because the drains were "
    u"clogged again. When the kettle clicked off, she poured a cup and waited for the phone to ring.";

// Clause after clause joined by commas and the connectors the split tables look for, with no
// sentence end until the last unit.
constexpr std::u16string_view kClauseRun =
    u"because the rain fell on the roof, while the wind blew hard past the door, because the latch gave way, "
    u"and then she ran back down the hall, so they waited by the stairs, and he held the lamp, which made the "
    u"room warm, ";
constexpr std::u16string_view kCommaRun = u"she ran, he walked, they waited, and nobody spoke, ";

// The longest run of `unit` (ended by `ending`) that the split actions do not refuse as too large.
std::u16string largestReviewable(std::u16string_view unit, std::u16string_view ending) {
  std::size_t low = 1;
  std::size_t high = 9000;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (LineEditEngine::isTooLargeForSplits(repeated(unit, middle, ending))) {
      high = middle - 1;
    } else {
      low = middle;
    }
  }
  return repeated(unit, low, ending);
}

struct Target {
  const char* name;
  std::u16string text;
};

const std::vector<Target>& targets() {
  static const std::vector<Target> all{
      {"prose paragraph", std::u16string(kProseParagraph)},
      {"prose, largest reviewable", largestReviewable(std::u16string(kProseParagraph) + u" ", u"")},
      {"clause run, largest reviewable", largestReviewable(kClauseRun, u".")},
      {"comma run, largest reviewable", largestReviewable(kCommaRun, u".")},
      {"clause run 12,000 units", repeated(kClauseRun, 12000, u".")},
      {"comma run 12,000 units", repeated(kCommaRun, 12000, u".")},
  };
  return all;
}

const std::vector<ClaritySignal>& signals() {
  static const std::vector<ClaritySignal> all = [] {
    ClaritySignal signal;
    signal.kind = ClaritySignalKind::actionChain;
    return std::vector<ClaritySignal>{signal};
  }();
  return all;
}

void BM_SplitsAction(benchmark::State& state, LineEditAction action, std::size_t targetIndex) {
  const Target& target = targets()[targetIndex];
  const LineEditProducers producers = makeLineEditProducers();
  const platform::Range16 range{0, static_cast<std::int64_t>(target.text.size())};
  std::size_t drafts = 0;
  for (auto _ : state) {
    const auto result = LineEditEngine::drafts(target.text, range, ClunkerReportSource::selection,
                                               LineEditScope::selection, action, WritingReviewMode::strict,
                                               signals(), producers);
    drafts = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["drafts"] = static_cast<double>(drafts);
  state.counters["units"] = static_cast<double>(target.text.size());
}

// Names only: the texts are built on first use, once every pattern of the engine exists.
constexpr const char* kTargetNames[] = {"prose paragraph",
                                        "prose, largest reviewable",
                                        "clause run, largest reviewable",
                                        "comma run, largest reviewable",
                                        "clause run 12,000 units",
                                        "comma run 12,000 units"};

void registerAll() {
  for (const LineEditAction action : kAllLineEditActions) {
    for (std::size_t i = 0; i < std::size(kTargetNames); ++i) {
      const std::string name = "Splits/" + std::string(toRaw(action)) + "/" + kTargetNames[i];
      benchmark::RegisterBenchmark(name.c_str(), BM_SplitsAction, action, i)->Unit(benchmark::kMillisecond);
    }
  }
}

const int kRegistered = (registerAll(), 0);

}  // namespace
