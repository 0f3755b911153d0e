#pragma once
// Mean milliseconds per iteration of named passes, by name and size, kept for a benchmark's
// closing table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace wrenloft::bench {

inline std::map<std::pair<std::string, std::int64_t>, double>& figures() {
  static std::map<std::pair<std::string, std::int64_t>, double> all;
  return all;
}

// Runs `body` once per iteration and keeps the mean time it took under `name` and the
// benchmark's first argument.
template <class Body>
void timed(benchmark::State& state, const char* name, Body&& body) {
  double total = 0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++rounds;
  }
  if (rounds > 0) figures()[{name, state.range(0)}] = total / static_cast<double>(rounds);
}

}  // namespace wrenloft::bench
