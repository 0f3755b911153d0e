// Typing, opening, scrolling and restyling in our text view against a QPlainTextEdit with a
// QSyntaxHighlighter over the same generated prose, in the same run, offscreen.
// Figures are milliseconds, printed as counters (median and p99 of the key presses).
#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "text_editor_harness.h"

using namespace wrenloft::bench;

namespace {

// Figures of every run, kept for the comparison table printed after the last benchmark.
struct Figure {
  double keyMedian = 0, keyP99 = 0, open = 0, scrollMedian = 0, paragraph = 0, visible = 0;
};
std::map<std::pair<int64_t, bool>, Figure>& figures() {
  static std::map<std::pair<int64_t, bool>, Figure> all;
  return all;
}
Figure& figureFor(const benchmark::State& state) { return figures()[{state.range(0), state.range(1) == 1}]; }

// The editor the arguments name, holding generated prose of their size, caret at its middle.
std::unique_ptr<EditorUnderTest> openedAtMiddle(const benchmark::State& state) {
  return wrenloft::bench::openedAtMiddle(state.range(1) == 1, static_cast<size_t>(state.range(0)));
}

// Args: size in UTF-16 units, 1 = ours / 0 = QPlainTextEdit + QSyntaxHighlighter.
// Key press to text inserted, laid out and painted: one sample per key, 1,024 keys.
void BM_KeyPress(benchmark::State& state) {
  auto editor = openedAtMiddle(state);
  const QString typed = "the writer keeps typing words into the middle of a long chapter ";
  std::vector<double> samples;
  int unpainted = 0;
  for (auto _ : state) {
    for (int i = 0; i < 16 * typed.size(); ++i) {
      const KeySample key = timeKeyPress(*editor, typed[i % typed.size()]);
      samples.push_back(key.ms);
      if (!key.painted) ++unpainted;
    }
  }
  if (unpainted > 0) state.SkipWithError("a key press was not painted");
  Figure& f = figureFor(state);
  f.keyMedian = percentile(samples, 0.5);
  f.keyP99 = percentile(samples, 0.99);
  state.counters["median_ms"] = f.keyMedian;
  state.counters["p99_ms"] = f.keyP99;
}

// Opening the document to the first painted screen (median of seven opens).
void BM_Open(benchmark::State& state) {
  app();
  std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) {
      std::unique_ptr<EditorUnderTest> editor;
      auto t0 = Clock::now();
      const int paints = paintsDuring([&] {
        editor = makeEditor(state.range(1) == 1);
        editor->open(text);
      });
      samples.push_back(msSince(t0));
      if (paints == 0) state.SkipWithError("the opened document was not painted");
    }
  }
  Figure& f = figureFor(state);
  f.open = percentile(samples, 0.5);
  state.counters["open_ms"] = f.open;
}

// One page down or up at the middle of the document.
void BM_ScrollPageAtMiddle(benchmark::State& state) {
  auto editor = openedAtMiddle(state);
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      auto t0 = Clock::now();
      editor->scrollPage(i % 4 < 2 ? 1 : -1);
      samples.push_back(msSince(t0));
    }
  }
  Figure& f = figureFor(state);
  f.scrollMedian = percentile(samples, 0.5);
  state.counters["median_ms"] = f.scrollMedian;
  state.counters["p99_ms"] = percentile(samples, 0.99);
}

// `rounds` restyles a pass, each laid out and painted; the median lands in the figure's `slot`.
void measureRestyle(benchmark::State& state, int rounds, double Figure::*slot, void (EditorUnderTest::*restyle)(int)) {
  auto editor = openedAtMiddle(state);
  std::vector<double> samples;
  int paints = 0;
  for (auto _ : state) {
    for (int i = 0; i < rounds; ++i) {
      auto t0 = Clock::now();
      paints += paintsDuring([&] { ((*editor).*restyle)(i); });
      samples.push_back(msSince(t0));
    }
  }
  Figure& f = figureFor(state);
  f.*slot = percentile(samples, 0.5);
  state.counters["median_ms"] = f.*slot;
  state.counters["paints"] = paints;
}

// New attributes over the caret's paragraph, laid out and painted.
void BM_RestyleParagraph(benchmark::State& state) {
  measureRestyle(state, 20, &Figure::paragraph, &EditorUnderTest::restyleParagraph);
}

// New attributes over everything on screen, laid out and painted.
void BM_RestyleVisibleRange(benchmark::State& state) {
  measureRestyle(state, 10, &Figure::visible, &EditorUnderTest::restyleVisible);
}

// Ours against the peer at each size (ratio = ours / peer), and our key-press p99 against our
// own at 10,000 units.
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& all = figures();
  std::printf("\n%-9s %-22s %10s %10s %7s\n", "units", "figure (ms)", "ours", "peer", "ratio");
  const double baseP99 = all.count({10'000, true}) ? all[{10'000, true}].keyP99 : 0;
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    if (!all.count({size, true}) || !all.count({size, false})) continue;
    const Figure& o = all[{size, true}];
    const Figure& p = all[{size, false}];
    const std::pair<const char*, double Figure::*> rows[] = {{"key press median", &Figure::keyMedian},
                                                             {"key press p99", &Figure::keyP99},
                                                             {"open", &Figure::open},
                                                             {"page scroll median", &Figure::scrollMedian},
                                                             {"restyle paragraph", &Figure::paragraph},
                                                             {"restyle visible range", &Figure::visible}};
    for (const auto& [name, member] : rows) {
      const double ours = o.*member, peer = p.*member;
      std::printf("%-9lld %-22s %10.3f %10.3f %7.2f\n", static_cast<long long>(size), name, ours, peer,
                  peer > 0 ? ours / peer : 0.0);
    }
    if (baseP99 > 0) {
      std::printf("%-9lld %-22s %10.2f\n", static_cast<long long>(size), "p99 / p99 at 10,000", o.keyP99 / baseP99);
    }
  }
  std::fflush(stdout);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : {10'000, 200'000, 1'000'000})
    for (int64_t ours : {1, 0}) b->Args({size, ours});
  b->ArgNames({"units", "ours"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_KeyPress)->Apply(sizes);
BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_ScrollPageAtMiddle)->Apply(sizes);
BENCHMARK(BM_RestyleParagraph)->Apply(sizes);
BENCHMARK(BM_RestyleVisibleRange)->Apply(sizes);
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
