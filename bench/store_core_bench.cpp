// Figures for the store's work on every keystroke and every settings change: publishing a
// keystroke into a long staged text, committing one into the longest committed text, and
// assigning a setting (in memory, and through the defaults file with its debounced flush).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "generated_prose.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/json_file_defaults.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

std::u16string proseBody(std::size_t units) { return bench::repeatedPassage(bench::kPlainSentence, units); }

// A store on a manual queue with do-nothing services, as the store runs before its
// neighbours are attached.
struct BenchStore {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  std::unique_ptr<platform::Defaults> defaults;
  std::shared_ptr<WrenloftStore> store;

  explicit BenchStore(std::unique_ptr<platform::Defaults> backing = std::make_unique<platform::MemoryDefaults>())
      : defaults(std::move(backing)) {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = defaults.get();
    store = WrenloftStore::create(environment, platform::Uuid::random());
  }

  // Rescheduled follow-ups leave cancelled entries behind in the manual queue; a turn drops them.
  void dropCancelledWork(benchmark::State& state, std::int64_t iteration) {
    if (iteration % 256 != 0) return;
    state.PauseTiming();
    queue.runOneTurn();
    state.ResumeTiming();
  }
};

// One keystroke at the end of a text of `units` UTF-16 units, published as the editor does:
// a fresh copy of its whole text.
void publishKeystrokes(benchmark::State& state, std::size_t units) {
  BenchStore bench;
  std::u16string text = proseBody(units);
  bench.store->handleEditorTextChange(text);
  std::int64_t iteration = 0;
  for (auto _ : state) {
    text.back() = (iteration & 1) ? u'a' : u'b';
    bench.store->handleEditorTextChange(text);
    bench.dropCancelledWork(state, ++iteration);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StageKeystrokeIntoMillionUnitText(benchmark::State& state) { publishKeystrokes(state, 1'000'000); }
BENCHMARK(BM_StageKeystrokeIntoMillionUnitText)->Unit(benchmark::kMicrosecond);

void BM_CommitKeystrokeInto199999UnitText(benchmark::State& state) { publishKeystrokes(state, 199'999); }
BENCHMARK(BM_CommitKeystrokeInto199999UnitText)->Unit(benchmark::kMicrosecond);

// The peer of the two above: a keystroke in a short text, where the fixed cost shows.
void BM_CommitKeystrokeInto2000UnitText(benchmark::State& state) { publishKeystrokes(state, 2'000); }
BENCHMARK(BM_CommitKeystrokeInto2000UnitText)->Unit(benchmark::kMicrosecond);

void assignSettings(benchmark::State& state, BenchStore& bench) {
  std::int64_t iteration = 0;
  for (auto _ : state) {
    bench.store->editorFontSize.set((iteration & 1) ? 18 : 19);
    bench.dropCancelledWork(state, ++iteration);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AssignSettingInMemory(benchmark::State& state) {
  BenchStore bench;
  assignSettings(state, bench);
}
BENCHMARK(BM_AssignSettingInMemory)->Unit(benchmark::kMicrosecond);

// Through the defaults file: the write lands in memory and re-arms the debounced flush.
void BM_AssignSettingThroughDefaultsFile(benchmark::State& state) {
  platform::TemporaryFolder folder;
  platform::ManualQueue flushQueue;
  BenchStore bench(std::make_unique<platform::JsonFileDefaults>(folder.child("defaults.json"), flushQueue));
  std::int64_t iteration = 0;
  for (auto _ : state) {
    bench.store->editorFontSize.set((iteration & 1) ? 18 : 19);
    if (++iteration % 256 == 0) {
      state.PauseTiming();
      flushQueue.runOneTurn();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssignSettingThroughDefaultsFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrenloft
