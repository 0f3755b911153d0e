// Every Splits action, with the review passes this build has, on ordinary prose and on long runs
// of clauses and commas: 12,000 units (the largest target the review tools hand over) and the
// largest text the split actions still work on (at most 9,000 units and 1,500 words). Each call
// runs on the main thread while the writer waits; the goal is the four actions on one section
// together under 8 ms, which the summary at the end prints per section. At 12,000 units every
// action but repair refuses the text as too large before any work (the "refused" counter): those
// rows measure the refusal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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

// Milliseconds per call of each action on each target, from the latest run of its benchmark.
std::map<std::pair<std::size_t, LineEditAction>, double>& figures() {
  static std::map<std::pair<std::size_t, LineEditAction>, double> all;
  return all;
}

void BM_SplitsAction(benchmark::State& state, LineEditAction action, std::size_t targetIndex) {
  const Target& target = targets()[targetIndex];
  const LineEditProducers producers = makeLineEditProducers();
  const platform::Range16 range{0, static_cast<std::int64_t>(target.text.size())};
  std::size_t drafts = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto result = LineEditEngine::drafts(target.text, range, ClunkerReportSource::selection,
                                               LineEditScope::selection, action, WritingReviewMode::strict,
                                               signals(), producers);
    drafts = result.size();
    benchmark::DoNotOptimize(result);
  }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  figures()[{targetIndex, action}] = elapsed.count() / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["drafts"] = static_cast<double>(drafts);
  state.counters["units"] = static_cast<double>(target.text.size());
  state.counters["refused"] =
      action != LineEditAction::repair && LineEditEngine::isTooLargeForSplits(target.text) ? 1 : 0;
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

// The four actions per section and their sum against the goal (wall clock of the runs above).
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  constexpr double kGoalMs = 8.0;
  std::printf("\nSplits, ms per call (goal: the four actions on a section together under %.0f ms)\n", kGoalMs);
  std::printf("  %-32s %8s %8s %8s %8s %8s  %s\n", "section", "repair", "clean", "untangle", "lineEdit", "sum",
              "sum/goal");
  for (std::size_t i = 0; i < std::size(kTargetNames); ++i) {
    double sum = 0;
    std::printf("  %-32s", kTargetNames[i]);
    for (const LineEditAction action : kAllLineEditActions) {
      const auto found = figures().find({i, action});
      const double ms = found == figures().end() ? 0 : found->second;
      sum += ms;
      std::printf(" %8.3f", ms);
    }
    const bool refused = LineEditEngine::isTooLargeForSplits(targets()[i].text);
    std::printf(" %8.3f  %.2f%s\n", sum, sum / kGoalMs, refused ? "  (too large: only repair works)" : "");
  }
}

const int kRegistered = (registerAll(), benchmark::RegisterBenchmark("Splits/summary", BM_Summary)->Iterations(1), 0);

}  // namespace
