// Reading a window session's local state file at relaunch, body and all: the reader that decodes
// the body straight to UTF-16 beside the general reader (the whole JSON tree, then the body
// converted from UTF-8), over the same bytes. The closing table prints direct/general.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "generated_prose.h"
#include "model/session_state_reading.h"
#include "model/wrenloft_json.h"
#include "timed_figures.h"

namespace {

using namespace wrenloft;

// The bytes of a local state file whose body is `units` units of prose with quotes, dashes,
// tabs and an emoji.
const std::string& stateFile(std::int64_t units) {
  static std::map<std::int64_t, std::string> files;
  auto& bytes = files[units];
  if (bytes.empty()) {
    const std::u16string paragraph =
        u"She opened the door at 3/4 past nine and said \"Caf\u00E9?\" \u2014 nobody answered.\t"
        u"The stairs creaked; the candle held \U0001F56F.\n\n";
    WrenloftLocalStateFile file;
    file.document.id = platform::Uuid::random();
    file.document.title = u"Novel";
    file.document.body = bench::repeatedPassage(paragraph, static_cast<std::size_t>(units));
    file.documentURLPath = "/home/writer/Novel.md";
    file.editorScrollFraction = 0.5;
    file.editorSelectionLocation = units / 2;
    file.editorSelectionLength = 0;
    bytes = encodeWrenloftJSON(file);
  }
  return bytes;
}

void BM_ReadGeneral(benchmark::State& state) {
  const std::string& bytes = stateFile(state.range(0));
  bench::timed(state, "general", [&] {
    benchmark::DoNotOptimize(decodeWrenloftJSON<WrenloftLocalStateFile>(bytes).document.body.size());
  });
}

void BM_ReadDirect(benchmark::State& state) {
  const std::string& bytes = stateFile(state.range(0));
  bench::timed(state, "direct", [&] {
    benchmark::DoNotOptimize(decodeSessionStateFile<WrenloftLocalStateFile>(bytes).document.body.size());
  });
}

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  for (const std::int64_t units : {1'000'000, 10'000'000}) {
    const double general = bench::figures()[{"general", units}];
    const double direct = bench::figures()[{"direct", units}];
    std::printf("%9lld units: direct %.1f ms, general %.1f ms, direct/general %.2f\n", static_cast<long long>(units),
                direct, general, general > 0 ? direct / general : 0.0);
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t units : {1'000'000, 10'000'000}) b->Arg(units);
  b->ArgNames({"units"})->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_ReadGeneral)->Apply(sizes);
BENCHMARK(BM_ReadDirect)->Apply(sizes);
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
