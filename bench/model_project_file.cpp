// Encoding and decoding a project file whose body is 1,000,000 UTF-16 units, beside nlohmann's
// own dump and parse of the same value as the peer.
#include <benchmark/benchmark.h>

#include <chrono>

#include "generated_prose.h"
#include "model/project_file.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kBodyUnits = 1'000'000;

std::u16string makeBody() {
  // Prose with the characters the encoder treats specially: slashes, quotes, line breaks, tabs,
  // non-ASCII letters and a surrogate pair.
  const std::u16string paragraph =
      u"She opened the door at 3/4 past nine and said \"Caf\u00E9?\" \u2014 nobody answered.\t"
      u"The stairs creaked; \U0001F56F\uFE0F the candle held.\n\n";
  return bench::repeatedPassage(paragraph, kBodyUnits);
}

FernwickProjectFile makeProject() {
  using namespace std::chrono;
  FernwickProjectFile file;
  file.document.id = platform::Uuid::random();
  file.document.title = u"Long Novel";
  file.document.body = makeBody();
  file.document.notes = u"Notes";
  file.document.createdAt = platform::Timestamp{sys_days{2024y / 1 / 1}};
  file.document.updatedAt = file.document.createdAt;
  file.editorState = FernwickProjectEditorState{0.5, 1000, 0};
  file.writingToolsFeedbackEntries = std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{};
  return file;
}

const FernwickProjectFile& project() {
  static const FernwickProjectFile file = makeProject();
  return file;
}

const std::string& encoded() {
  static const std::string text = encodeWrenloftJSON(project());
  return text;
}

void BM_EncodeProjectFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(encodeWrenloftJSON(project()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}
BENCHMARK(BM_EncodeProjectFile)->Unit(benchmark::kMillisecond);

void BM_DecodeProjectFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decodeWrenloftJSON<FernwickProjectFile>(encoded()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}
BENCHMARK(BM_DecodeProjectFile)->Unit(benchmark::kMillisecond);

// Peer: nlohmann's own pretty dump of the same JSON value (no UTF-16 conversion).
void BM_PeerNlohmannDump(benchmark::State& state) {
  const nlohmann::json value = toJson(project());
  for (auto _ : state) benchmark::DoNotOptimize(value.dump(2));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}
BENCHMARK(BM_PeerNlohmannDump)->Unit(benchmark::kMillisecond);

// Peer: nlohmann's parse alone, the floor under decoding.
void BM_PeerNlohmannParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(encoded()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded().size()));
}
BENCHMARK(BM_PeerNlohmannParse)->Unit(benchmark::kMillisecond);

}  // namespace
