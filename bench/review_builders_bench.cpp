// The Proofread and Splits reports as the writer's window builds them, in generated novels.
//
// Proofread: a 12,000-unit dialogue-heavy target (selected) in novels of 50,000, 200,000 and
// 1,000,000 units with chapters of about 5,000 units, beside the punctuation pass alone on the
// same target in the same run. Goal: the whole report under 8 ms at every novel size. Flow is
// measured beside it: its report of the section holding the target, and its note pass over the
// target alone. The closing table prints the three per novel size against the goal.
//
// Splits: each action on one paragraph, repair on select-all, and clean and lineEdit on all but
// the first paragraph, at 200,000 and 1,000,000 units. Goal: linear in the target ("time/unit" at
// 1,000,000 within 3x of 200,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "dialogue_section.h"
#include "review/flow/flow_report.h"
#include "review/proofread/proofread_builder.h"
#include "review/shared/review_context.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/splits/splits_builder.h"
#include "timed_figures.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kTargetUnits = 12'000;
constexpr std::size_t kChapterUnits = 5'000;

constexpr std::u16string_view kNarration[] = {
    u"Mara walked along the harbor wall while the boats knocked against the pilings, and the light went grey "
    u"over the water. ",
    u"Tobin said nothing for a while. He counted the crates twice, then a third time, because the ledger never "
    u"matched what the dock master wrote down. ",
    u"The road climbed past the chapel and the old mill, where the wind came through the broken shutters and "
    u"the rain found every gap in the roof. ",
    u"Petra turned the letter over in her hands. She had read it so often that the folds were soft as cloth, "
    u"and still it told her nothing new. ",
};

// A novel of `units` units: chapters of about 5,000 units of narration, with the dialogue target
// as its own run of paragraphs in the middle. The target's range comes back in `target`.
std::u16string novel(std::size_t units, platform::Range16& target) {
  const std::u16string dialogue = bench::dialogueSection(kTargetUnits);
  std::u16string text;
  text.reserve(units + kChapterUnits);
  std::size_t chapter = 0;
  std::size_t paragraph = 0;
  bool placed = false;
  while (text.size() < units) {
    text += u"# Chapter " + std::u16string(1, static_cast<char16_t>(u'A' + chapter % 26)) + u"\n\n";
    const std::size_t chapterEnd = text.size() + kChapterUnits;
    while (text.size() < chapterEnd) {
      std::u16string p;
      for (int s = 0; s < 3; ++s) p += kNarration[(paragraph + s) % 4];
      text += p + u"\n\n";
      ++paragraph;
    }
    ++chapter;
    if (!placed && text.size() + dialogue.size() >= units / 2) {
      target = {static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(dialogue.size())};
      text += dialogue;
      placed = true;
    }
  }
  return text;
}

struct Novel {
  std::u16string text;
  platform::Range16 target;
  ProtectedMarkdownCache cache;

  explicit Novel(std::size_t units) { text = novel(units, target); }

  ReviewContext context() {
    ReviewContext c;
    c.mode = WritingReviewMode::naturalistic;
    c.editorTextLength = static_cast<std::int64_t>(text.size());
    c.protectedMarkdownCache = &cache;
    return c;
  }
};

Novel& novelOf(std::size_t units) {
  static Novel fifty(50'000);
  static Novel twoHundred(200'000);
  static Novel million(1'000'000);
  return units == 50'000 ? fifty : units == 200'000 ? twoHundred : million;
}

constexpr double kProofreadGoalMs = 8.0;

using bench::figures;
using bench::timed;

void BM_ProofreadReport(benchmark::State& state) {
  Novel& n = novelOf(static_cast<std::size_t>(state.range(0)));
  const ReviewContext context = n.context();
  timed(state, "proofread", [&] {
    benchmark::DoNotOptimize(buildClunkerReport(context, n.text, n.target.location, n.target.length,
                                                kMinimumNameConsistencyWords));
  });
  state.counters["target_units"] = static_cast<double>(n.target.length);
}
BENCHMARK(BM_ProofreadReport)->Arg(50'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Flow's report with the cursor in the middle of the target: the draft section holding it.
void BM_FlowReport(benchmark::State& state) {
  Novel& n = novelOf(static_cast<std::size_t>(state.range(0)));
  const ReviewContext context = n.context();
  const std::int64_t cursor = n.target.location + n.target.length / 2;
  timed(state, "flow report", [&] { benchmark::DoNotOptimize(buildSentenceStructureReport(context, n.text, cursor)); });
}
BENCHMARK(BM_FlowReport)->Arg(50'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Flow's note pass over the target alone, as the Flow tool runs it on a selection.
void BM_FlowNotesOnTarget(benchmark::State& state) {
  Novel& n = novelOf(static_cast<std::size_t>(state.range(0)));
  const ReviewContext context = n.context();
  timed(state, "flow notes", [&] { benchmark::DoNotOptimize(sentenceStructureNotes(context, n.text, n.target)); });
}
BENCHMARK(BM_FlowNotesOnTarget)->Arg(50'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_PunctuationPassAlone(benchmark::State& state) {
  Novel& n = novelOf(static_cast<std::size_t>(state.range(0)));
  const std::u16string_view target =
      std::u16string_view(n.text).substr(static_cast<std::size_t>(n.target.location), static_cast<std::size_t>(n.target.length));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProofreadEngine::punctuationSuggestions(target, n.target.location, WritingReviewMode::naturalistic));
  }
}
BENCHMARK(BM_PunctuationPassAlone)->Arg(50'000)->Unit(benchmark::kMillisecond);

enum class SplitsTarget { paragraph, selectAll, allButFirstParagraph };

void BM_Splits(benchmark::State& state, LineEditAction action, SplitsTarget which) {
  Novel& n = novelOf(static_cast<std::size_t>(state.range(0)));
  const ReviewContext context = n.context();
  const auto length = static_cast<std::int64_t>(n.text.size());
  platform::Range16 selection;
  switch (which) {
    case SplitsTarget::paragraph: selection = {static_cast<std::int64_t>(n.text.find(u"Tobin said nothing")), 0}; break;
    case SplitsTarget::selectAll: selection = {0, length}; break;
    case SplitsTarget::allButFirstParagraph: {
      const auto start = static_cast<std::int64_t>(n.text.find(u"\n\n", n.text.find(u"Mara walked")) + 2);
      selection = {start, length - start};
      break;
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(buildLineEditReport(context, n.text, selection, action, which == SplitsTarget::paragraph, 0));
  }
  const double units = static_cast<double>(which == SplitsTarget::paragraph ? 0 : selection.length);
  if (units > 0) {
    state.counters["time/unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}
BENCHMARK_CAPTURE(BM_Splits, repair_paragraph, LineEditAction::repair, SplitsTarget::paragraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, clean_paragraph, LineEditAction::clean, SplitsTarget::paragraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, untangle_paragraph, LineEditAction::untangle, SplitsTarget::paragraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, lineEdit_paragraph, LineEditAction::lineEdit, SplitsTarget::paragraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, repair_select_all, LineEditAction::repair, SplitsTarget::selectAll)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, clean_all_but_first_paragraph, LineEditAction::clean, SplitsTarget::allButFirstParagraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Splits, lineEdit_all_but_first_paragraph, LineEditAction::lineEdit,
                  SplitsTarget::allButFirstParagraph)
    ->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The closing table: per novel size, the Proofread report against its goal, with Flow beside it.
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& all = figures();
  const auto figure = [&](const char* name, std::int64_t units) {
    const auto found = all.find({name, units});
    return found == all.end() ? 0.0 : found->second;
  };
  std::printf("\n%-10s %15s %9s %9s %17s %16s\n", "novel", "proofread (ms)", "goal", "ratio", "flow report (ms)",
              "flow notes (ms)");
  for (const std::int64_t units : {50'000, 200'000, 1'000'000}) {
    const double proofread = figure("proofread", units);
    std::printf("%-10lld %15.2f %9.1f %9.2f %17.2f %16.2f\n", static_cast<long long>(units), proofread,
                kProofreadGoalMs, proofread / kProofreadGoalMs, figure("flow report", units), figure("flow notes", units));
  }
  std::fflush(stdout);
}
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
