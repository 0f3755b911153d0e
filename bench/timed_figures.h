#pragma once
// Mean milliseconds per iteration of named passes, by name and size, kept for a benchmark's
// closing table.
#include <benchmark/benchmark.h>

#include <time.h>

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

// Milliseconds on the calling thread's own CPU clock: what a pass took whatever else the
// machine was running meanwhile.
inline double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double steadyMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `body` once per iteration and keeps the mean time it took under `name` and the
// benchmark's first argument, read on `clock` (milliseconds; the steady clock by default).
template <class Body>
void timed(benchmark::State& state, const char* name, Body&& body, double (*clock)() = steadyMilliseconds) {
  double total = 0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    const double t0 = clock();
    body();
    total += clock() - t0;
    ++rounds;
  }
  if (rounds > 0) figures()[{name, state.range(0)}] = total / static_cast<double>(rounds);
}

}  // namespace wrenloft::bench
