// Figures for the platform work done on every sync check and autosave: hashing a long body,
// writing a file atomically (with its fsyncs) and flushing the user defaults.
#include <benchmark/benchmark.h>

#include <string>

#include "generated_prose.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/json_file_defaults.h"

namespace wrenloft::platform {
namespace {

// Every call builds a new string, so callers make the text once, ahead of their timed loop.
std::u16string proseBody(std::size_t units) { return wrenloft::bench::repeatedPassage(wrenloft::bench::kPlainSentence, units); }

void BM_Sha256HexOfText(benchmark::State& state) {
  const std::u16string body = proseBody(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sha256Hex(std::u16string_view(body)));
  // Throughput counts two bytes per UTF-16 unit: the 200'000 argument reports 400,000 bytes per
  // iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_Sha256HexOfText)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_AtomicWrite(benchmark::State& state) {
  TemporaryFolder folder;
  const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
  const std::string path = folder.child("autosave.json");
  // The path stays the same, so after the first iteration each write replaces an existing file
  // instead of creating one.
  for (auto _ : state) writeFileAtomically(path, bytes, {.mode = 0600});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AtomicWrite)->Arg(4 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_DefaultsFlush(benchmark::State& state) {
  TemporaryFolder folder;
  ManualQueue queue;
  // The folder and queue are declared before the defaults that use them, so they are destroyed
  // after them.
  JsonFileDefaults defaults(folder.child("Wrenloft/defaults.json"), queue);
  // These 200 keys are set outside the timed loop, so a flush is measured with a populated store
  // rather than a single entry.
  for (int i = 0; i < 200; ++i) defaults.setString("settings.key" + std::to_string(i), "value");
  int round = 0;
  for (auto _ : state) {
    // The counter takes a new value each round (1, 2, 3 and so on), so every flush has a changed
    // setting to write.
    defaults.setInteger("settings.counter", ++round);
    defaults.flush();
  }
}
BENCHMARK(BM_DefaultsFlush)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenloft::platform
