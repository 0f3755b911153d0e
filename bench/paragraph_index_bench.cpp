// Indexing the paragraphs of a whole text, as when a long manuscript is opened into a view: ours
// scans the text once and files the paragraphs straight into the index's blocks; the peer is the
// edit-by-edit path, the same text inserted after two short paragraphs (a list of pieces, a list
// of entries, then a replacement that splits them into blocks). Estimated heights on both sides.
// The last benchmark prints both and their ratio (ours / peer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <memory>

#include "platform/text/testing/fixed_metrics_layout.h"

namespace wrenloft::platform {
namespace {

// Prose paragraphs of 50 to 250 units, each followed by a blank line, as a manuscript has (the
// 100 MB one of bench/apps holds 650,000 lines).
std::u16string manuscriptText(size_t units) {
  static const std::u16string sentence = u"The door swung open and she stepped into the rain. ";
  std::u16string text;
  text.reserve(units + 2048);
  uint32_t seed = 7;
  while (text.size() < units) {
    seed = seed * 1664525u + 1013904223u;
    const size_t sentences = 1 + (seed >> 8) % 5;
    for (size_t i = 0; i < sentences; ++i) text += sentence;
    text += u"\n\n";
  }
  return text;
}

struct Setup : FixedMetricsLayout {
  explicit Setup(std::u16string lead) : FixedMetricsLayout(std::move(lead), 700) {}
};

std::map<std::pair<int64_t, bool>, double>& bestMs() {
  static std::map<std::pair<int64_t, bool>, double> best;
  return best;
}

void BM_IndexWholeText(benchmark::State& state) {
  const auto units = static_cast<size_t>(state.range(0));
  const bool ours = state.range(1) != 0;
  const std::u16string text = manuscriptText(units);
  const std::u16string inserted = u"\n" + text;
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<Setup>(ours ? std::u16string() : std::u16string(u"A\nB\n"));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (ours) {
      setup->storage.replaceCharacters(Range16{0, 0}, text);
    } else {
      setup->storage.replaceCharacters(Range16{4, 0}, inserted);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(setup->layout->paragraphCount());
    auto& best = bestMs()[{static_cast<int64_t>(units), ours}];
    best = best == 0 ? ms : std::min(best, ms);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetLabel(ours ? "ours: one pass into blocks" : "peer: the edit path");
}
BENCHMARK(BM_IndexWholeText)
    ->ArgsProduct({{1'000'000, 10'000'000, 50'000'000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\n%-12s %12s %12s %7s   (best of 5: the text replaced, storage and index)\n", "units", "ours (ms)", "peer (ms)",
              "ratio");
  for (const int64_t units : {1'000'000, 10'000'000, 50'000'000}) {
    const double ours = bestMs()[{units, true}], peer = bestMs()[{units, false}];
    std::printf("%-12lld %12.2f %12.2f %7.2f\n", static_cast<long long>(units), ours, peer, peer > 0 ? ours / peer : 0);
  }
}
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
}  // namespace wrenloft::platform
