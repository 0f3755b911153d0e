// The package store at the sizes its limits allow: staging the seed on an empty root from a package
// near 16 MiB that inflates to about 60 MiB, and loading a state whose three pointers all verify.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>

#include "platform/core/clock.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/package_fixture.h"
#include "web/blocking/package_store.h"

namespace {

using namespace wrenloft;

// Incompressible bytes in every file, so the archive itself is near its 16 MiB limit.
std::string largePackage() {
  testing::ZipBuilder builder = testing::packageBuilder();
  std::mt19937_64 random(11);
  for (int file = 0; file < 60; ++file) {
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < 256 * 1024; ++i) data[i] = static_cast<char>(random());
    for (std::size_t i = 256 * 1024; i < data.size(); ++i) data[i] = "filter rule "[i % 12];
    builder.file("rulesets/bulk/" + std::to_string(file) + ".bin", std::move(data));
  }
  std::string archive = builder.build();
  if (archive.size() > kMaxPackageArchiveBytes) throw std::runtime_error("bench package over 16 MiB");
  return archive;
}

struct Seed {
  platform::TemporaryFolder folder;
  std::string archive = largePackage();
  Seed() {
    platform::writeWholeFile(folder.child("seed.zip"), archive);
    platform::writeWholeFile(folder.child("seed.txt"), testing::validFeed());
  }
  WebBlockingStoreSetup setup(const std::string& root) const {
    return {root, folder.child("seed.zip"), folder.child("seed.txt"), testing::kPackageVersion,
            platform::sha256Hex(archive)};
  }
};

void BM_EnsureCandidateOnEmptyRoot(benchmark::State& state) {
  Seed seed;
  platform::SystemWallClock clock;
  int round = 0;
  for (auto _ : state) {
    const std::string root = seed.folder.child("root" + std::to_string(round++));
    WebBlockingPackageStore store(platform::localFileSystem(), clock, seed.setup(root), nullptr);
    benchmark::DoNotOptimize(store.ensureCandidate());
  }
  state.counters["archive_MiB"] = static_cast<double>(seed.archive.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EnsureCandidateOnEmptyRoot)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadStateWithThreePointers(benchmark::State& state) {
  Seed seed;
  platform::SystemWallClock clock;
  const std::string root = seed.folder.child("root");
  {
    WebBlockingPackageStore store(platform::localFileSystem(), clock, seed.setup(root), nullptr);
    store.loadState();
    WebBlockingDiskState disk;
    for (auto* pointer : {&disk.snapshot.current, &disk.snapshot.previous, &disk.snapshot.staged}) {
      *pointer = store.stageGeneration(seed.archive, testing::feedWithBuild(static_cast<int>(disk.rejected.size())),
                                       testing::kPackageVersion, platform::sha256Hex(seed.archive), "bundled",
                                       "bundled");
      disk.rejected.push_back("x");
    }
    store.saveState(disk);
  }
  for (auto _ : state) {
    WebBlockingPackageStore store(platform::localFileSystem(), clock, seed.setup(root), nullptr);
    store.loadState();
    if (!store.disk().snapshot.current || !store.disk().snapshot.previous || !store.disk().snapshot.staged) {
      state.SkipWithError("a pointer did not verify");
    }
  }
}
BENCHMARK(BM_LoadStateWithThreePointers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
