// Reading the visible characters and keeping the reader's place through a restyle. The exact
// reading at the middle of 10,000, 200,000 and 1,000,000 units (its band laid out first, as the
// paint would), the estimate while the largest is scrolled, and a local style pass at 1,000,000
// units bare and inside stylePassPreservingVisiblePosition. Each reports the paragraphs it laid
// out per iteration. Offscreen, on the Qt layout backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_text_surface.h"
#include "editor/editor_coordinator.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll/visible_position.h"
#include "editor/styling/style_pass.h"
#include "editor/styling/visible_range.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/text/layout_manager.h"
#include "platform/unicode/lines.h"
#include "text_editor_harness.h"

namespace wrenloft {
namespace {

using platform::Range16;
constexpr double kViewportWidth = 1000;  // the bench surface's clip view
constexpr double kViewportHeight = 800;

// An editor scrolled to the middle of its text, the band on screen laid out.
struct ScrolledEditor {
  explicit ScrolledEditor(size_t units) : surface(bench::generateProse(units)) {
    coordinator = WrenloftTextEditor::Coordinator::create({}, {}, queue, std::make_shared<NoEditorStyling>(),
                                                          std::make_shared<EditorScroll>());
    WrenloftTextEditor value;
    value.fontSize = 13;
    coordinator->adoptEditorValue(value);
    coordinator->attach(&surface);
    platform::LayoutManager& layout = surface.layoutManager();
    const double top = layout.paragraphTop(surface.length() / 2);
    layout.ensureLayout(platform::Rect{0, top, kViewportWidth, kViewportHeight});
    surface.clipView()->setDocumentSize({kViewportWidth, layout.totalHeight()});
    surface.clipView()->setBoundsOrigin({0, layout.paragraphTop(surface.length() / 2)});
    surface.setSelectedRange({surface.length() / 2 + 5, 0});
  }
  uint64_t layouts() { return surface.layoutManager().paragraphLayoutCount(); }

  bool applicationReady = (bench::app(), true);  // the layout backend asks Qt for fonts
  platform::ManualQueue queue;
  bench::BenchSurface surface;
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator;
};

void reportLayouts(benchmark::State& state, uint64_t laidOut) {
  state.counters["paragraphs_laid_out"] =
      benchmark::Counter(static_cast<double>(laidOut), benchmark::Counter::kAvgIterations);
}

void BM_ExactVisibleReadingAtTheMiddle(benchmark::State& state) {
  ScrolledEditor e(static_cast<size_t>(state.range(0)));
  SurfaceVisibleTextView view(e.surface);
  const uint64_t before = e.layouts();
  for (auto _ : state) benchmark::DoNotOptimize(visibleCharacterRange(*e.coordinator, view, false));
  reportLayouts(state, e.layouts() - before);
}
BENCHMARK(BM_ExactVisibleReadingAtTheMiddle)->Arg(10'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_EstimatedVisibleReadingWhileScrolling(benchmark::State& state) {
  ScrolledEditor e(static_cast<size_t>(state.range(0)));
  SurfaceVisibleTextView view(e.surface);
  e.coordinator->isActivelyScrolling = true;
  const uint64_t before = e.layouts();
  for (auto _ : state) benchmark::DoNotOptimize(visibleCharacterRange(*e.coordinator, view, true));
  reportLayouts(state, e.layouts() - before);
}
BENCHMARK(BM_EstimatedVisibleReadingWhileScrolling)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Arg 0: the local pass alone; arg 1: the same pass keeping the visible position; arg 2: the
// pass alone followed by the layout of the caret's paragraph, which the next paint does anyway
// and which the wrapper does earlier, to measure the caret.
void BM_LocalStylePass(benchmark::State& state) {
  ScrolledEditor e(1'000'000);
  const bool preserving = state.range(0) == 1;
  const bool paintLayout = state.range(0) == 2;
  const int64_t caret = e.surface.selectedRange().location;
  const Range16 paragraph = platform::paragraphRange(e.surface.string(), {caret, 0});
  const uint64_t before = e.layouts();
  for (auto _ : state) {
    if (preserving) {
      benchmark::DoNotOptimize(stylePassPreservingVisiblePosition(e.surface, true, *e.coordinator,
                                                                  WrenloftTextEditor::ScrollOwner::idle, u"bench",
                                                                  paragraph, LatencyStylePassScope::local, true));
    } else {
      benchmark::DoNotOptimize(stylePass(*e.coordinator, e.surface, e.surface.selectedRange(), paragraph,
                                         LatencyStylePassScope::local, true));
      if (paintLayout) e.surface.layoutManager().ensureLayout(paragraph);
    }
  }
  reportLayouts(state, e.layouts() - before);
  state.SetLabel(preserving    ? "inside stylePassPreservingVisiblePosition"
                 : paintLayout ? "bare, then the paint's layout"
                               : "bare");
}
BENCHMARK(BM_LocalStylePass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrenloft
