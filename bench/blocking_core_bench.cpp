// The content-blocking core at the sizes its limits allow: a feed of 8 MiB and 100,000 rows turned
// into rule shards, a 16 MiB package that inflates to about 96 MiB validated and re-verified on
// disk, and a deflate bomb. Besides the time, each prints the peak resident memory it added
// (goal: under archive + extracted size + 20 %), and the bomb how many bytes were inflated before
// it was refused (goal: at most 96 MiB + 16 KiB).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/archive/zip_reader.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/content_rules.h"
#include "web/blocking/generation_files.h"
#include "web/blocking/package_fixture.h"

namespace {

using namespace wrenloft;

constexpr double kMiB = 1024.0 * 1024.0;

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
double statusKilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
  }
  return 0;
}

// The peak resident size reached after this point, above the resident size at this point.
class PeakMemory {
 public:
  PeakMemory() {
    // Freed heap handed back first, so it cannot be reused unseen and hide the real peak.
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
    baseline_ = statusKilobytes("VmRSS");
  }
  double addedMiB() const { return (statusKilobytes("VmHWM") - baseline_) / 1024.0; }

 private:
  double baseline_ = 0;
};

// An 8 MiB feed of exactly 100,000 rows: a header, a version line, 5,000 exceptions and the rest
// blocked domains, each row padded to the same length.
std::string largeFeed() {
  constexpr std::size_t kRows = WebBlockingLegacy::kMaxFeedRows;
  constexpr std::size_t kRowBytes = WebBlockingLegacy::kMaxFeedBytes / kRows;  // 83
  std::string feed = "[Adblock Plus]\n! Version: 2025.1214.0930.1\n";
  for (std::size_t row = 2; row < kRows; ++row) {
    const bool exception = row % 20 == 0;
    const std::string prefix = exception ? "@@||" : "||";
    const std::string tail = ".r" + std::to_string(row) + ".example^\n";
    const std::size_t pad = kRowBytes - prefix.size() - tail.size();
    // Two labels, each well under 63 letters.
    feed += prefix + std::string(pad / 2, 'a') + "." + std::string(pad - pad / 2 - 1, 'b') + tail;
  }
  return feed;
}

// The valid package with 95 more files of 1 MiB each: about 1/6 random bytes, the rest a
// repeated pattern, so the archive stays under 16 MiB while it inflates to about 96 MiB.
std::string largePackage() {
  testing::ZipBuilder builder = testing::packageBuilder();
  std::mt19937_64 random(7);
  for (int file = 0; file < 95; ++file) {
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < 160 * 1024; ++i) data[i] = static_cast<char>(random());
    for (std::size_t i = 160 * 1024; i < data.size(); ++i) data[i] = "filter rule "[i % 12];
    builder.file("rulesets/bulk/" + std::to_string(file) + ".bin", std::move(data));
  }
  std::string archive = builder.build();
  if (archive.size() > kMaxPackageArchiveBytes) throw std::runtime_error("bench package over 16 MiB");
  return archive;
}

// The valid package plus one entry that declares 96 MiB less the package's own files and
// inflates to 200 MiB of zeros.
std::string bombPackage(std::uint64_t& declared) {
  testing::ZipBuilder builder = testing::packageBuilder();
  std::uint64_t others = 0;
  for (const auto& entry : builder.entries) others += entry.data.size();
  declared = kMaxPackageExpandedBytes - others;
  builder.file("bomb.bin", std::string(200u << 20, '\0'));
  builder.entries.back().uncompressedSize = static_cast<std::uint32_t>(declared);
  return builder.build();
}

void BM_ConvertLargestFeed(benchmark::State& state) {
  const std::string feed = largeFeed();
  std::size_t shards = 0;
  PeakMemory peak;
  for (auto _ : state) {
    const std::vector<std::string> rules = WebBlockingLegacy::makeContentRules(feed, true, {}, {}, true);
    shards = rules.size();
    benchmark::DoNotOptimize(rules.data());
  }
  state.counters["feed_MiB"] = static_cast<double>(feed.size()) / kMiB;
  state.counters["shards"] = static_cast<double>(shards);
  state.counters["peak_added_MiB"] = peak.addedMiB();
}
BENCHMARK(BM_ConvertLargestFeed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ValidateLargestPackage(benchmark::State& state) {
  const std::string archive = largePackage();
  std::uint64_t extracted = 0;
  PeakMemory peak;
  for (auto _ : state) {
    const WebBlockingPackageFiles files = validateExtensionArchive(archive, testing::kPackageVersion);
    extracted = 0;
    for (const auto& [path, bytes] : files) extracted += bytes.size();
  }
  state.counters["archive_MiB"] = static_cast<double>(archive.size()) / kMiB;
  state.counters["extracted_MiB"] = static_cast<double>(extracted) / kMiB;
  state.counters["peak_added_MiB"] = peak.addedMiB();
  state.counters["peak_goal_MiB"] = (static_cast<double>(archive.size() + extracted) / kMiB) * 1.2;
}
BENCHMARK(BM_ValidateLargestPackage)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_VerifyLargestGeneration(benchmark::State& state) {
  platform::TemporaryFolder folder;
  platform::FileSystem& fileSystem = platform::localFileSystem();
  const std::string root = folder.child("Blocking");
  WebBlockingGeneration generation;
  {
    const std::string archive = largePackage();
    generation = testing::stageTestGeneration(fileSystem, root, archive, testing::validFeed());
  }
  const WebBlockingGenerationFiles files(fileSystem, root);
  PeakMemory peak;
  for (auto _ : state) files.verifyGeneration(generation);
  state.counters["peak_added_MiB"] = peak.addedMiB();
}
BENCHMARK(BM_VerifyLargestGeneration)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DeflateBombRefusal(benchmark::State& state) {
  std::uint64_t declared = 0;
  const std::string archive = bombPackage(declared);
  PeakMemory peak;
  std::string reason;
  for (auto _ : state) {
    try {
      validateExtensionArchive(archive, testing::kPackageVersion);
    } catch (const WebBlockingPackageError& error) {
      reason = error.reason();
    }
  }
  if (reason != "expanded stream size limit") state.SkipWithError(("not refused as a bomb: " + reason).c_str());

  // How far the bomb entry inflates under the same stop rule, counted chunk by chunk.
  const platform::ZipReader reader(archive);
  std::uint64_t inflated = 0;
  try {
    reader.extract(reader.entries().size() - 1, kPackageExtractionChunk, [&](std::string_view chunk) {
      inflated += chunk.size();
      if (inflated > declared) throw std::length_error("stop");
    });
  } catch (const std::length_error&) {
  }
  state.counters["archive_KiB"] = static_cast<double>(archive.size()) / 1024.0;
  // The package's other files inflate too, before the bomb entry is reached.
  const std::uint64_t total = kMaxPackageExpandedBytes - declared + inflated;
  state.counters["bomb_inflated_MiB"] = static_cast<double>(total) / kMiB;
  state.counters["bomb_inflated_bytes"] = static_cast<double>(total);
  state.counters["bomb_goal_MiB"] = static_cast<double>(kMaxPackageExpandedBytes + kPackageExtractionChunk) / kMiB;
  state.counters["peak_added_MiB"] = peak.addedMiB();
}
BENCHMARK(BM_DeflateBombRefusal)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
