// What a hostile file on disk costs the reader that meets it: each must be refused with a clear
// error in well under 100 ms of CPU. Beside them, the sidecar of a long book read as usual and
// a sidecar at the size cap, for scale.
#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "persistence/sync_file_reader.h"
#include "platform/core/log.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/json_file_defaults.h"

namespace {

using namespace wrenloft;

void readSidecar(benchmark::State& state, const std::string& contents) {
  platform::TemporaryFolder folder;
  const std::string path = folder.child(".Draft.wrenloft-sync.json");
  platform::writeWholeFile(path, contents);
  for (auto _ : state) {
    auto read = readSidecarForSync(platform::localFileSystem(), path);
    benchmark::DoNotOptimize(read);
  }
}

void BM_SidecarNestedAMillionDeep(benchmark::State& state) {
  readSidecar(state, std::string(1'000'000, '[') + std::string(1'000'000, ']'));
}
BENCHMARK(BM_SidecarNestedAMillionDeep)->Unit(benchmark::kMillisecond);

void BM_SidecarAtTheSizeCapOfSmallArrays(benchmark::State& state) {
  std::string text = "[";
  while (text.size() + 8 < kSyncFileReadLimit) text += "[0],";
  readSidecar(state, text + "0]");
}
BENCHMARK(BM_SidecarAtTheSizeCapOfSmallArrays)->Unit(benchmark::kMillisecond);

void BM_SidecarOfALongBook(benchmark::State& state) {
  // About the text of a long novel (3 MB).
  const std::string body(3 * 1024 * 1024, 'x');
  readSidecar(state, "{\"body\": \"" + body + "\"}");
}
BENCHMARK(BM_SidecarOfALongBook)->Unit(benchmark::kMillisecond);

void BM_SidecarThatIsAFifo(benchmark::State& state) {
  platform::TemporaryFolder folder;
  const std::string path = folder.child(".Draft.wrenloft-sync.json");
  ::mkfifo(path.c_str(), 0600);
  for (auto _ : state) {
    auto read = readSidecarForSync(platform::localFileSystem(), path);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SidecarThatIsAFifo)->Unit(benchmark::kMicrosecond);

void loadDefaults(benchmark::State& state, const std::string& contents, bool fifo) {
  // Each load logs its refusal; the figures are what matters here.
  const platform::log::Sink previous = platform::log::setSink([](std::string_view) {});
  platform::TemporaryFolder folder;
  const std::string path = folder.child("defaults.json");
  platform::ManualQueue queue;
  auto clock = std::make_shared<platform::ManualWallClock>(platform::WallTime(std::chrono::seconds(1'772'359'200)));
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(path.c_str());
    if (fifo) {
      ::mkfifo(path.c_str(), 0600);
    } else {
      platform::writeWholeFile(path, contents);
    }
    state.ResumeTiming();
    platform::JsonFileDefaults defaults(path, queue, platform::localFileSystem(), clock);
    benchmark::DoNotOptimize(defaults.keys());
    state.PauseTiming();
    for (const std::string& name : platform::folderEntries(folder.path())) ::unlink(folder.child(name).c_str());
    state.ResumeTiming();
  }
  platform::log::setSink(previous);
}

void BM_DefaultsOf100000NestedArrays(benchmark::State& state) {
  loadDefaults(state, std::string(100'000, '[') + std::string(100'000, ']'), false);
}
BENCHMARK(BM_DefaultsOf100000NestedArrays)->Unit(benchmark::kMillisecond);

void BM_DefaultsThatAreAFifo(benchmark::State& state) { loadDefaults(state, {}, true); }
BENCHMARK(BM_DefaultsThatAreAFifo)->Unit(benchmark::kMicrosecond);

}  // namespace
