// Scrolling and resizing the writer's editor with its scroll-time work attached: 2,000 page
// steps (the clip view scrolled, then painted) at 10,000, 200,000 and 1,000,000 units beside
// the same steps in a QPlainTextEdit + QSyntaxHighlighter; per step the median and p99, the
// bounds handler's own time and the paragraphs laid out. Then a resize restore (the window
// 900 -> 600 points wide, the caret's line brought back) at each size. Offscreen; figures are
// milliseconds. RESIZE_BENCH_STEPS sets a shorter run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench_store_editor.h"
#include "editor/scroll/clip_view_events.h"
#include "editor/scroll/editor_scroll.h"
#include "platform/text/layout_manager.h"

namespace wrenloft {
namespace {

using bench::Clock;
using platform::ClipView;

struct Figure {
  double stepMedian = 0, stepP99 = 0, handlerMedian = 0, handlerP99 = 0, paragraphsPerStep = 0;
  double peerMedian = 0, peerP99 = 0, restore = 0;
};
std::map<int64_t, Figure>& figures() {
  static std::map<int64_t, Figure> all;
  return all;
}

int steps() {
  const char* text = std::getenv("RESIZE_BENCH_STEPS");
  return text ? std::max(4, std::atoi(text)) : 2'000;
}

// Two pages down, two up, as the peer's page steps go.
int direction(int step) { return step % 4 < 2 ? 1 : -1; }

// Our editor over a store with the scroll library, scrolled to the middle of its text.
struct OurEditor {
  explicit OurEditor(size_t units) : editor(bench::generateProse(units)) {
    editor.open(nullptr, false, std::make_shared<EditorScroll>());
    editor.queue.runUntilIdle();  // the stored position (the top) restored first
    ClipView& clip = clipView();
    clip.scrollToPoint({0, editor.view().layoutManager().paragraphTop(editor.host->textView()->length() / 2)});
    bench::settle();
    editor.queue.runUntilIdle();
  }
  ClipView& clipView() { return *editor.host->textView()->clipView(); }
  WrenloftTextEditor::Coordinator& coordinator() { return *editor.host->coordinator(); }
  bench::BenchStoreEditor editor;
};

void BM_ScrollStep(benchmark::State& state) {
  bench::app();
  const auto units = static_cast<size_t>(state.range(0));
  Figure& f = figures()[state.range(0)];
  std::vector<double> samples, handler, peer;
  for (auto _ : state) {
    OurEditor ours(units);
    ClipView& clip = ours.clipView();
    // The handler's own time, between observers placed around the coordinator's.
    Clock::time_point handlerStart;
    stopObservingClipViewBounds(ours.coordinator());
    const int before = clip.addBoundsObserver([&](const ClipView&) { handlerStart = Clock::now(); });
    observeClipViewBounds(ours.coordinator(), *ours.editor.host->textView());
    const int after =
        clip.addBoundsObserver([&](const ClipView&) { handler.push_back(bench::msSince(handlerStart)); });
    platform::LayoutManager& layout = ours.editor.view().layoutManager();
    const uint64_t laidOut = layout.paragraphLayoutCount();
    for (int i = 0; i < steps(); ++i) {
      const Clock::time_point t0 = Clock::now();
      clip.scrollToPoint({0, clip.bounds().minY() + direction(i) * clip.bounds().height()});
      bench::settle();
      ours.editor.queue.runUntilIdle();
      samples.push_back(bench::msSince(t0));
    }
    f.paragraphsPerStep = static_cast<double>(layout.paragraphLayoutCount() - laidOut) / steps();
    clip.removeBoundsObserver(before);
    clip.removeBoundsObserver(after);

    auto other = bench::openedAtMiddle(false, units);
    for (int i = 0; i < steps(); ++i) {
      const Clock::time_point t0 = Clock::now();
      other->scrollPage(direction(i));
      peer.push_back(bench::msSince(t0));
    }
  }
  f.stepMedian = bench::percentile(samples, 0.5);
  f.stepP99 = bench::percentile(samples, 0.99);
  f.handlerMedian = bench::percentile(handler, 0.5);
  f.handlerP99 = bench::percentile(handler, 0.99);
  f.peerMedian = bench::percentile(peer, 0.5);
  f.peerP99 = bench::percentile(peer, 0.99);
  state.counters["step_median_ms"] = f.stepMedian;
  state.counters["step_p99_ms"] = f.stepP99;
  state.counters["handler_median_ms"] = f.handlerMedian;
  state.counters["paragraphs_per_step"] = f.paragraphsPerStep;
  state.counters["peer_median_ms"] = f.peerMedian;
}

// The window narrowed from 900 to 600 points with the caret's line in view, the work of the
// second that follows (the layout step, size detection and the restore's passes) timed.
void BM_ResizeRestore(benchmark::State& state) {
  bench::app();
  const auto units = static_cast<size_t>(state.range(0));
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    OurEditor ours(units);
    ours.editor.host->scrollView()->resize(900, 800);
    bench::settle();
    ours.editor.queue.advance(1);
    const int64_t caret = ours.editor.host->textView()->length() / 2 + 5;
    ours.editor.view().setSelectedRange({caret, 0});
    const Clock::time_point t0 = Clock::now();
    ours.editor.host->scrollView()->resize(600, 800);
    for (int turn = 0; turn < 100; ++turn) {
      bench::settle();
      ours.editor.queue.advance(0.01);
    }
    total += bench::msSince(t0);
    ++runs;
  }
  figures()[state.range(0)].restore = total / runs;
  state.counters["restore_ms"] = total / runs;
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& all = figures();
  std::printf("\n%-9s %-26s %10s %10s %7s\n", "units", "figure (ms)", "ours", "peer", "ratio");
  for (const auto& [units, f] : all) {
    const auto row = [units](const char* name, double ours, double peer) {
      std::printf("%-9lld %-26s %10.3f %10.3f %7.2f\n", static_cast<long long>(units), name, ours, peer,
                  peer > 0 ? ours / peer : 0.0);
    };
    row("scroll step median", f.stepMedian, f.peerMedian);
    row("scroll step p99", f.stepP99, f.peerP99);
    std::printf("%-9lld %-26s %10.3f\n", static_cast<long long>(units), "handler median", f.handlerMedian);
    std::printf("%-9lld %-26s %10.3f\n", static_cast<long long>(units), "handler p99", f.handlerP99);
    std::printf("%-9lld %-26s %10.2f\n", static_cast<long long>(units), "paragraphs laid out / step",
                f.paragraphsPerStep);
    std::printf("%-9lld %-26s %10.3f\n", static_cast<long long>(units), "resize restore", f.restore);
  }
  if (all.count(200'000) && all.count(1'000'000) && all[200'000].handlerMedian > 0) {
    std::printf("handler median 1,000,000 / 200,000: %.2f (goal <= 1.5)\n",
                all[1'000'000].handlerMedian / all[200'000].handlerMedian);
  }
  if (all.count(10'000) && all.count(1'000'000) && all[10'000].restore > 0) {
    std::printf("resize restore 1,000,000 / 10,000: %.2f (goal <= 1.5)\n",
                all[1'000'000].restore / all[10'000].restore);
  }
  std::fflush(stdout);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : {10'000, 200'000, 1'000'000}) b->Arg(size);
  b->ArgNames({"units"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ScrollStep)->Apply(sizes);
BENCHMARK(BM_ResizeRestore)->Apply(sizes);
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
}  // namespace wrenloft
