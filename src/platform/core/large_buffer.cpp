#include "platform/core/large_buffer.h"

#include <sys/mman.h>

namespace wrenloft::platform {

HugePageSpan hugePagesInside(std::uintptr_t begin, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (bytes < kLargeBufferBytes) return {};
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last <= first) return {};
  return {first, last};
}

void adviseHugePages(void* data, std::size_t bytes) {
  const HugePageSpan span = hugePagesInside(reinterpret_cast<std::uintptr_t>(data), bytes);
  if (span.first == span.last) return;
  // A refusal (no huge pages in this kernel, a locked range) leaves the ordinary pages.
  ::madvise(reinterpret_cast<void*>(span.first), span.last - span.first, MADV_HUGEPAGE);
}

}  // namespace wrenloft::platform
