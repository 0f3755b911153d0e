// Typing with a screen reader listening: a letter typed into the middle of a 2,000,000-unit
// manuscript, in the editor the window places (text view, coordinator, store, Markdown styling,
// spell checking), from the key event to its paint, without and with an active assistive
// technology. With one, every text and caret event the view sends is answered as the platform's
// bridge and a screen reader answer it (the event's text, the caret, and the character, word
// and line at the caret), inside the key's time, which is more than a reader costs the window
// (its questions come later, over the bus). Both run in turns of 20 keys on one editor, so the
// machine's load falls on both alike. Figures are milliseconds.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench_store_editor.h"
#include "editor/spell_checker.h"
#include "editor/styling/markdown_styling_service.h"
#include "large_allocations.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/qt/text_view_accessible.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

constexpr int64_t kUnits = 2'000'000;
constexpr int kKeysEach = 400;
constexpr int kTurn = 20;
// Media-clock time between key presses: each press starts a new typing burst, so its publish
// and the rest of its delayed work run (untimed) before the next.
constexpr double kBetweenKeys = 0.7;

struct ReaderTally {
  int events = 0;
  int64_t answeredUnits = 0;  // what the answers carried, so none of them is optimised away
};
ReaderTally& tally() {
  static ReaderTally t;
  return t;
}

// What the bridge reads of each event, then what a screen reader asks after a caret move.
void answerAsAReader(QAccessibleEvent* event) {
  ReaderTally& t = tally();
  ++t.events;
  QAccessibleTextInterface* text = event->accessibleInterface()->textInterface();
  switch (event->type()) {
    case QAccessible::TextInserted:
      t.answeredUnits += static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().size();
      break;
    case QAccessible::TextRemoved:
      t.answeredUnits += static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved().size();
      break;
    case QAccessible::TextUpdated:
      t.answeredUnits += static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted().size();
      break;
    case QAccessible::TextCaretMoved: {
      const int caret = text->cursorPosition();
      int start = 0, end = 0;
      for (QAccessible::TextBoundaryType type :
           {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
        t.answeredUnits += text->textAtOffset(caret, type, &start, &end).size();
      }
      t.answeredUnits += text->characterRect(caret).width();
      break;
    }
    default: break;
  }
}

void setReaderActive(bool on) {
  platform::setTextViewEventSink(on ? &answerAsAReader : nullptr);
  QAccessible::setActive(on);
}

struct Figures {
  double p50 = 0, p99 = 0, eventsPerKey = 0, copiesPerKey = 0;
};
Figures& figures(bool withReader) {
  static Figures off, on;
  return withReader ? on : off;
}

void BM_LetterIn2MillionUnits(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(kUnits));
  std::vector<double> samples[2];
  int copies[2] = {0, 0};
  int events = 0;
  for (auto _ : state) {
    (void)SpellChecker::shared().isAvailable();  // the dictionary loaded before the first key
    BenchStoreEditor editor(text, 17);
    editor.store->isSpellCheckingEnabled.set(true);
    editor.open(std::make_shared<MarkdownStylingService>(), true, nullptr, true);
    editor.view().setSelectedRange({kUnits / 2, 0});
    editor.view().scrollRangeToVisible({kUnits / 2, 0});
    settle();
    editor.queue.advance(3);
    settle();
    QWidget* target = &editor.view();
    for (int i = 0; i < 2 * kKeysEach; ++i) {
      const bool withReader = (i / kTurn) % 2 == 1;
      setReaderActive(withReader);
      const int eventsBefore = tally().events;
      countAllocationsOfAtLeast(text.size() * sizeof(char16_t));
      const auto t0 = Clock::now();
      const int paints = paintsDuring([&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(target, &up);
        settle();
      });
      samples[withReader].push_back(paints > 0 ? msSince(t0) : -1);
      editor.queue.advance(kBetweenKeys);
      settle();
      copies[withReader] += stopCountingAllocations();
      if (withReader) events += tally().events - eventsBefore;
    }
    setReaderActive(false);
  }
  for (const auto& s : samples) {
    for (double v : s) {
      if (v < 0) state.SkipWithError("a key press was not painted");
    }
  }
  for (bool withReader : {false, true}) {
    const double keys = static_cast<double>(samples[withReader].size());
    figures(withReader) = {percentile(samples[withReader], 0.5), percentile(samples[withReader], 0.99),
                           withReader ? events / keys : 0, copies[withReader] / keys};
  }
  state.counters["p99_ms_without_reader"] = figures(false).p99;
  state.counters["p99_ms_with_reader"] = figures(true).p99;
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  const Figures off = figures(false);
  const Figures on = figures(true);
  std::printf(
      "\nA letter typed into the middle of %lld units, key to paint (ms), %d keys each: without and with an active "
      "screen reader\n%16s | %9s %9s | %10s | %s\n%16s | %9.3f %9.3f | %10.2f | %.2f\n%16s | %9.3f %9.3f | %10.2f | "
      "%.2f\np99 with / without: %.2f (goal: at most 2)\n",
      static_cast<long long>(kUnits), kKeysEach, "", "p50", "p99", "events/key", "whole-text copies/key",
      "without a reader", off.p50, off.p99, off.eventsPerKey, off.copiesPerKey, "with a reader", on.p50, on.p99,
      on.eventsPerKey, on.copiesPerKey, off.p99 > 0 ? on.p99 / off.p99 : 0);
}

}  // namespace

BENCHMARK(BM_LetterIn2MillionUnits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Iterations(1);
