// Reopening a document at its saved caret (90 % down the text), offscreen on a manual queue:
// making the writer's editor to the window's reveal and to the end of the launch restore
// (wall time of the work only; the queue's delays are skipped), with the paragraphs laid out at
// each point, beside a QPlainTextEdit opening the same text to its first paint. At 10,000,
// 200,000 and 1,000,000 UTF-16 units. Figures are milliseconds (counters); the summary prints
// the ratios to the peer.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/store_editor_value.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "platform/text/layout_manager.h"
#include "platform/text/qt/scroll_view.h"
#include "store/wrenloft_store.h"
#include "bench_store_editor.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

struct Figures {
  double reveal = 0;
  double completion = 0;
  double paragraphsAtReveal = 0;
  double paragraphsAtCompletion = 0;
  double peerOpen = 0;
};
std::map<int64_t, Figures>& figures() {
  static std::map<int64_t, Figures> all;
  return all;
}

// A store as the session restore leaves it for a saved caret, and the editor made over it.
struct Relaunch : BenchStoreEditor {
  Clock::time_point start;
  double revealedAt = -1;
  size_t paragraphsAtReveal = 0;

  Relaunch(const std::u16string& text, platform::Range16 caret) : BenchStoreEditor(text) {
    store->editorSelection.set(caret);
    store->pendingEditorSelection.set(caret);
    store->pendingEditorSelectionShouldScroll.set(true);
    store->launchRestoreSource.set(u"selection");
    store->launchRestoreSelection.set(caret);
    store->isWindowReadyForDisplay.set(false);
    store->hasRootViewAppeared.set(true);
  }
  // Makes the editor in a shown window; the reveal is timed when the store raises its flag.
  void make() {
    start = Clock::now();
    host = EditorHost::make(
        store->registrar(),
        [this] {
          WrenloftTextEditor value = makeStoreEditorValue(*store);
          value.markWindowReadyForDisplay = [this, mark = value.markWindowReadyForDisplay] {
            if (revealedAt < 0) {
              revealedAt = msSince(start);
              paragraphsAtReveal = host ? host->textView()->layoutManager().laidOutParagraphCount() : 0;
            }
            mark();
          };
          return value;
        },
        {&queue, &undo, std::make_shared<MarkdownStylingService>(SearchHighlightPainter{}),
         std::make_shared<EditorScroll>()});
    host->scrollView()->resize(1000, 800);
    host->scrollView()->show();
    if (revealedAt >= 0 && paragraphsAtReveal == 0) {
      paragraphsAtReveal = host->textView()->layoutManager().laidOutParagraphCount();
    }
  }
  // Turns the queue and the event loop until the launch restore ends; the work's wall time.
  double runToCompletion() {
    double work = msSince(start);
    for (int step = 0; step < 400 && !host->coordinator()->launchRestoreCompleted; ++step) {
      const auto t0 = Clock::now();
      queue.advance(0.01);
      QApplication::processEvents();
      work += msSince(t0);
    }
    return work;
  }
};

void BM_RelaunchAtSavedCaret(benchmark::State& state) {
  app();
  const auto units = static_cast<size_t>(state.range(0));
  const std::u16string text = generateProse(units);
  const platform::Range16 caret{static_cast<int64_t>(units * 9 / 10), 0};
  std::vector<double> reveals, completions;
  double paragraphsAtReveal = 0, paragraphsAtCompletion = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      Relaunch r(text, caret);
      r.make();
      reveals.push_back(r.revealedAt);
      completions.push_back(r.runToCompletion());
      if (!r.host->coordinator()->launchRestoreCompleted) state.SkipWithError("the launch restore did not end");
      paragraphsAtReveal = static_cast<double>(r.paragraphsAtReveal);
      paragraphsAtCompletion = static_cast<double>(r.host->textView()->layoutManager().laidOutParagraphCount());
    }
  }
  Figures& f = figures()[state.range(0)];
  f.reveal = percentile(reveals, 0.5);
  f.completion = percentile(completions, 0.5);
  f.paragraphsAtReveal = paragraphsAtReveal;
  f.paragraphsAtCompletion = paragraphsAtCompletion;
  state.counters["reveal_ms"] = f.reveal;
  state.counters["completion_ms"] = f.completion;
  state.counters["paragraphs_at_reveal"] = paragraphsAtReveal;
  state.counters["paragraphs_at_completion"] = paragraphsAtCompletion;
}

// The peer: QPlainTextEdit + QSyntaxHighlighter opening the same text to its first paint.
void BM_PeerOpen(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(static_cast<size_t>(state.range(0)));
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<EditorUnderTest> editor;
      const auto t0 = Clock::now();
      const int paints = paintsDuring([&] {
        editor = makePeerEditor();
        editor->open(text);
      });
      samples.push_back(msSince(t0));
      if (paints == 0) state.SkipWithError("the peer painted nothing");
    }
  }
  figures()[state.range(0)].peerOpen = percentile(samples, 0.5);
  state.counters["open_ms"] = figures()[state.range(0)].peerOpen;
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  for (const auto& [units, f] : figures()) {
    std::printf("%8lld units: reveal %.1f ms, completion %.1f ms, peer first paint %.1f ms; reveal/peer %.2f; "
                "paragraphs laid out at reveal %.0f, at completion %.0f\n",
                static_cast<long long>(units), f.reveal, f.completion, f.peerOpen,
                f.peerOpen > 0 ? f.reveal / f.peerOpen : 0.0, f.paragraphsAtReveal, f.paragraphsAtCompletion);
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t units : {10'000, 200'000, 1'000'000}) b->Arg(units);
  b->ArgNames({"units"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RelaunchAtSavedCaret)->Apply(sizes);
BENCHMARK(BM_PeerOpen)->Apply(sizes);
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
