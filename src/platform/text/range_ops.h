#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// The range from `start` to `stop` (empty when stop <= start).
constexpr Range16 rangeFromBounds(int64_t start, int64_t stop) { return {start, std::max<int64_t>(stop - start, 0)}; }

// The overlap of two ranges, or an empty range at the later start when they do not overlap.
constexpr Range16 overlap(Range16 a, Range16 b) {
  const int64_t start = std::max(a.location, b.location);
  const int64_t stop = std::min(a.end(), b.end());
  return stop > start ? Range16{start, stop - start} : Range16{start, 0};
}

// The smallest range covering both.
constexpr Range16 unionRange(Range16 a, Range16 b) {
  return rangeFromBounds(std::min(a.location, b.location), std::max(a.end(), b.end()));
}

}  // namespace wrenloft::platform
