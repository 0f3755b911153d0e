// The settings sheet's costs, offscreen: presenting it on each page (built, laid out, painted),
// and dragging the font-size slider from 12 to 72 over a 1,000,000-unit document, each step
// timed until the editor has repainted at the new size. The goal is one 60 Hz frame (16.7 ms)
// per step. Figures are milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <vector>

#include "app/settings_view.h"
#include "bench_store_editor.h"
#include "platform/ui/kit/controls.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

// Medians by page number, held in a function-local static so they outlive the run that stored
// them. Reading a page that was not run inserts 0.
std::map<int, double>& presentFigures() {
  static std::map<int, double> all;
  return all;
}

void BM_PresentSettingsPage(benchmark::State& state) {
  app();
  BenchStoreEditor editor(generateProse(10'000));
  const auto page = SettingsPage(state.range(0));
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // Built anew on each pass, so every sample pays for construction and first layout. The sample
    // is taken before the sheet is destroyed, which also deletes the layout and the view it owns.
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new SettingsView(*editor.store, {}, &sheet);
    layout->addWidget(view);
    view->selectPage(page);
    sheet.show();
    // repaint() paints at once, where update() would leave the painting to the event loop and
    // outside the sample.
    sheet.repaint();
    editor.queue.runUntilIdle();
    samples.push_back(msSince(t0));
  }
  presentFigures()[int(page)] = percentile(samples, 0.5);
  state.counters["p50_ms"] = presentFigures()[int(page)];
}

void BM_DragFontSizeOverMillionUnits(benchmark::State& state) {
  app();
  BenchStoreEditor editor(generateProse(1'000'000));
  editor.open(nullptr, true);
  QDialog sheet;
  auto* layout = new QVBoxLayout(&sheet);
  auto* view = new SettingsView(*editor.store, {}, &sheet);
  layout->addWidget(view);
  sheet.show();
  editor.queue.runUntilIdle();
  settle();
  // No page is selected here, so the slider must be on the page the view opens with; otherwise the
  // lookup gives null and the run is skipped.
  auto* slider = view->pageContent()->findChild<platform::StepSlider*>("editorFontSize");
  if (slider == nullptr) {
    state.SkipWithError("no font-size slider");
    return;
  }
  std::vector<double> samples;
  int unpainted = 0;
  for (auto _ : state) {
    // The return to position 0 is settled before any clock starts, so step 1 is timed from a
    // finished repaint and a pass gives at most maximum() samples.
    slider->setValue(0);
    editor.queue.runUntilIdle();
    settle();
    for (int step = 1; step <= slider->maximum(); ++step) {
      const auto t0 = Clock::now();
      const int paints = paintsDuring([&] {
        slider->setValue(step);
        editor.queue.runUntilIdle();
        settle();
      });
      // A step that painted nothing would add a misleadingly short time and pull the percentiles
      // down, so it is only counted.
      if (paints > 0) {
        samples.push_back(msSince(t0));
      } else {
        ++unpainted;
      }
    }
  }
  if (samples.empty()) {
    state.SkipWithError("the editor never repainted");
    return;
  }
  state.counters["p50_ms"] = percentile(samples, 0.5);
  state.counters["p99_ms"] = percentile(samples, 0.99);
  std::printf("font-size drag 12 -> 72 over 1,000,000 units: %zu steps, p50 %.2f ms, p99 %.2f ms, max %.2f ms "
              "(goal 16.7 ms per step; %d steps without a repaint)\n",
              samples.size(), percentile(samples, 0.5), percentile(samples, 0.99), percentile(samples, 1.0),
              unpainted);
}

// The library needs the loop run even though it is empty; the printing follows it.
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\nsettings sheet presented, p50 ms:");
  for (SettingsPage page : kAllSettingsPages) {
    std::printf("  %s %.2f", toRaw(page).data(), presentFigures()[int(page)]);
  }
  std::printf("\n");
}

}  // namespace

// DenseRange includes both ends, so this makes four runs, for pages 0, 1, 2 and 3.
BENCHMARK(BM_PresentSettingsPage)->DenseRange(0, 3)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFontSizeOverMillionUnits)->Iterations(1)->Unit(benchmark::kMillisecond);
// Registered last because benchmarks run in registration order and this one reads the stored
// medians.
BENCHMARK(BM_Summary)->Iterations(1);
