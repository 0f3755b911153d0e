// The writer surface's costs, offscreen: a key press to painted in the full surface (notes open,
// a picture behind the panes) beside the editor alone, at 10,000, 200,000 and 1,000,000 UTF-16
// units, in the same run; counting line feeds over 10 MB; and one surface evaluation with a 4K
// PNG background (its first decode apart). Figures are milliseconds unless named otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "editor/store_editor_value.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"
#include "bench_store_editor.h"
#include "text_editor_harness.h"
#include "ui/writer_surface.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

// Each press gives at most one sample, so a run has up to 60, and its p99 lies at or near the
// slowest press.
constexpr int kKeys = 60;

// A store on manual doubles holding the text; the surface makes its own editor.
using StoreOnQueue = BenchStoreEditor;

// A 3840 × 2160 picture with some detail, written once.
const std::string& backgroundPicture() {
  // Static like the path, so that the folder holding the picture lasts as long as the path handed
  // out.
  static platform::TemporaryFolder folder;
  static const std::string path = [] {
    QImage image(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      // Red follows the column, green the row and blue their exclusive or, each modulo 256: x =
      // 300, y = 5 gives 44, 5 and 41.
      for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    const std::string file = folder.child("background.png");
    image.save(QString::fromStdString(file));
    return file;
  }();
  return path;
}

// The editor alone, as a bare host, or inside the whole surface with notes and a picture.
struct Editor {
  // Declared first so that it is destroyed last: the host and the surface both refer to its store,
  // queue and undo. Just one of the two is set, depending on full.
  StoreOnQueue state;
  std::shared_ptr<EditorHost> bare;
  std::unique_ptr<WriterSurface> surface;

  Editor(const std::u16string& text, bool full) : state(text) {
    if (full) {
      // Notes and picture are set before the surface is made, so it is built with both already in
      // place.
      state.store->isShowingNotes.set(true);
      state.store->updateNotes(u"Notes beside the draft.");
      state.store->editorBackgroundImagePath.set(backgroundPicture());
      surface = std::make_unique<WriterSurface>(
          *state.store, WriterSurface::Services{&state.queue, &state.undo, nullptr, nullptr, nullptr, {}, true});
      surface->resize(1400, 800);
      countPaintsOf(surface->editorHost()->textView());
      surface->show();
    } else {
      // The closure reads the store through this, so an Editor must not be moved once its bare
      // host exists.
      bare = EditorHost::make(state.store->registrar(), [this] { return makeStoreEditorValue(*state.store); },
                              {&state.queue, &state.undo, nullptr, nullptr});
      bare->scrollView()->resize(760, 800);
      countPaintsOf(bare->textView());
      bare->scrollView()->show();
    }
    view().setFocus();
    // Work left from building and showing the editor is finished here, before a caller starts
    // timing keys.
    state.queue.runUntilIdle();
    settle();
  }
  ~Editor() {
    if (bare) bare->dismantle();
  }
  LatencyTextView& view() { return surface ? *surface->editorHost()->textView() : *bare->textView(); }
};

struct Figures {
  double p50 = 0, p99 = 0;
};
// Carries the results from BM_KeyPress to BM_Summary, keyed by size and by whether the full
// surface was used. Looking up a pair that was not measured adds zeros.
std::map<std::pair<int64_t, bool>, Figures>& keyFigures() {
  static std::map<std::pair<int64_t, bool>, Figures> all;
  return all;
}

void BM_KeyPress(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  const bool full = state.range(1) == 1;
  std::vector<double> samples;
  for (auto _ : state) {
    Editor editor(text, full);
    LatencyTextView& view = editor.view();
    view.setSelectedRange({static_cast<int64_t>(text.size() / 2), 0});
    // The caret sits in the middle of the text and has to be in view, or typing there might paint
    // nothing and give no sample. The settle() after it keeps the scroll's own repaint out of the
    // first key's time.
    view.scrollRangeToVisible(view.selectedRange());
    settle();
    for (int i = 0; i < kKeys; ++i) {
      const auto t0 = Clock::now();
      const int paints = paintsDuring([&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(&view, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(&view, &up);
        settle();
      });
      // The time is read after the press, the release and the settling; a key that painted nothing
      // is left out instead of counting as a fast one.
      if (paints > 0) samples.push_back(msSince(t0));
      // The publish and the store's follow-ups run between keys, as they do between bursts.
      editor.state.queue.advance(0.7);
    }
  }
  // Returning here keeps percentile() from being given an empty list and leaves the size without
  // figures.
  if (samples.empty()) {
    state.SkipWithError("nothing was painted");
    return;
  }
  keyFigures()[{state.range(0), full}] = {percentile(samples, 0.5), percentile(samples, 0.99)};
  state.counters["p50_ms"] = keyFigures()[{state.range(0), full}].p50;
}

void BM_CountLineFeeds(benchmark::State& state) {
  std::u16string text = generateProse(5'000'000);  // 10 MB of UTF-16
  int64_t count = 0;
  double ms = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    count = countLineFeeds(text, 0, static_cast<int64_t>(text.size()));
    ms = msSince(t0);
    benchmark::DoNotOptimize(count);
  }
  // Two bytes per unit, with the time of the last iteration: 10,000,000 bytes in 2 ms is 5 GB/s.
  const double gbPerSecond = (text.size() * 2.0) / (ms / 1000.0) / 1e9;
  state.counters["GB_per_s"] = gbPerSecond;
  std::printf("countLineFeeds over 10 MB: %.2f ms (%.2f GB/s, %lld line feeds)\n", ms, gbPerSecond,
              static_cast<long long>(count));
}

void BM_SurfaceEvaluationWith4kBackground(benchmark::State& state) {
  app();
  StoreOnQueue s(generateProse(10'000));
  WriterSurface surface(*s.store, WriterSurface::Services{&s.queue, &s.undo, nullptr, nullptr, nullptr, {}, false});
  surface.resize(1400, 800);
  surface.show();
  // Fetched before the clock starts, so that drawing and writing the PNG does not count towards
  // the first decode.
  const std::string& picture = backgroundPicture();
  auto t0 = Clock::now();
  s.store->editorBackgroundImagePath.set(picture);
  s.queue.runUntilIdle();
  const double firstDecode = msSince(t0);
  std::vector<double> samples;
  int round = 0;
  for (auto _ : state) {
    // Goes 0.9, 1.0, 0.9 and so on, so each round sets a value different from the round before.
    // The clock starts after the change and times only the queued work it causes.
    s.store->editorBackgroundScale.set(++round % 2 == 0 ? 1.0 : 0.9);
    t0 = Clock::now();
    s.queue.runUntilIdle();
    samples.push_back(msSince(t0));
  }
  state.counters["evaluation_ms"] = percentile(samples, 0.5);
  std::printf("surface evaluation with a 4K PNG background: first (decode) %.2f ms, later median %.3f ms\n",
              firstDecode, percentile(samples, 0.5));
}

void BM_Summary(benchmark::State& state) {
  // The empty loop is still needed, since the library expects every benchmark to run its state to
  // the end.
  for (auto _ : state) {
  }
  std::printf("\n%10s | %9s %9s | %9s %9s | %s\n", "units", "bare p50", "bare p99", "full p50", "full p99",
              "full/bare p50");
  // These sizes have to match the ones BM_KeyPress is registered with, because they are the lookup
  // keys; a size that was not run prints zeros and a ratio of 0.00. With p50 at 4 ms bare and 6 ms
  // full, the ratio is 1.50.
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    const Figures bare = keyFigures()[{size, false}];
    const Figures full = keyFigures()[{size, true}];
    std::printf("%10lld | %9.3f %9.3f | %9.3f %9.3f | %.2f\n", static_cast<long long>(size), bare.p50, bare.p99,
                full.p50, full.p99, bare.p50 > 0 ? full.p50 / bare.p50 : 0.0);
  }
}

}  // namespace

// Three sizes by two kinds of editor make six runs. One iteration is enough for each, since it
// already types the whole series of keys.
BENCHMARK(BM_KeyPress)
    ->ArgsProduct({{10'000, 200'000, 1'000'000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLineFeeds)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceEvaluationWith4kBackground)->Iterations(20)->Unit(benchmark::kMillisecond);
// Registered last because benchmarks run in the order of registration and the table needs the key
// figures. The fixed single iteration keeps it from being printed again while the library looks
// for a suitable count.
BENCHMARK(BM_Summary)->Iterations(1);
