// Proofread's punctuation pass over a generated 12,000-unit dialogue-heavy section (the largest
// target Proofread reviews), in each review mode; the pattern table's rows run naively and
// through their prefilters over the same section; and the one-time build of every row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dialogue_section.h"
#include "platform/unicode/regex.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/rules/patterns/proofread_pattern_table.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kSectionUnits = 12000;

const std::u16string& section() {
  static const std::u16string text = bench::dialogueSection(kSectionUnits);
  return text;
}

// The real first use in this process, timed once before any benchmark reads the table.
double firstUseMilliseconds() {
  static const double ms = [] {
    const auto start = std::chrono::steady_clock::now();
    for (const auto* row : ProofreadPatterns::allPatternRows()) (void)row->regex();
    for (const auto* row : ProofreadPatterns::allWordSetRows()) (void)row->words();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }();
  return ms;
}

void BM_PunctuationPass(benchmark::State& state) {
  (void)firstUseMilliseconds();
  const auto mode = kAllWritingReviewModes[static_cast<std::size_t>(state.range(0))];
  std::size_t cards = 0;
  for (auto _ : state) {
    const auto result = ProofreadEngine::punctuationSuggestions(section(), 0, mode);
    cards = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.SetLabel(std::string(toRaw(mode)));
  state.counters["units"] = static_cast<double>(section().size());
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_PunctuationPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Every row of the table over the whole section, as the rules would run them without prefilters.
void BM_TableRowsNaive(benchmark::State& state) {
  (void)firstUseMilliseconds();
  for (auto _ : state) {
    std::size_t matches = 0;
    for (const auto* row : ProofreadPatterns::allPatternRows()) {
      matches += row->regex().matches(section()).size();
    }
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(BM_TableRowsNaive)->Unit(benchmark::kMillisecond);

// The same rows through their prefilters (one folded copy of the section shared by all).
void BM_TableRowsPrefiltered(benchmark::State& state) {
  (void)firstUseMilliseconds();
  for (auto _ : state) {
    const PrefilterText scan(section());
    std::size_t matches = 0;
    for (const auto* row : ProofreadPatterns::allPatternRows()) matches += row->matches(scan).size();
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(BM_TableRowsPrefiltered)->Unit(benchmark::kMillisecond);

// The slowest rows on their own through their prefilters, in milliseconds: where the time of
// the table goes.
void BM_SlowestRows(benchmark::State& state) {
  (void)firstUseMilliseconds();
  const auto rows = ProofreadPatterns::allPatternRows();
  const PrefilterText scan(section());
  std::vector<std::pair<double, std::string_view>> costs;
  for (const auto* row : rows) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(row->matches(scan).size());
    costs.emplace_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 5,
        row->name());
  }
  std::sort(costs.rbegin(), costs.rend());
  for (auto _ : state) benchmark::DoNotOptimize(costs.data());
  for (std::size_t i = 0; i < 12 && i < costs.size(); ++i) {
    state.counters[std::string(costs[i].second)] = costs[i].first;
  }
}
BENCHMARK(BM_SlowestRows)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the first use of the table costs: compiling all 94 patterns (as each row's first read
// does) and building the 5 word sets; the counter is the real first use of this process.
void BM_FirstUseBuildsEveryRow(benchmark::State& state) {
  const double firstUse = firstUseMilliseconds();
  for (auto _ : state) {
    for (const auto* row : ProofreadPatterns::allPatternRows()) {
      benchmark::DoNotOptimize(platform::Regex::tryCompile(row->pattern()));
    }
  }
  state.counters["processFirstUseMs"] = firstUse;
}
BENCHMARK(BM_FirstUseBuildsEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
