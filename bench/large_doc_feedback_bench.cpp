// Feedback in large documents: at 1,000,000 units a "scroll" temporary feedback over the screen
// and a 24,000-unit "selectionJump" feedback (its colour step and its font step apart, with the
// relayout the font step leaves for the screen), beside the peer (QPlainTextEdit +
// QSyntaxHighlighter) rehighlighting its screen; the startup height estimate at 10,000 and
// 1,000,000 units with the layout requests it made; the Markdown styling report. Offscreen, on
// the Qt layout backend. The peer's figures include its layout and paint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_text_surface.h"
#include "editor/editor_coordinator.h"
#include "editor/editor_fonts.h"
#include "editor/latency_text_view.h"
#include "editor/scroll/startup_estimates.h"
#include "editor/styling/markdown_styling_report.h"
#include "editor/styling/markdown_styling_service.h"
#include "editor/styling/temporary_feedback.h"
#include "editor/styling/temporary_feedback_scheduling.h"
#include "editor/styling/style_pass.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/unicode/lines.h"
#include "text_editor_harness.h"

namespace wrenloft {
namespace {

using platform::Range16;
using bench::Clock;
using bench::msSince;

constexpr int64_t kLargeUnits = 1'000'000;
constexpr int64_t kJumpUnits = 24'000;

// Our styling over the text system without its widget, scrolled to the middle of the text.
struct FeedbackEditor {
  explicit FeedbackEditor(std::u16string text) : surface(std::move(text)) {
    coordinator = WrenloftTextEditor::Coordinator::create({}, {}, queue, styling, std::make_shared<NoEditorScroll>());
    value.fontSize = 13;
    coordinator->adoptEditorValue(value);
    coordinator->attach(&surface);
    styling->installHandlers(*coordinator, surface, value);
    const double height = surface.layoutManager().totalHeight();
    surface.clip().setDocumentSize({1000, height});
    surface.clip().setBoundsOrigin({0, height / 2});
    surface.setSelectedRange({surface.length() / 2, 0});
  }
  ~FeedbackEditor() { coordinator->attach(nullptr); }
  // The paragraphs meeting the screen laid out, as drawing would ask.
  void layOutScreen() { surface.layoutManager().ensureLayout(surface.clip().documentVisibleRect()); }
  // Plain text over `lines` again, with no cues laid and the screen laid out, so every timed
  // application is a real change.
  void reset(Range16 lines) {
    surface.textStorage().setAttributes(lines, coordinator->baseTypingAttributes());
    removeTemporaryMarkdownAttributes(surface, lines);
    layOutScreen();
  }

  bool applicationReady = (bench::app(), true);
  platform::ManualQueue queue;
  bench::BenchSurface surface;
  WrenloftTextEditor value;
  std::shared_ptr<MarkdownStylingService> styling = std::make_shared<MarkdownStylingService>();
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator;
};

FeedbackEditor& largeEditor() {
  static FeedbackEditor editor(bench::generateProse(kLargeUnits));
  return editor;
}

std::map<std::string, double>& figures() {
  static std::map<std::string, double> all;
  return all;
}

template <class Work>
void timed(benchmark::State& state, const std::string& name, Work&& work) {
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    samples.push_back(msSince(t0));
  }
  figures()[name] = bench::percentile(samples, 0.5);
  state.counters["median_ms"] = figures()[name];
}

// One scroll step's feedback over the screen's lines. Arg 0: the call (cues and fonts); 1: the
// relayout of the screen its fonts leave for the next paint.
void BM_ScrollFeedback(benchmark::State& state) {
  FeedbackEditor& e = largeEditor();
  e.layOutScreen();
  const Range16 screen = visibleLineRange(*e.coordinator, e.surface).value_or(Range16{0, 0});
  const auto feedback = [&] {
    scheduleTemporaryMarkdownFeedback(*e.coordinator, e.surface, std::nullopt, std::nullopt, u"scroll");
  };
  timed(state, state.range(0) == 0 ? "scroll" : "scroll relayout", [&] {
    state.PauseTiming();
    e.reset(screen);
    if (state.range(0) == 1) feedback();
    state.ResumeTiming();
    if (state.range(0) == 0) {
      feedback();
    } else {
      e.layOutScreen();
    }
  });
  state.counters["units"] = static_cast<double>(screen.length);
}
BENCHMARK(BM_ScrollFeedback)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Arg 0: the colour step alone; 1: the font step alone; 2: the font step's relayout of the
// screen once drawn.
void BM_SelectionJumpFeedback(benchmark::State& state) {
  FeedbackEditor& e = largeEditor();
  const Range16 range = platform::lineRange(e.surface.string(), {e.surface.length() / 2 - kJumpUnits / 2, kJumpUnits});
  const char* names[] = {"jump colour step", "jump font step", "jump font relayout"};
  timed(state, names[state.range(0)], [&] {
    state.PauseTiming();
    e.reset(range);
    if (state.range(0) == 2) writeTemporaryFontFeedback(e.surface, range, *e.coordinator);
    state.ResumeTiming();
    if (state.range(0) == 0) {
      layTemporaryColourFeedback(e.surface, range, *e.coordinator);
    } else if (state.range(0) == 1) {
      writeTemporaryFontFeedback(e.surface, range, *e.coordinator);
    } else {
      e.layOutScreen();
    }
  });
  state.counters["units"] = static_cast<double>(range.length);
}
BENCHMARK(BM_SelectionJumpFeedback)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PeerRehighlightScreen(benchmark::State& state) {
  auto peer = bench::openedAtMiddle(false, kLargeUnits);
  int round = 0;
  timed(state, "peer screen", [&] { peer->restyleVisible(round++); });
}
BENCHMARK(BM_PeerRehighlightScreen)->Unit(benchmark::kMillisecond);

// Arg: text length. The estimate of the whole text at the editor's width, and the layout
// requests it made (none expected).
void BM_EstimatedLineHeight(benchmark::State& state) {
  bench::app();
  bench::BenchSurface surface(bench::generateProse(static_cast<size_t>(state.range(0))));
  const EstimateFigures estimate = estimateFigures(resolveFont(EditorFontChoice{}, 18), 5);
  const std::u16string& text = surface.string();
  const uint64_t before = surface.layoutManager().paragraphLayoutCount();
  double height = 0;
  timed(state, "estimate " + std::to_string(state.range(0)), [&] {
    height = estimatedLineHeight(text, 0, static_cast<int64_t>(text.size()), 952, estimate);
    benchmark::DoNotOptimize(height);
  });
  const double requests = static_cast<double>(surface.layoutManager().paragraphLayoutCount() - before);
  figures()["estimate layouts " + std::to_string(state.range(0))] = requests;
  state.counters["layouts"] = requests;
  state.counters["height"] = height;
}
BENCHMARK(BM_EstimatedLineHeight)->Arg(10'000)->Arg(kLargeUnits)->Unit(benchmark::kMillisecond);

void BM_SelectedLineRect(benchmark::State& state) {
  FeedbackEditor& e = largeEditor();
  const uint64_t before = e.surface.layoutManager().paragraphLayoutCount();
  timed(state, "selected line", [&] { benchmark::DoNotOptimize(selectedLineRect(e.surface, 800)); });
  state.counters["layouts"] = static_cast<double>(e.surface.layoutManager().paragraphLayoutCount() - before);
}
BENCHMARK(BM_SelectedLineRect)->Unit(benchmark::kMicrosecond);

void BM_StylingReport(benchmark::State& state) {
  FeedbackEditor& e = largeEditor();
  timed(state, "report", [&] {
    benchmark::DoNotOptimize(markdownStylingReport(e.surface, *e.coordinator, e.value,
                                                   platform::timestampFrom(std::chrono::system_clock::now())));
  });
}
BENCHMARK(BM_StylingReport)->Unit(benchmark::kMillisecond);

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::map<std::string, double>& f = figures();
  const double peer = f["peer screen"];
  const auto ratio = [&](const char* name) { return peer > 0 ? f[name] / peer : 0; };
  std::printf("\nat 1,000,000 units, median (ms)\n");
  std::printf("  peer rehighlighting its screen     %9.3f\n", peer);
  std::printf("  scroll feedback                    %9.3f  ours/peer %.2f (goal <= 1)\n", f["scroll"], ratio("scroll"));
  std::printf("  24,000-unit jump, colour step      %9.3f  ours/peer %.2f (goal <= 3)\n", f["jump colour step"],
              ratio("jump colour step"));
  std::printf("  24,000-unit jump, font step        %9.3f  ours/peer %.2f\n", f["jump font step"],
              ratio("jump font step"));
  std::printf("  scroll feedback, relayout at paint %9.3f\n", f["scroll relayout"]);
  std::printf("  font step's relayout of the screen %9.3f\n", f["jump font relayout"]);
  std::printf("  selected line rect                 %9.4f\n", f["selected line"]);
  std::printf("  styling report                     %9.3f\n", f["report"]);
  const double small = f["estimate 10000"];
  std::printf("\nestimatedLineHeight (ms): 10,000 units %.4f, 1,000,000 units %.4f, ratio %.1f (goal <= 120); "
              "layout requests %.0f and %.0f (goal 0)\n",
              small, f["estimate 1000000"], small > 0 ? f["estimate 1000000"] / small : 0,
              f["estimate layouts 10000"], f["estimate layouts 1000000"]);
}
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
}  // namespace wrenloft
