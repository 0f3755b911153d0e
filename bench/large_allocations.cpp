// The global operator new of the benchmarks that count whole-text copies; see large_allocations.h.
#include "large_allocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/text/recycled_text_copies.h"

namespace {

std::atomic<std::size_t> gThreshold{SIZE_MAX};
std::atomic<int> gCounted{0};
// Whole-text copies written into a buffer an earlier copy used allocate nothing; they are
// counted from the recycler's own tally.
std::uint64_t gReusedAtStart = 0;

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
  gReusedAtStart = wrenloft::platform::RecycledTextCopies::reusedBufferCopies();
  gThreshold = bytes;
}

int stopCountingAllocations() {
  gThreshold = SIZE_MAX;
  const auto reused = wrenloft::platform::RecycledTextCopies::reusedBufferCopies() - gReusedAtStart;
  return gCounted.load() + static_cast<int>(reused);
}

}  // namespace wrenloft::bench
