// The compatible engine's rule lists at their limits: compiling 32 maximal shards (each 1,000 block
// rules before 9,000 exception rules: 8,999 from the feed and the site exception) and a 100,000-domain feed, their size on disk, a second
// install's look-up of the compiled files, and the decision per request on the main thread over
// 10^6 addresses (goal: median < 5 µs, p99 < 20 µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/web/content_controller.h"
#include "platform/web/rule_list_store.h"
#include "web/blocking/blocking_runtime.h"
#include "web/blocking/content_rules.h"

namespace {

using namespace wrenloft;
using Clock = std::chrono::steady_clock;

// Each exception is a subdomain of the blocked domain with the same number, so it overlaps a real
// block rule as long as `excepted` is not above `blocked`. For i = 100 the rows name
// ads100.tracker3.example and ok100.ads100.tracker3.example, as 100 % 97 is 3.
std::string feedOf(std::size_t blocked, std::size_t excepted) {
  std::string feed;
  for (std::size_t i = 0; i < blocked; ++i) feed += "||ads" + std::to_string(i) + ".tracker" + std::to_string(i % 97) + ".example^\n";
  for (std::size_t i = 0; i < excepted; ++i) feed += "@@||ok" + std::to_string(i) + ".ads" + std::to_string(i) + ".tracker" + std::to_string(i % 97) + ".example^\n";
  return feed;
}

// The folder is declared first and so destroyed last: the lists are released before the folder
// that holds their files.
struct Compiled {
  platform::TemporaryFolder folder;
  std::vector<std::shared_ptr<const platform::RuleList>> lists;
  std::uint64_t bytes = 0;
};

// Builds the shards of a feed and compiles every one into `compiled.folder`.
void compileAll(Compiled& compiled, const std::string& feed) {
  const std::vector<std::string> shards = WebBlockingLegacy::makeContentRules(feed, true, {"news.example"}, {}, true);
  platform::RuleListStore store(platform::localFileSystem(), compiled.folder.path());
  // A benchmark may call this again with the same `compiled`, so lists and byte count start afresh
  // instead of adding up over iterations.
  compiled.lists.clear();
  for (std::size_t i = 0; i < shards.size(); ++i) {
    compiled.lists.push_back(store.compile(ruleListIdentifier(true, i), shards[i]));
  }
  compiled.bytes = 0;
  for (std::size_t i = 0; i < shards.size(); ++i) {
    compiled.bytes += platform::localFileSystem().fileSize(store.pathFor(ruleListIdentifier(true, i)));
  }
}

void compileShards(benchmark::State& state, std::size_t blocked, std::size_t excepted) {
  // Built once, outside the timing. Turning the feed into shards does count, since compileAll does
  // that as well as the compiling.
  const std::string feed = feedOf(blocked, excepted);
  Compiled compiled;
  for (auto _ : state) compileAll(compiled, feed);
  state.counters["shards"] = static_cast<double>(compiled.lists.size());
  state.counters["MiB_on_disk"] = static_cast<double>(compiled.bytes) / (1024.0 * 1024.0);
}

// The feed holds 8,999 exceptions because compileAll adds the site news.example as one more, which
// makes 9,000.
void BM_Compile32MaximalShards(benchmark::State& state) { compileShards(state, 32'000, 8'999); }
void BM_Compile100kDomains(benchmark::State& state) { compileShards(state, 100'000, 0); }

void BM_SecondInstallLookUp(benchmark::State& state) {
  Compiled compiled;
  compileAll(compiled, feedOf(32'000, 8'999));
  // A new store over the same folder: it shares only the files with the store that compiled them,
  // as a second install would.
  platform::RuleListStore store(platform::localFileSystem(), compiled.folder.path());
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < compiled.lists.size(); ++i) found += store.lookUp(ruleListIdentifier(true, i)) != nullptr;
    benchmark::DoNotOptimize(found);
  }
}

void BM_DecisionPerRequest(benchmark::State& state) {
  Compiled compiled;
  compileAll(compiled, feedOf(32'000, 8'999));
  platform::ContentController controller;
  for (const auto& list : compiled.lists) controller.addRuleList(list);
  // The fixed seed gives the same addresses in each run, so figures can be compared.
  std::mt19937 random(7);
  std::vector<std::string> urls;
  for (int i = 0; i < 1'000'000; ++i) {
    // About half the draws fall under 32,000 and name a blocked domain: 100 gives
    // cdn.ads100.tracker3.example, which the exception for ok100 does not cover. A draw of 40,000
    // gives static40000.site.example, which no feed row names.
    const unsigned n = random() % 64'000;
    urls.push_back(n < 32'000 ? "https://cdn.ads" + std::to_string(n) + ".tracker" + std::to_string(n % 97) +
                                    ".example/script.js?v=" + std::to_string(i)
                              : "https://static" + std::to_string(n) + ".site.example:8443/img/a.png");
  }
  std::vector<double> nanos(urls.size());
  std::size_t blocked = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < urls.size(); ++i) {
      // Each decision is timed by itself, since percentiles need single samples; the cost of
      // reading the clock is part of each one. The page is not on news.example, so the site
      // exception does not apply.
      const auto begin = Clock::now();
      blocked += controller.shouldBlock(urls[i], "https://www.blog.example/post") ? 1 : 0;
      nanos[i] = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    }
  }
  std::sort(nanos.begin(), nanos.end());
  state.counters["median_us"] = nanos[nanos.size() / 2] / 1000.0;
  state.counters["p99_us"] = nanos[nanos.size() * 99 / 100] / 1000.0;
  // The block count runs over all iterations while `nanos` is overwritten by each, hence the
  // division by addresses times iterations.
  state.counters["blocked_share"] = static_cast<double>(blocked) / static_cast<double>(urls.size() * state.iterations());
}

BENCHMARK(BM_Compile32MaximalShards)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Compile100kDomains)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SecondInstallLookUp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DecisionPerRequest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
