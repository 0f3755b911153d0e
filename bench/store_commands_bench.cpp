// Figures for find and the statistics count over long texts, each beside the platform's own pass
// over the same text that it cannot do without: the word segmentation for find, the character
// segmentation for the count. "ratio" is this program's time over the peer's, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "generated_prose.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/words.h"
#include "store/search_matches.h"
#include "store/writing_statistics.h"

namespace wrenloft {
namespace {

// Prose with a link, an apostrophe, an em dash and accents, as a draft has them.
constexpr std::u16string_view kPassage =
    u"The caf\u00E9 door swung open and she stepped into the rain. See [the notes](chapter-two.md) "
    u"before noon \u2014 don't wait for him. ";

const std::u16string& prose(std::size_t units) {
  static std::u16string shortText = bench::repeatedPassage(kPassage, 200'000);
  static std::u16string longText = bench::repeatedPassage(kPassage, 1'000'000);
  return units == 200'000 ? shortText : longText;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Mean seconds of `peer` over a few runs.
template <class Peer>
double peerSeconds(Peer&& peer) {
  constexpr int kRuns = 5;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRuns; ++i) peer();
  return seconds(Clock::now() - start) / kRuns;
}

void findMatches(benchmark::State& state, std::u16string_view query) {
  const std::u16string& text = prose(static_cast<std::size_t>(state.range(0)));
  Clock::duration total{};
  std::size_t matches = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const auto found = computeSearchMatches(query, text);
    total += Clock::now() - start;
    matches = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  const double peer = peerSeconds([&] { benchmark::DoNotOptimize(platform::wordRanges(text).size()); });
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["ratio_to_wordRanges"] = seconds(total) / static_cast<double>(state.iterations()) / peer;
}

void BM_FindWordQuery(benchmark::State& state) { findMatches(state, u"stepped into"); }
BENCHMARK(BM_FindWordQuery)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_FindPunctuatedQuery(benchmark::State& state) { findMatches(state, u"don't wait"); }
BENCHMARK(BM_FindPunctuatedQuery)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_FindLiteralQuery(benchmark::State& state) { findMatches(state, u"\u2014"); }
BENCHMARK(BM_FindLiteralQuery)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_CountStatistics(benchmark::State& state) {
  const std::u16string& text = prose(1'000'000);
  Clock::duration total{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(countWritingStatistics(text));
    total += Clock::now() - start;
  }
  const double peer = peerSeconds([&] { benchmark::DoNotOptimize(platform::graphemeCount(text)); });
  state.counters["ratio_to_graphemeCount"] = seconds(total) / static_cast<double>(state.iterations()) / peer;
}
BENCHMARK(BM_CountStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenloft
