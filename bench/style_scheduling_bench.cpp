// Style scheduling in the editor (text view, coordinator, store, the Markdown styling service)
// against QPlainTextEdit + QSyntaxHighlighter, offscreen, in the same run: Markdown-touching keys
// from the event to the text styled, laid out and painted at 20,000, 200,000 and 1,000,000 units;
// one visible pass beside the peer rehighlighting its screen; and an ambient-focus overlay
// refresh at 1,000,000 units without and with 100,000 search matches. Figures are milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "editor/store_editor_value.h"
#include "editor/styling/ambient_focus.h"
#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/markdown_styling_service.h"
#include "editor/styling/style_pass.h"
#include "editor/styling/styled_range_records.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "store/wrenloft_store.h"
#include "bench_store_editor.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

constexpr int kKeys = 500;

// The editor as the window places it, with the Markdown styling service, on a manual queue.
struct StyledEditor : BenchStoreEditor {
  explicit StyledEditor(const std::u16string& text) : BenchStoreEditor(text, 17) {
    open(std::make_shared<MarkdownStylingService>());
  }
  EditorTextSurface& surface() { return *host->textView(); }
  WrenloftTextEditor::Coordinator& coordinator() { return *host->coordinator(); }
  void placeCaretInMiddle() {
    const int64_t mid = surface().length() / 2;
    view().setSelectedRange({mid, 0});
    view().scrollRangeToVisible({mid, 0});
    settle();
    queue.advance(3);  // past the typing windows of the caret move
    settle();
  }
};

void press(QWidget* target, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Asterisk, Qt::NoModifier, text);
  QApplication::sendEvent(target, &up);
}

std::map<std::pair<int64_t, bool>, std::pair<double, double>>& keyFigures() {
  static std::map<std::pair<int64_t, bool>, std::pair<double, double>> all;
  return all;
}

// Args: size, 1 = ours / 0 = the peer. "*" typed in the middle of prose: each key touches
// Markdown, so ours restyles its paragraph in the key's own event.
void BM_MarkdownKeys(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  std::vector<double> samples;
  for (auto _ : state) {
    samples.clear();
    if (state.range(1) == 1) {
      StyledEditor editor(text);
      editor.placeCaretInMiddle();
      for (int i = 0; i < kKeys; ++i) {
        const auto t0 = Clock::now();
        const int paints = paintsDuring([&] {
          press(&editor.view(), QStringLiteral("*"));
          settle();
        });
        samples.push_back(paints > 0 ? msSince(t0) : -1);
        editor.queue.advance(0.1);  // the key's delayed work (publish, feedback) between keys, untimed
      }
    } else {
      auto peer = openedAtMiddle(false, static_cast<size_t>(state.range(0)));
      for (int i = 0; i < kKeys; ++i) {
        const KeySample s = timeKeyPress(*peer, QChar('*'));
        samples.push_back(s.painted ? s.ms : -1);
      }
    }
  }
  for (double s : samples) {
    if (s < 0) state.SkipWithError("a key press was not painted");
  }
  auto& f = keyFigures()[{state.range(0), state.range(1) == 1}];
  f = {percentile(samples, 0.5), percentile(samples, 0.99)};
  state.counters["p50_ms"] = f.first;
  state.counters["p99_ms"] = f.second;
}

std::map<std::pair<int64_t, bool>, double>& visibleFigures() {
  static std::map<std::pair<int64_t, bool>, double> all;
  return all;
}

// Args: size, 1 = ours / 0 = the peer. Ours: a rangeless visible request through the style
// handler in a new style generation (so nothing counts as styled), then painted.
void BM_VisiblePass(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  std::vector<double> samples;
  int round = 0;
  std::unique_ptr<StyledEditor> ours;
  std::unique_ptr<EditorUnderTest> peer;
  if (state.range(1) == 1) {
    ours = std::make_unique<StyledEditor>(text);
    ours->placeCaretInMiddle();
  } else {
    peer = openedAtMiddle(false, static_cast<size_t>(state.range(0)));
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (ours) {
      advanceStyleGeneration(ours->coordinator());
      ours->coordinator().styleHandler(std::nullopt, LatencyStylePassScope::visible);
      settle();
    } else {
      peer->restyleVisible(round++);
    }
    samples.push_back(msSince(t0));
  }
  visibleFigures()[{state.range(0), state.range(1) == 1}] = percentile(samples, 0.5);
  state.counters["median_ms"] = percentile(samples, 0.5);
}

std::map<int64_t, double>& overlayFigures() {
  static std::map<int64_t, double> all;
  return all;
}

// Arg: the number of search matches. One rangeless overlay refresh over the middle of
// 1,000,000 units, painted.
void BM_AmbientOverlayRefresh(benchmark::State& state) {
  app();
  StyledEditor editor(generateProse(1'000'000));
  editor.placeCaretInMiddle();
  WrenloftTextEditor value = editor.coordinator().editorValue();
  value.isAmbientFocusEnabled = true;
  const int64_t matches = state.range(0);
  for (int64_t i = 0; i < matches; ++i)
    value.searchRanges.push_back({i * (1'000'000 / std::max<int64_t>(matches, 1)), 3});
  editor.coordinator().isAmbientFocusEnabled = true;
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    applyAmbientFocusOverlay(editor.surface(), std::nullopt, editor.coordinator(), value, u"bench");
    settle();
    samples.push_back(msSince(t0));
  }
  overlayFigures()[matches] = percentile(samples, 0.5);
  state.counters["median_ms"] = overlayFigures()[matches];
}

// A freshly opened long text: opening to the first paint, and from the first paint to the screen
// styled. The main queue's work runs as the window's loop would run it: what is due first, then
// its clock moved on in 10 ms steps, each step counted as time waited.
struct OpenedScreenFigure {
  double open = 0, styled = 0, waited = 0;
  bool reached = false;
};
OpenedScreenFigure& openedScreenFigure() {
  static OpenedScreenFigure figure;
  return figure;
}

// Whether every heading, bold and italic span on screen carries its font.
bool screenStyled(BenchStoreEditor& editor) {
  platform::TextView& view = editor.view();
  WrenloftTextEditor::Coordinator& c = *editor.host->coordinator();
  const MarkdownSourceStyle style = markdownSourceStyle(c);
  platform::ClipView& clip = editor.host->scrollView()->clipView();
  const platform::Point origin = view.textContainerOrigin();
  const platform::Range16 shown =
      view.layoutManager().glyphRangeForBoundingRect(clip.bounds().translated(-origin.x, -origin.y));
  if (shown.empty()) return false;
  const platform::TextStorage& storage = view.textStorage();
  const std::u16string_view text = storage.string();
  auto fontAt = [&](int64_t i) {
    return storage.attributesAt(i).get<platform::FontDescriptor>(platform::attr::kFont);
  };
  bool styled = true;
  int spans = 0;
  auto expect = [&](platform::Range16 m, int64_t marker, const platform::FontDescriptor& font) {
    if (m.length <= 2 * marker) return;
    const platform::FontDescriptor* f = fontAt(m.location + marker);
    styled = styled && f && *f == font;
    ++spans;
  };
  forEachInlineSpanMatch(InlineSpan::bold, text, shown, [&](platform::Range16 m) { expect(m, 2, style.boldFont); });
  forEachInlineSpanMatch(InlineSpan::italic, text, shown, [&](platform::Range16 m) { expect(m, 1, style.italicFont); });
  for (size_t at = text.find(u"\n## ", static_cast<size_t>(shown.location));
       at != std::u16string_view::npos && static_cast<int64_t>(at) < shown.end(); at = text.find(u"\n## ", at + 1)) {
    expect({static_cast<int64_t>(at) + 1, 8}, 3, style.headingFont);
  }
  return styled && spans > 0;
}

void BM_OpenedScreenStyled(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  std::vector<double> opens, styledAfter, waits;
  bool reached = true;
  for (auto _ : state) {
    BenchStoreEditor editor(text, 17);
    editor.store->hasRootViewAppeared.set(true);  // as the window's root view reports on showing
    auto t0 = Clock::now();
    const int paints = paintsDuring([&] { editor.open(std::make_shared<MarkdownStylingService>()); });
    opens.push_back(msSince(t0));
    if (paints == 0) state.SkipWithError("the opened document was not painted");
    t0 = Clock::now();
    double waited = 0;
    editor.queue.runUntilIdle();
    settle();
    while (!screenStyled(editor) && waited < 2.0) {
      editor.queue.advance(0.01);
      waited += 0.01;
      settle();
    }
    reached = reached && screenStyled(editor);
    styledAfter.push_back(msSince(t0) + waited * 1000);
    waits.push_back(waited * 1000);
  }
  OpenedScreenFigure& f = openedScreenFigure();
  f = {percentile(opens, 0.5), percentile(styledAfter, 0.5), percentile(waits, 0.5), reached};
  if (!reached) state.SkipWithError("the screen was never styled");
  state.counters["open_ms"] = f.open;
  state.counters["styled_after_paint_ms"] = f.styled;
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\nMarkdown keys, key to paint (ms)\n%10s | %9s %9s | %9s %9s | %s\n", "units", "ours p50", "ours p99",
              "peer p50", "peer p99", "p99 ours/peer");
  for (int64_t size : {20'000, 200'000, 1'000'000}) {
    const auto ours = keyFigures()[{size, true}];
    const auto peer = keyFigures()[{size, false}];
    std::printf("%10lld | %9.3f %9.3f | %9.3f %9.3f | %.2f\n", static_cast<long long>(size), ours.first, ours.second,
                peer.first, peer.second, peer.second > 0 ? ours.second / peer.second : 0);
  }
  const double small = keyFigures()[{20'000, true}].second;
  if (small > 0)
    std::printf("ours p99 at 1,000,000 / at 20,000: %.2f\n", keyFigures()[{1'000'000, true}].second / small);
  std::printf("\nvisible pass, median (ms)\n%10s | %9s %9s | %s\n", "units", "ours", "peer", "ours/peer");
  for (int64_t size : {20'000, 199'999}) {
    const double ours = visibleFigures()[{size, true}];
    const double peer = visibleFigures()[{size, false}];
    std::printf("%10lld | %9.3f %9.3f | %.2f\n", static_cast<long long>(size), ours, peer, peer > 0 ? ours / peer : 0);
  }
  const double none = overlayFigures()[0];
  std::printf(
      "\nambient overlay refresh at 1,000,000 units, median (ms): no matches %.3f, 100,000 matches %.3f, "
      "ratio %.2f\n",
      none, overlayFigures()[100'000], none > 0 ? overlayFigures()[100'000] / none : 0);
  const OpenedScreenFigure& opened = openedScreenFigure();
  std::printf(
      "\nopening 2,000,000 units, median (ms): to the first paint %.3f; from it to the screen styled %.3f "
      "(%.0f of it waited on the queue's clock; goal: within 50)%s\n",
      opened.open, opened.styled, opened.waited, opened.reached ? "" : ", never styled");
}

void keyArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {20'000, 200'000, 1'000'000}) {
    for (int64_t ours : {1, 0}) b->Args({size, ours});
  }
}
void visibleArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {20'000, 199'999}) {
    for (int64_t ours : {1, 0}) b->Args({size, ours});
  }
}

}  // namespace

BENCHMARK(BM_MarkdownKeys)->Apply(keyArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisiblePass)->Apply(visibleArgs)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmbientOverlayRefresh)->Arg(0)->Arg(100'000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenedScreenStyled)->Arg(2'000'000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Iterations(1);
