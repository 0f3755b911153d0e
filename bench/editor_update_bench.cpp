// The editor's update pass, offscreen, on a manual queue: an idle pass (nothing changed) at
// 10,000 and 1,000,000 UTF-16 units, making a 1,000,000-unit editor at a saved selection beside a
// bare text view opening the same text, moving to the next find match at 300,000 units, and
// replace-all of 10,000 matches in 1,000,000 units. Figures are milliseconds (counters).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/store_editor_value.h"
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

// The editor over a store, shown without the keyboard.
struct StoreEditor : BenchStoreEditor {
  explicit StoreEditor(const std::u16string& text) : BenchStoreEditor(text) {}
  void open() { BenchStoreEditor::open(nullptr, false); }
};

void BM_IdleUpdatePass(benchmark::State& state) {
  app();
  StoreEditor editor(generateProse(static_cast<size_t>(state.range(0))));
  editor.open();
  editor.queue.advance(5);
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const auto t0 = Clock::now();
      editor.host->updateNow();
      samples.push_back(msSince(t0));
    }
  }
  state.counters["p50_ms"] = percentile(samples, 0.5);
}
BENCHMARK(BM_IdleUpdatePass)->Arg(10'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bare text view opening `text` in a window of the editor's size, until it has painted.
double openBareView(const std::u16string& text) {
  platform::UndoManager undo{nullptr};
  auto scroll = std::make_unique<platform::ScrollView>();
  const auto t0 = Clock::now();
  auto* view = new platform::TextView(&undo);
  view->setString(text);
  scroll->setDocumentView(view);
  scroll->resize(1000, 800);
  scroll->show();
  settle();
  return msSince(t0);
}

// Our editor at a saved selection in the middle of `text`, until it has painted.
double openEditorAtSavedSelection(const std::u16string& text) {
  StoreEditor editor(text);
  editor.store->launchRestoreSource.set(u"selection");
  editor.store->launchRestoreSelection.set(platform::Range16{static_cast<int64_t>(text.size() / 2), 0});
  const auto t0 = Clock::now();
  editor.open();
  return msSince(t0);
}

// Our editor at a saved selection beside the bare text view opening the same text. What the
// process loads once (fonts, styles, the spelling dictionary's loading thread) is loaded before
// either is timed, and the two take turns, so neither pays for going first or for the state the
// allocator was left in; the median of five opens of each is printed.
void BM_MakeAtSavedSelection(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(1'000'000);
  openBareView(u"warm");
  openEditorAtSavedSelection(u"warm");
  for (auto _ : state) {
    std::vector<double> editor;
    std::vector<double> bare;
    for (int i = 0; i < 5; ++i) {
      editor.push_back(openEditorAtSavedSelection(text));
      bare.push_back(openBareView(text));
    }
    state.counters["editor_open_ms"] = percentile(editor, 0.5);
    state.counters["bare_open_ms"] = percentile(bare, 0.5);
  }
}
BENCHMARK(BM_MakeAtSavedSelection)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NextFindMatch(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(300'000);
  StoreEditor editor(text);
  std::vector<platform::Range16> matches;
  for (size_t at = text.find(u"the"); at != std::u16string::npos && matches.size() < 2000; at = text.find(u"the", at + 3)) {
    matches.push_back({static_cast<int64_t>(at), 3});
  }
  editor.store->searchMatchRanges.set(matches);
  editor.store->activeSearchMatchIndex.set(0);
  editor.open();
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 1; i < 40; ++i) {
      editor.store->activeSearchMatchIndex.set(i);
      const auto t0 = Clock::now();
      editor.queue.runUntilIdle();
      samples.push_back(msSince(t0));
    }
  }
  state.counters["p50_ms"] = percentile(samples, 0.5);
}
BENCHMARK(BM_NextFindMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state) {
  app();
  const std::u16string text = generateProse(1'000'000);
  StoreEditor editor(text);
  editor.open();
  std::vector<platform::Range16> matches;
  for (size_t at = 0; matches.size() < 10'000 && at + 3 < text.size(); at += 97) {
    matches.push_back({static_cast<int64_t>(at), 3});
  }
  for (auto _ : state) {
    EditorTextCommand command = EditorTextCommand::replaceSearchMatches(matches, u"word");
    editor.store->pendingEditorTextCommand.mutate([&](auto& pending) { pending = std::move(command); });
    editor.store->pendingEditorTextCommandID.set(editor.store->pendingEditorTextCommandID.peek() + 1);
    const auto t0 = Clock::now();
    editor.queue.runUntilIdle();
    state.counters["replace_ms"] = msSince(t0);
  }
}
BENCHMARK(BM_ReplaceAll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
