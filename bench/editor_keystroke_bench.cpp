// Keystrokes in the editor (text view, coordinator and store) against a bare text view, in the
// same run, offscreen: a letter in prose and "#" at a line start, at 10,000, 200,000 and
// 1,000,000 UTF-16 units. Also whole-text copies per key (counted by allocation size, publish
// included), a fence query after an edit beside a cold scan, and opening with the coordinator
// attached (with and without the window's Markdown styling) beside the QPlainTextEdit peer, whose
// highlighter styles the text as it opens. Figures are milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/fence_state_cache.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/store_editor_value.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "store/wrenloft_store.h"
#include "bench_store_editor.h"
#include "large_allocations.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

constexpr double kFontSize = 17;

// The editor as the window places it: host, coordinator and store on a manual queue, no styling.
struct CoordinatedEditor : BenchStoreEditor {
  explicit CoordinatedEditor(const std::u16string& text) : BenchStoreEditor(text, kFontSize) {}
};

// Our text view alone, with the same font and text.
struct BareEditor {
  platform::ManualQueue queue;
  platform::UndoManager undo{&queue};
  std::unique_ptr<platform::ScrollView> scroll = std::make_unique<platform::ScrollView>();
  platform::TextView* text = new platform::TextView(&undo);

  explicit BareEditor(const std::u16string& content) {
    scroll->resize(1000, 800);
    text->setFont(platform::FontDescriptor{"", kFontSize});
    text->setString(content);
    scroll->setDocumentView(text);
    countPaintsOf(text);
    scroll->show();
    text->setFocus();
    settle();
  }
  platform::TextView& view() { return *text; }
};

void press(QWidget* target, int key, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &up);
}

// Key press to text inserted, laid out and painted. `hash`: "#" at a line start, undone (not
// timed) after each sample; otherwise a letter in the middle of prose.
template <class Editor>
std::vector<double> timeKeys(Editor& editor, bool hash, int keys) {
  platform::TextView& view = editor.view();
  const std::u16string& text = view.string();
  int64_t at = static_cast<int64_t>(text.size() / 2);
  if (hash) at = static_cast<int64_t>(text.find(u'\n', static_cast<size_t>(at))) + 1;
  view.setSelectedRange({at, 0});
  view.scrollRangeToVisible({at, 0});
  settle();
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    const auto t0 = Clock::now();
    const int paints = paintsDuring([&] {
      press(&view, hash ? Qt::Key_NumberSign : Qt::Key_A, hash ? "#" : "a");
      settle();
    });
    samples.push_back(paints > 0 ? msSince(t0) : -1);
    if (hash) {
      press(&view, Qt::Key_Backspace, "");
      settle();
    }
    editor.queue.advance(0.7);  // publish, text checking back: the next key starts a new burst
  }
  return samples;
}

struct KeyFigures {
  double p50 = 0, p99 = 0;
};
std::map<std::tuple<int64_t, bool, bool>, KeyFigures>& keyFigures() {
  static std::map<std::tuple<int64_t, bool, bool>, KeyFigures> all;
  return all;
}
std::map<int64_t, double>& copiesPerKey() {
  static std::map<int64_t, double> all;
  return all;
}

// Args: size, 1 = "#" at a line start / 0 = a letter, 1 = coordinator / 0 = bare text view.
void BM_Keystroke(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  const bool hash = state.range(1) == 1;
  std::vector<double> samples;
  for (auto _ : state) {
    if (state.range(2) == 1) {
      CoordinatedEditor editor(text);
      editor.open();
      samples = timeKeys(editor, hash, 200);
    } else {
      BareEditor editor(text);
      samples = timeKeys(editor, hash, 200);
    }
  }
  for (double s : samples) {
    if (s < 0) state.SkipWithError("a key press was not painted");
  }
  KeyFigures& f = keyFigures()[{state.range(0), hash, state.range(2) == 1}];
  f.p50 = percentile(samples, 0.5);
  f.p99 = percentile(samples, 0.99);
  state.counters["p50_ms"] = f.p50;
  state.counters["p99_ms"] = f.p99;
}

// Allocations of a whole text's size per key, from the key to its publish.
void BM_WholeTextCopiesPerKey(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    CoordinatedEditor editor(text);
    editor.open();
    platform::TextView& view = editor.view();
    view.setSelectedRange({static_cast<int64_t>(text.size() / 2), 0});
    settle();
    editor.queue.advance(1);
    countAllocationsOfAtLeast(text.size() * sizeof(char16_t));
    const int keys = 20;
    for (int i = 0; i < keys; ++i) {
      press(&view, Qt::Key_A, "a");
      settle();
      editor.queue.advance(0.7);
    }
    copiesPerKey()[state.range(0)] = static_cast<double>(stopCountingAllocations()) / keys;
    state.counters["copies_per_key"] = copiesPerKey()[state.range(0)];
  }
}

// A fence query 1,000 units past an edit at 50,000 of 1,000,000 units, against a cold scan.
void BM_FenceQueryAfterEdit(benchmark::State& state) {
  platform::TextStorage storage(generateProse(1'000'000));
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  const int64_t probe = 900'000;
  cache.isInsideFence(probe, storage.string());
  double warm = 0, cold = 0;
  for (auto _ : state) {
    storage.replaceCharacters({50'000, 0}, u"x");
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(cache.isInsideFence(51'000, storage.string()));
    warm = msSince(t0);
    WrenloftFenceStateCache fresh;
    t0 = Clock::now();
    benchmark::DoNotOptimize(fresh.isInsideFence(probe, storage.string()));
    cold = msSince(t0);
  }
  state.counters["after_edit_ms"] = warm;
  state.counters["cold_scan_ms"] = cold;
  std::printf("fence query after an edit at 50,000 of 1,000,000: %.3f ms; cold scan to 900,000: %.3f ms\n", warm, cold);
}

// How the text is opened: the peer, our editor with the coordinator, or that editor with the
// window's Markdown styling and scroll services.
enum OpenMode : int64_t { kPeerOpen = 0, kCoordinatedOpen = 1, kStyledOpen = 2 };

std::map<std::pair<int64_t, int64_t>, double>& openFigures() {
  static std::map<std::pair<int64_t, int64_t>, double> all;
  return all;
}

// Opening to the first painted screen, median of five, in the order the window opens it: made,
// sized and shown, the main queue's due work, then the paint. Args: size, OpenMode.
void BM_Open(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  const auto mode = static_cast<OpenMode>(state.range(1));
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      if (mode != kPeerOpen) {
        CoordinatedEditor editor(text);  // the store holds the text before the editor opens
        editor.store->hasRootViewAppeared.set(true);  // as the window's root view reports on showing
        editor.queue.runUntilIdle();
        const bool styled = mode == kStyledOpen;
        const auto t0 = Clock::now();
        editor.open(styled ? std::make_shared<MarkdownStylingService>() : nullptr, true,
                    styled ? std::make_shared<EditorScroll>() : nullptr, true);
        samples.push_back(msSince(t0));
      } else {
        const auto t0 = Clock::now();
        auto peer = makePeerEditor();
        peer->open(text);
        samples.push_back(msSince(t0));
      }
    }
  }
  openFigures()[{state.range(0), mode}] = percentile(samples, 0.5);
  state.counters["open_ms"] = openFigures()[{state.range(0), mode}];
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\n%10s %6s | %9s %9s | %9s %9s | %6s | %s\n", "units", "key", "bare p50", "bare p99", "coord p50",
              "coord p99", "added", "copies/key");
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    for (bool hash : {false, true}) {
      const KeyFigures bare = keyFigures()[{size, hash, false}];
      const KeyFigures coordinated = keyFigures()[{size, hash, true}];
      const double added = bare.p99 > 0 ? (coordinated.p99 / bare.p99 - 1) * 100 : 0;
      std::printf("%10lld %6s | %9.3f %9.3f | %9.3f %9.3f | %5.1f%% | %.2f\n", static_cast<long long>(size),
                  hash ? "#" : "letter", bare.p50, bare.p99, coordinated.p50, coordinated.p99, added,
                  copiesPerKey()[size]);
    }
  }
  const double p99Small = keyFigures()[{10'000, false, true}].p99;
  const double p99Giant = keyFigures()[{1'000'000, false, true}].p99;
  if (p99Small > 0) std::printf("letter p99 at 1,000,000 / at 10,000: %.2f\n", p99Giant / p99Small);
  std::printf("\n%10s | %12s %12s %12s | %10s %11s\n", "units", "open coord", "open styled", "open peer",
              "coord/peer", "styled/peer");
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    const double coordinated = openFigures()[{size, kCoordinatedOpen}], styled = openFigures()[{size, kStyledOpen}],
                 peer = openFigures()[{size, kPeerOpen}];
    std::printf("%10lld | %12.2f %12.2f %12.2f | %10.2f %11.2f\n", static_cast<long long>(size), coordinated, styled,
                peer, peer > 0 ? coordinated / peer : 0, peer > 0 ? styled / peer : 0);
  }
}

void keystrokeArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    for (int64_t hash : {0, 1}) {
      for (int64_t coordinated : {1, 0}) b->Args({size, hash, coordinated});
    }
  }
}
void sizeArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {10'000, 200'000, 1'000'000}) b->Args({size});
}
void openArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {10'000, 200'000, 1'000'000}) {
    for (int64_t mode : {kCoordinatedOpen, kStyledOpen, kPeerOpen}) b->Args({size, mode});
  }
}

}  // namespace

BENCHMARK(BM_Keystroke)->Apply(keystrokeArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeTextCopiesPerKey)->Apply(sizeArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FenceQueryAfterEdit)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Apply(openArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Iterations(1);
