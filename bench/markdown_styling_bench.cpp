// The Markdown style pass against QPlainTextEdit + QSyntaxHighlighter: a local pass after a typed
// character beside the peer's rehighlight of that block, a full pass beside a whole rehighlight,
// the visible-range query at the top and middle of a long text, and a line of brackets beside a
// prose line of equal length. Offscreen. The peer's figures include its layout and paint. The
// last benchmark prints each pass beside the peer's and their ratio (ours / peer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "editor/editor_coordinator.h"
#include "editor/editor_services.h"
#include "editor/editor_text_surface.h"
#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
#include "editor/styling/visible_range.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/text/clip_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/layout_manager.h"
#include "platform/text/text_container.h"
#include "platform/unicode/lines.h"
#include "bench_text_surface.h"
#include "text_editor_harness.h"
#include "timed_figures.h"

namespace wrenloft {
namespace {

using platform::Range16;

using bench::BenchSurface;

using bench::figures;
using bench::timed;

struct Styling {
  explicit Styling(std::u16string text) : surface(std::move(text)) {
    coordinator = WrenloftTextEditor::Coordinator::create({}, {}, queue, std::make_shared<NoEditorStyling>(),
                                                          std::make_shared<NoEditorScroll>());
    WrenloftTextEditor value;
    value.fontSize = 13;
    coordinator->adoptEditorValue(value);
  }
  // The application comes first: the layout backend asks Qt for fonts.
  bool applicationReady = (bench::app(), true);
  platform::ManualQueue queue;
  BenchSurface surface;
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator;
};

void BM_LocalPassAfterTypedCharacter(benchmark::State& state) {
  Styling s(bench::generateProse(static_cast<size_t>(state.range(0))));
  int64_t caret = s.surface.length() / 2;
  timed(state, "local", [&] {
    s.surface.replaceCharacters({caret, 0}, u"x");
    ++caret;
    const Range16 paragraph = platform::paragraphRange(s.surface.string(), {caret, 0});
    const StylePassResult r =
        stylePass(*s.coordinator, s.surface, {caret, 0}, paragraph, LatencyStylePassScope::local, true);
    benchmark::DoNotOptimize(r.styledRange);
  });
}
BENCHMARK(BM_LocalPassAfterTypedCharacter)->Arg(20'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_PeerRehighlightBlock(benchmark::State& state) {
  auto peer = bench::openedAtMiddle(false, static_cast<size_t>(state.range(0)));
  int round = 0;
  timed(state, "peer local", [&] { peer->restyleParagraph(round++); });
}
BENCHMARK(BM_PeerRehighlightBlock)->Arg(20'000)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_FullPass(benchmark::State& state) {
  Styling s(bench::generateProse(static_cast<size_t>(state.range(0))));
  const int64_t n = s.surface.length();
  timed(state, "full", [&] {
    const StylePassResult r = stylePass(*s.coordinator, s.surface, {0, 0}, Range16{0, n}, LatencyStylePassScope::full, true);
    benchmark::DoNotOptimize(r.styledRange);
  });
}
BENCHMARK(BM_FullPass)->Arg(199'999)->Unit(benchmark::kMillisecond);

void BM_PeerWholeRehighlight(benchmark::State& state) {
  auto peer = bench::openedAtMiddle(false, static_cast<size_t>(state.range(0)));
  int round = 0;
  timed(state, "peer full", [&] { peer->restyleAll(round++); });
}
BENCHMARK(BM_PeerWholeRehighlight)->Arg(199'999)->Unit(benchmark::kMillisecond);

// Each pass beside the peer's: a local pass after a key against the rehighlight of its block,
// and the full pass against the whole rehighlight.
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& all = figures();
  std::printf("\n%-9s %-14s %10s %10s %7s\n", "units", "pass (ms)", "ours", "peer", "ratio");
  for (const auto& [ours, peer] : {std::pair<std::string, std::string>{"local", "peer local"}, {"full", "peer full"}}) {
    for (const auto& [key, value] : all) {
      if (key.first != ours || !all.count({peer, key.second})) continue;
      const double theirs = all[{peer, key.second}];
      std::printf("%-9lld %-14s %10.3f %10.3f %7.2f\n", static_cast<long long>(key.second), ours.c_str(), value, theirs,
                  theirs > 0 ? value / theirs : 0.0);
    }
  }
  std::fflush(stdout);
}

// Arg 0: at the top (estimated); arg 1: in the middle, its paragraphs laid out (measured).
void BM_VisibleParagraphRange(benchmark::State& state) {
  Styling s(bench::generateProse(1'000'000));
  const double height = s.surface.layoutManager().totalHeight();
  s.surface.clip().setDocumentSize({1000, height});
  const double top = state.range(0) == 0 ? 0 : height / 2;
  s.surface.clip().setBoundsOrigin({0, top});
  s.surface.layoutManager().ensureLayout(platform::Rect{0, top - 800, 1000, 2400});
  SurfaceVisibleTextView view(s.surface);
  for (auto _ : state) benchmark::DoNotOptimize(visibleParagraphRange(view, {0, s.surface.length()}));
}
BENCHMARK(BM_VisibleParagraphRange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: prose; arg 1: brackets without "]("; arg 2: brackets before an unclosed "](".
void BM_StyleOneLongLine(benchmark::State& state) {
  const size_t units = static_cast<size_t>(state.range(1));
  std::u16string line;
  if (state.range(0) == 0) {
    line = bench::generateProse(units * 2);
    std::erase(line, u'\n');
    line.resize(units);
  } else {
    line = std::u16string(units, u'[');
    if (state.range(0) == 2) line.replace(units - 3, 3, u"](x");
  }
  Styling s(line);
  const int64_t n = s.surface.length();
  for (auto _ : state) applyMarkdownSourceStyles(s.surface.textStorage(), {0, n}, markdownSourceStyle(*s.coordinator), 0);
}
BENCHMARK(BM_StyleOneLongLine)
    ->ArgsProduct({{0, 1, 2}, {3'000, 9'000, 30'000}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
}  // namespace wrenloft
