// The global operator new of the benchmarks that count whole-text copies; see large_allocations.h.
#include "large_allocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gThreshold{SIZE_MAX};
std::atomic<int> gCounted{0};

}  // namespace

void* operator new(std::size_t size) {
  if (size >= gThreshold.load(std::memory_order_relaxed)) gCounted.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wrenloft::bench {

void countAllocationsOfAtLeast(std::size_t bytes) {
  gCounted = 0;
  gThreshold = bytes;
}

int stopCountingAllocations() {
  gThreshold = SIZE_MAX;
  return gCounted.load();
}

}  // namespace wrenloft::bench
