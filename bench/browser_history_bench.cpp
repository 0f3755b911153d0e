// The browser history at its limits: recording a visit into a full history (the trim path), how
// many writes a burst of 1,000 visits makes against a slow writer, and loading a History.json of
// 7.9 MB (its slashes escaped, as the writer writes them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/browser/browser_history.h"

namespace {

using namespace wrenloft;

// Fills the history before the timed loop, so a pass costs one record call on top of 10,000
// earlier visits.
void BM_RecordIntoFullHistory(benchmark::State& state) {
  platform::ManualQueue queue;
  platform::ManualExecutor held;  // writes never run: the main thread's share alone is measured
  auto history = WebBrowserHistory::create({.fileURL = "/nonexistent/History.json",
                                            .writer = [](const auto&, const auto&) {},
                                            .mainQueue = &queue,
                                            .queue = &held});
  for (int i = 0; i < 10'000; ++i) history->record("https://example.com/page/" + std::to_string(i), i);
  // The fill used times 0 to 9,999, so starting at 10,000 and adding one per pass keeps each visit
  // later than the one before.
  double time = 10'000;
  for (auto _ : state) {
    history->record("https://example.com/page/next", time);
    time += 1;
  }
  state.counters["visits"] = static_cast<double>(history->visits().size());
}
BENCHMARK(BM_RecordIntoFullHistory);

void BM_WritesForBurstAgainstSlowWriter(benchmark::State& state) {
  for (auto _ : state) {
    platform::ManualQueue queue;
    // Atomic because the writer may run on another thread, and declared ahead of the history
    // because the writer refers to it.
    std::atomic<int> writes = 0;
    auto history = WebBrowserHistory::create(
        {.fileURL = "/nonexistent/History.json",
         .writer = [&](const auto&, const auto&) {
           ++writes;
           // At 50 ms a write, one write per visit would take 1,000 × 50 ms = 50 s in sequence; a
           // lower count shows visits sharing writes.
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
         },
         .mainQueue = &queue});
    for (int i = 0; i < 1'000; ++i) history->record("https://example.com/" + std::to_string(i), i);
    // The count is read once writing has ended; until then the main queue is run by hand, and the
    // 1 ms sleep keeps the poll from spinning.
    while (history->isWriting()) {
      queue.runUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["writes"] = writes.load();
  }
}
BENCHMARK(BM_WritesForBurstAgainstSlowWriter)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadLargeHistory(benchmark::State& state) {
  platform::TemporaryFolder folder;
  const std::string path = folder.child("History.json");
  std::vector<WebHistoryVisit> visits;
  for (int i = 0; i < 10'000; ++i) {
    // Escaping turns the 360 slashes into 720 bytes, 7.2 MB over 10,000 visits; the .5 gives each
    // time a fraction to parse.
    visits.push_back({"https://example.com/" + std::to_string(i) + "/" + std::string(360, '/'), 700'000'000.5 + i});
  }
  const std::string bytes = WebBrowserHistory::encode(visits);
  platform::writeWholeFile(path, bytes);
  platform::ManualQueue queue;
  for (auto _ : state) {
    auto history = WebBrowserHistory::create({.fileURL = path, .mainQueue = &queue});
    // A refused file would give a time for a load that failed, so the run reports an error
    // instead.
    if (history->requiresReset()) state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(history->visits().size());
  }
  state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_LoadLargeHistory)->Unit(benchmark::kMillisecond);

}  // namespace
