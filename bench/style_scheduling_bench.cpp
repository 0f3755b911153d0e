// Style scheduling in the editor (text view, coordinator, store, the Markdown styling service,
// spell checking) against QPlainTextEdit + QSyntaxHighlighter, offscreen, in the same run: a
// letter and the Markdown-touching keys ("*", "#" at a line start, "`") from the event to the
// text styled, laid out and painted at 10,000, 200,000 and 1,000,000 units, with the whole-text
// copies each key costs;
// one visible pass beside the peer rehighlighting its screen; and an ambient-focus overlay
// refresh at 1,000,000 units without and with 100,000 search matches; and 40 Page Down presses
// from the top of 200,000 units (with the scroll service too), CPU per press beside the peer's.
// Figures are milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>
#include <ctime>
#include <iterator>
#include <tuple>
#include <map>
#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/spell_checker.h"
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
#include "large_allocations.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

constexpr int64_t kKeySizes[] = {10'000, 200'000, 1'000'000};
constexpr int kKeys = 400;
// Media-clock time between key presses: each press starts a new typing burst, so its publish
// and the rest of its delayed work run (untimed) before the next.
constexpr double kBetweenKeys = 0.7;

// The editor as the window places it, with the Markdown styling service and spell checking on,
// on a manual queue. `windowTurn`: the window's update pass (which sizes the document to the
// window and so replaces every estimated height) runs before the first paint, as in the
// application; without it that pass runs only when the queue is next advanced, after a caret
// placed by then has been scrolled to under the old heights.
struct StyledEditor : BenchStoreEditor {
  explicit StyledEditor(const std::u16string& text, bool windowTurn = false) : BenchStoreEditor(text, 17) {
    store->isSpellCheckingEnabled.set(true);
    open(std::make_shared<MarkdownStylingService>(), true, nullptr, windowTurn);
  }
  EditorTextSurface& surface() { return *host->textView(); }
  WrenloftTextEditor::Coordinator& coordinator() { return *host->coordinator(); }
  void placeCaret(int64_t at) {
    view().setSelectedRange({at, 0});
    view().scrollRangeToVisible({at, 0});
    settle();
    queue.advance(3);  // past the typing windows of the caret move
    settle();
  }
  void placeCaretInMiddle() { placeCaret(surface().length() / 2); }
};

// The keys measured: a letter typed on in the middle of prose, and the Markdown-touching keys,
// each typed into the same text and taken back with Backspace (untimed) before the next.
struct KeyKind {
  const char* label;
  Qt::Key key;
  char16_t unit;
  bool atLineStart;
  bool takenBack;
};
constexpr KeyKind kKeyKinds[] = {{"letter", Qt::Key_A, u'a', false, false},
                                 {"*", Qt::Key_Asterisk, u'*', false, true},
                                 {"#", Qt::Key_NumberSign, u'#', true, true},
                                 {"`", Qt::Key_QuoteLeft, u'`', false, true}};

void press(QWidget* target, Qt::Key key, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &up);
}

// Where the keys go: the middle of the text, or the start of the first line of prose after it.
int64_t keyLocation(const std::u16string& text, const KeyKind& kind) {
  size_t at = text.size() / 2;
  if (!kind.atLineStart) return static_cast<int64_t>(at);
  do {
    at = text.find(u'\n', at) + 1;
  } while (at < text.size() && (text[at] == u'\n' || text[at] == u'#'));
  return static_cast<int64_t>(at);
}

struct KeyFigures {
  double p50 = 0, p99 = 0, copiesPerKey = 0;
};
// By size, key kind and editor (true: ours).
std::map<std::tuple<int64_t, int, bool>, KeyFigures>& keyFigures() {
  static std::map<std::tuple<int64_t, int, bool>, KeyFigures> all;
  return all;
}

// Presses of `kind` into `target`, each timed from the event to the text styled, laid out and
// painted; `between` runs after every press (and after every Backspace), untimed.
template <typename Between>
std::vector<double> timeKeys(QWidget* target, const KeyKind& kind, Between&& between) {
  std::vector<double> samples;
  const QString text(QChar(kind.unit));
  for (int i = 0; i < kKeys; ++i) {
    const auto t0 = Clock::now();
    const int paints = paintsDuring([&] {
      press(target, kind.key, text);
      settle();
    });
    samples.push_back(paints > 0 ? msSince(t0) : -1);
    between();
    if (kind.takenBack) {
      press(target, Qt::Key_Backspace, QString());
      settle();
      between();
    }
  }
  return samples;
}

// Args: size, key kind (index into kKeyKinds), 1 = ours / 0 = the peer. Ours also counts its
// whole-text allocations per key press (Backspaces included), publish and delayed work included.
void BM_Keys(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  const KeyKind& kind = kKeyKinds[state.range(1)];
  const bool ours = state.range(2) == 1;
  const int64_t at = keyLocation(text, kind);
  std::vector<double> samples;
  double copiesPerKey = 0;
  for (auto _ : state) {
    if (ours) {
      (void)SpellChecker::shared().isAvailable();  // the dictionary loaded before the first key
      // The caret is placed in a window that has sized its document, so the first key finds it
      // on screen as a writer does.
      StyledEditor editor(text, true);
      editor.placeCaret(at);
      const auto between = [&] {
        editor.queue.advance(kBetweenKeys);
        settle();
      };
      countAllocationsOfAtLeast(text.size() * sizeof(char16_t));
      samples = timeKeys(&editor.view(), kind, between);
      const int presses = kind.takenBack ? 2 * kKeys : kKeys;
      copiesPerKey = static_cast<double>(stopCountingAllocations()) / presses;
    } else {
      auto peer = makePeerEditor();
      peer->open(text);
      auto* edit = qobject_cast<QPlainTextEdit*>(peer->keyTarget());
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(static_cast<int>(at));
      edit->setTextCursor(cursor);
      edit->ensureCursorVisible();
      settle();
      samples = timeKeys(edit, kind, [] {});
    }
  }
  for (double s : samples) {
    if (s < 0) state.SkipWithError("a key press was not painted");
  }
  KeyFigures& f = keyFigures()[{state.range(0), static_cast<int>(state.range(1)), ours}];
  f = {percentile(samples, 0.5), percentile(samples, 0.99), copiesPerKey};
  state.counters["p50_ms"] = f.p50;
  state.counters["p99_ms"] = f.p99;
  if (ours) state.counters["copies_per_key"] = f.copiesPerKey;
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

// Process CPU time (user and system) in milliseconds.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kPages = 40;
constexpr int64_t kPagedSize = 200'000;
struct PagingFigure {
  double cpuPerPage = 0, wallP50 = 0;
};
std::map<bool, PagingFigure>& pagingFigures() {
  static std::map<bool, PagingFigure> all;
  return all;
}

// Arg: 1 = ours / 0 = the peer. 40 Page Down presses from the top, each with the work it leaves
// on the queue (100 ms of the queue's clock between presses, as a writer paging steadily) counted
// in its CPU time; the wall time of a press runs to its paint.
void BM_PageDown(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(kPagedSize));
  const bool ours = state.range(0) == 1;
  std::vector<double> walls;
  double cpu = 0;
  for (auto _ : state) {
    auto pageThrough = [&](QWidget* target, auto&& between) {
      const double c0 = cpuMs();
      for (int i = 0; i < kPages; ++i) {
        const auto t0 = Clock::now();
        const int paints = paintsDuring([&] {
          press(target, Qt::Key_PageDown, QString());
          settle();
        });
        walls.push_back(paints > 0 ? msSince(t0) : -1);
        between();
      }
      cpu += cpuMs() - c0;
    };
    if (ours) {
      (void)SpellChecker::shared().isAvailable();
      BenchStoreEditor editor(text, 17);
      editor.store->isSpellCheckingEnabled.set(true);
      editor.store->hasRootViewAppeared.set(true);
      editor.open(std::make_shared<MarkdownStylingService>(), true, std::make_shared<EditorScroll>());
      editor.view().setSelectedRange({0, 0});
      editor.queue.runUntilIdle();
      settle();
      editor.queue.advance(3);
      settle();
      pageThrough(&editor.view(), [&] {
        editor.queue.advance(0.1);
        settle();
      });
      editor.queue.advance(3);  // what the last press left for later, counted too
      const double c0 = cpuMs();
      settle();
      cpu += cpuMs() - c0;
    } else {
      auto peer = makePeerEditor();
      peer->open(text);
      auto* edit = qobject_cast<QPlainTextEdit*>(peer->keyTarget());
      edit->moveCursor(QTextCursor::Start);
      settle();
      pageThrough(edit, [] {});
    }
  }
  for (double w : walls) {
    if (w < 0) state.SkipWithError("a page press was not painted");
  }
  PagingFigure& f = pagingFigures()[ours];
  f = {cpu / static_cast<double>(state.iterations() * kPages), percentile(walls, 0.5)};
  state.counters["cpu_ms_per_page"] = f.cpuPerPage;
  state.counters["wall_p50_ms"] = f.wallP50;
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf(
      "\nKey press to paint (ms): ours with full styling, coordinator and spell checking; the peer QPlainTextEdit + "
      "QSyntaxHighlighter\n%10s %6s | %9s %9s | %9s %9s | %13s | %s\n",
      "units", "key", "ours p50", "ours p99", "peer p50", "peer p99", "p99 ours/peer", "copies/key");
  for (int64_t size : kKeySizes) {
    for (int kind = 0; kind < static_cast<int>(std::size(kKeyKinds)); ++kind) {
      const KeyFigures ours = keyFigures()[{size, kind, true}];
      const KeyFigures peer = keyFigures()[{size, kind, false}];
      std::printf("%10lld %6s | %9.3f %9.3f | %9.3f %9.3f | %13.2f | %.2f\n", static_cast<long long>(size),
                  kKeyKinds[kind].label, ours.p50, ours.p99, peer.p50, peer.p99,
                  peer.p99 > 0 ? ours.p99 / peer.p99 : 0, ours.copiesPerKey);
    }
  }
  std::printf("ours p99 at 1,000,000 / at 10,000:");
  for (int kind = 0; kind < static_cast<int>(std::size(kKeyKinds)); ++kind) {
    const double small = keyFigures()[{10'000, kind, true}].p99;
    std::printf(" %s %.2f", kKeyKinds[kind].label, small > 0 ? keyFigures()[{1'000'000, kind, true}].p99 / small : 0);
  }
  std::printf("\nspell checking: %s\n",
              SpellChecker::shared().isAvailable() ? SpellChecker::shared().language().c_str() : "no dictionary");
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
  const PagingFigure ours = pagingFigures()[true];
  const PagingFigure peer = pagingFigures()[false];
  std::printf(
      "\n%d Page Down presses from the top of %lld units (ours: styling, spelling, scroll service)\n%14s | %9s "
      "%9s | %s\ncpu ms / page | %9.3f %9.3f | %.2f\nwall p50 (ms) | %9.3f %9.3f | %.2f\n",
      kPages, static_cast<long long>(kPagedSize), "", "ours", "peer", "ours/peer", ours.cpuPerPage, peer.cpuPerPage,
      peer.cpuPerPage > 0 ? ours.cpuPerPage / peer.cpuPerPage : 0, ours.wallP50, peer.wallP50,
      peer.wallP50 > 0 ? ours.wallP50 / peer.wallP50 : 0);
}

void keyArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : kKeySizes) {
    for (int64_t kind = 0; kind < static_cast<int64_t>(std::size(kKeyKinds)); ++kind) {
      for (int64_t ours : {1, 0}) b->Args({size, kind, ours});
    }
  }
}
void visibleArgs(benchmark::internal::Benchmark* b) {
  for (int64_t size : {20'000, 199'999}) {
    for (int64_t ours : {1, 0}) b->Args({size, ours});
  }
}

}  // namespace

BENCHMARK(BM_Keys)->Apply(keyArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisiblePass)->Apply(visibleArgs)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmbientOverlayRefresh)->Arg(0)->Arg(100'000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenedScreenStyled)->Arg(2'000'000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Iterations(1);
