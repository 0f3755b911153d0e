#pragma once
// Counts allocations of at least a given size, made anywhere in the process (the benchmark that
// links large_allocations.cpp replaces the global operator new): a whole-text copy of a long
// document shows up as one. Copies written into a reused buffer (platform::RecycledTextCopies)
// allocate nothing and are added from its tally.
#include <cstddef>

namespace wrenloft::bench {

// Starts counting allocations of `bytes` or more from zero.
void countAllocationsOfAtLeast(std::size_t bytes);
// Stops counting and returns how many were counted since the last start.
int stopCountingAllocations();

}  // namespace wrenloft::bench
