// The bottom bar's costs, offscreen: one whole evaluation (its flags, the timer and the word
// count) with a 1,000,000-unit document wholly selected, whose selected words are counted, beside
// that count alone; and how often each of its views evaluates while the writer types 100
// characters and the timer ticks ten times. Figures are milliseconds unless named otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"
#include "generated_prose.h"
#include "ui/writer_bottom_bar.h"
#include "ui/writing_stats_control.h"
#include "ui/writing_timer_control.h"

using namespace wrenloft;

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_bottom_bar_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A store on manual doubles holding `text`, and the bar over it, 1300 wide.
struct BarOnStore {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  std::shared_ptr<WrenloftStore> store;
  std::unique_ptr<WriterBottomBar> bar;

  explicit BarOnStore(const std::u16string& text) {
    application();
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->commitEditorBody(text, false, true);
    queue.runUntilIdle();
    bar = std::make_unique<WriterBottomBar>(*store, BottomBarServices{&queue, nullptr, nullptr});
    bar->resize(1300, WriterBottomBar::kHeight);
    bar->show();
    queue.runUntilIdle();
  }
  ~BarOnStore() { bar.reset(); }
};

void BM_BarEvaluationWholeMillionSelected(benchmark::State& state) {
  BarOnStore fixture(bench::repeatedPassage(bench::kPlainSentence, 1'000'000));
  fixture.store->editorSelection.set({0, 1'000'000});
  fixture.queue.runUntilIdle();
  for (auto _ : state) fixture.bar->evaluateNow();
  state.counters["selectedWords"] = double(fixture.store->selectedTextWordCount());
}
BENCHMARK(BM_BarEvaluationWholeMillionSelected)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The store's own count of the selected words, which the evaluation above includes.
void BM_SelectedWordCountAlone(benchmark::State& state) {
  BarOnStore fixture(bench::repeatedPassage(bench::kPlainSentence, 1'000'000));
  fixture.store->editorSelection.set({0, 1'000'000});
  for (auto _ : state) benchmark::DoNotOptimize(fixture.store->selectedTextWordCount());
}
BENCHMARK(BM_SelectedWordCountAlone)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Not a timing: the evaluations of each view over 100 typed characters, then ten ticks.
void BM_EvaluationsWhileTypingAndTicking(benchmark::State& state) {
  for (auto _ : state) {
    BarOnStore fixture(bench::repeatedPassage(bench::kPlainSentence, 10'000));
    std::u16string text = fixture.store->currentEditorBody();
    const int barBefore = fixture.bar->evaluations();
    const int timerBefore = fixture.bar->timer().evaluations();
    const int statsBefore = fixture.bar->statistics().evaluations();
    for (int key = 0; key < 100; ++key) {
      text += u'x';
      fixture.store->editorTextAndSelectionDidChange(text, {static_cast<std::int64_t>(text.size()), 0});
      fixture.queue.runOneTurn();
      fixture.queue.runOneTurn();
    }
    const int barTyping = fixture.bar->evaluations() - barBefore;
    const int timerTyping = fixture.bar->timer().evaluations() - timerBefore;
    const int statsTyping = fixture.bar->statistics().evaluations() - statsBefore;
    fixture.store->startWritingTimer();
    fixture.queue.runUntilIdle();
    const int barTicks = fixture.bar->evaluations();
    const int timerTicks = fixture.bar->timer().evaluations();
    const int statsTicks = fixture.bar->statistics().evaluations();
    for (int tick = 0; tick < 10; ++tick) fixture.queue.advance(1);
    state.counters["typing.bar"] = barTyping;
    state.counters["typing.timer"] = timerTyping;
    state.counters["typing.statistics"] = statsTyping;
    state.counters["ticks.bar"] = fixture.bar->evaluations() - barTicks;
    state.counters["ticks.timer"] = fixture.bar->timer().evaluations() - timerTicks;
    state.counters["ticks.statistics"] = fixture.bar->statistics().evaluations() - statsTicks;
  }
}
BENCHMARK(BM_EvaluationsWhileTypingAndTicking)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
