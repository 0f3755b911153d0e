// The package store at the sizes its limits allow: staging the seed on an empty root from a package
// near 16 MiB that inflates to about 60 MiB, loading a state whose three pointers all verify,
// building the page scripts from 16 MiB of package text, and a 16 MiB download from the loopback
// server with the most memory it held.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/package_fixture.h"
#include "web/blocking/package_store.h"
#include "web/blocking/page_scripts.h"
#include "web/blocking/update_sources.h"
#include "platform/net/curl_transport.h"
#include "platform/net/loopback_server.h"

namespace {

using namespace wrenloft;

// Incompressible bytes in every file, so the archive itself is near its 16 MiB limit.
std::string largePackage() {
  testing::ZipBuilder builder = testing::packageBuilder();
  std::mt19937_64 random(11);
  // The random quarter of each 1 MiB file hardly deflates: 60 × 256 KiB is 15 MiB of archive. The
  // repeated text after it shrinks to very little, so the rest of the 60 MiB costs almost nothing
  // in the archive. More files or a larger random part would soon pass the limit checked below.
  for (int file = 0; file < 60; ++file) {
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < 256 * 1024; ++i) data[i] = static_cast<char>(random());
    for (std::size_t i = 256 * 1024; i < data.size(); ++i) data[i] = "filter rule "[i % 12];
    builder.file("rulesets/bulk/" + std::to_string(file) + ".bin", std::move(data));
  }
  std::string archive = builder.build();
  // Stops the run here, so that no benchmark ends up timing the handling of an archive above the
  // limit.
  if (archive.size() > kMaxPackageArchiveBytes) throw std::runtime_error("bench package over 16 MiB");
  return archive;
}

// The seed as files for the store to find, with the archive also kept in memory for staging
// directly and for its hash.
struct Seed {
  platform::TemporaryFolder folder;
  std::string archive = largePackage();
  Seed() {
    platform::writeWholeFile(folder.child("seed.zip"), archive);
    platform::writeWholeFile(folder.child("seed.txt"), testing::validFeed());
  }
  // Hashes the whole archive on each call, so a call inside a timed loop adds one hash of nearly
  // 16 MiB to the figure.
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
    // Each iteration gets a folder of its own, because the previous one has already been filled by
    // ensureCandidate().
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
    // This store lives only for the preparation. Its state reaches the timed loop through the disk
    // alone, so saveState must come before the block ends.
    WebBlockingPackageStore store(platform::localFileSystem(), clock, seed.setup(root), nullptr);
    store.loadState();
    WebBlockingDiskState disk;
    // The length of `rejected` serves as the build number: it is 0, 1 and 2 on the three turns, so
    // each generation is asked for with a feed of its own while the archive stays the same.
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
    // A pointer that is empty after loading fails the benchmark; otherwise a load that dropped a
    // generation would pass for a faster one.
    if (!store.disk().snapshot.current || !store.disk().snapshot.previous || !store.disk().snapshot.staged) {
      state.SkipWithError("a pointer did not verify");
    }
  }
}
BENCHMARK(BM_LoadStateWithThreePointers)->Unit(benchmark::kMillisecond)->Iterations(2);

// A package folder whose page-script inputs add up to just under 16 MiB: the same layout as the
// seed, with each of eleven scripts carrying about 1.4 MiB of plain statements.
std::string writeLargeScriptPackage(const platform::TemporaryFolder& folder) {
  const std::string root = folder.child("extension");
  const std::string secret = "3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53";
  // Each statement carries the length of the text before it, so the lines differ: the first says 0
  // and is 25 bytes long, so the second says 25. Eleven scripts of 1,500,000 bytes make 16.5
  // million, or 15.7 MiB; above roughly 1,525,000 bytes each, the total would pass 16 MiB.
  std::string filler;
  while (filler.size() < 1'500'000) filler += "a.push('filter rule " + std::to_string(filler.size()) + "');\n";
  const auto write = [&](const std::string& relative, const std::string& text) {
    const std::string path = root + "/" + relative;
    // Runs before each write because the target folder may not exist yet, nor the folders above
    // it.
    platform::localFileSystem().createDirectory(path.substr(0, path.rfind('/')));
    platform::writeWholeFile(path, text);
  };
  // Wraps the filler in a function named by the marker and called at once with the secret, the
  // same one in each scriptlet.
  const auto scriptlet = [&](const std::string& marker) {
    return "(function " + marker + "(secret) {\nconst a = [];\n" + filler + "})(\"" + secret + "\");\n";
  };
  // Names the same three rulesets as the loop below, which writes their files; the two lists have
  // to stay in step.
  write("rulesets/scriptlet-details.json",
        R"([["ublock-filters",{"MAIN":["x"]}],["easylist",{"MAIN":["x"]}],["easyprivacy",{"MAIN":["x"]}]])");
  write("rulesets/scripting/scriptlet/main/scriptlet-begin.js", scriptlet("uBOL_scriptletFrameworkBegin"));
  write("rulesets/scripting/scriptlet/main/scriptlet-end.js", scriptlet("uBOL_scriptletFrameworkEnd"));
  // Three large scripts for each of three rulesets, with the begin and end scripts above, make the
  // eleven. The JSON files and the stubs after the loop add next to nothing.
  for (const char* ruleset : {"ublock-filters", "easylist", "easyprivacy"}) {
    const std::string name = ruleset;
    write("rulesets/scripting/scriptlet/main/" + name + ".js", scriptlet("uBOL_scriptlets"));
    write(
        "rulesets/scripting/specific/" + name + ".json",
        R"({"rulesetId":")" + name +
            R"(","selectors":[".ad"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["a.example"],"hasEntities":false,"regexes":[]})");
    write("rulesets/scripting/specific/" + name + ".js",
          "(function() {\nconst specificImports = [];\nconst a = [];\n" + filler + "})();\n");
    write("rulesets/scripting/generic/" + name + ".js",
          "(function() {\nconst genericSelectorMaps = [];\nconst a = [];\n" + filler + "})();\n");
  }
  write("js/scripting/isolated-api.js", "self.isolatedAPI = {};\n");
  write("js/scripting/css-specific.js", "(function uBOL_cssSpecific() {\n})();\n");
  write("js/scripting/css-generic.js", "(function uBOL_cssGeneric() {\n})();\n");
  return root;
}

void BM_MakeUserScriptsOver16MiB(benchmark::State& state) {
  platform::TemporaryFolder folder;
  const std::string extension = writeLargeScriptPackage(folder);
  std::size_t size = 0;
  for (auto _ : state) {
    // The call is given a folder and not the texts, so reading the package files is part of the
    // time.
    const WebBlockingUserScripts scripts =
        WebBlockingLegacy::makeUserScripts(platform::localFileSystem(), extension, true, {"example.com"}, {});
    size = scripts.pageWorld.size() + scripts.isolatedWorld.size();
  }
  state.counters["scripts_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MakeUserScriptsOver16MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

// Kilobytes of one line of /proc/self/status ("VmHWM", "VmRSS").
double statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon keeps a longer field name from matching. std::stod skips the blanks and stops at
    // the unit, so "VmRSS:   5120 kB" gives 5120; a field that is not found gives 0.
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1));
  }
  return 0;
}

void BM_LoopbackDownload16MiB(benchmark::State& state) {
  platform::TemporaryFolder folder;
  // The certificate has to carry the host name used in the address below: connectTo changes where
  // curl connects, not the name it checks.
  platform::testing::makeServerCertificate(folder, {"objects.githubusercontent.com"});
  std::ofstream(folder.child("aliases.json")) << "{}";
  int port = 0;
  // Fills in `port`, so the options that point curl at the server can only be built after this.
  platform::testing::ServerProcess server = platform::testing::ServerProcess::start(
      WRENLOFT_HTTPS_TEST_SERVER,
      {folder.child("server.pem"), folder.child("server.key"), folder.child("aliases.json")}, port);
  platform::CurlTransportOptions options;
  // The empty host and port before the target match any request, so all of this client's
  // connections go to the local server.
  options.connectTo = {"::127.0.0.1:" + std::to_string(port)};
  options.extraCaFile = folder.child("ca.pem");
  const platform::HttpsClient client(std::make_shared<platform::CurlHttpTransport>(options));
  constexpr std::size_t kLimit = 16 * 1024 * 1024;

  // The most the process grew while one download ran, its body still held by the task (the copy
  // a caller takes out is the caller's).
  const auto peakGrowthKiB = [&](std::size_t size) {
    platform::ManualExecutor steps;
    platform::SerialExecutor actor{steps};
    platform::ManualExecutor worker;
    // Resets the peak resident size, so the high-water mark below is this download's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = statusKiB("VmRSS");
    const std::string sized = "https://objects.githubusercontent.com/bytes?size=" + std::to_string(size);
    platform::TaskHandle<std::string> handle = spawn(actor, downloadApproved(client, worker, sized, kLimit));
    // Alternates between the download's steps and the worker's until the task is done. A round in
    // which neither had anything to run also ends the loop, as nothing would be left to move the
    // task on.
    while (!handle.isDone() && (steps.runAll() + worker.runAll()) > 0) {
    }
    // Read before result() is called, so that a copy made there cannot raise the mark. With 40,000
    // KiB before and a peak of 57,000, the growth is 17,000 KiB, or 16.6 MiB.
    const double growth = statusKiB("VmHWM") - before;
    // A body cut short would need less memory and look like a better result, so it fails the
    // benchmark.
    if (handle.result().size() != size) state.SkipWithError("short download");
    return growth;
  };
  // The first connection also loads the trust store and sets TLS up; that is not the body's.
  const double firstConnection = peakGrowthKiB(1);
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, peakGrowthKiB(kLimit));
  server.stop();
  state.counters["peak_held_MiB"] = peak / 1024.0;
  state.counters["first_connection_MiB"] = firstConnection / 1024.0;
  state.counters["limit_MiB"] = 16;
}
BENCHMARK(BM_LoopbackDownload16MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Supplies main(), which runs the cases that the BENCHMARK lines registered during static
// initialisation. A program can hold it only once.
BENCHMARK_MAIN();
