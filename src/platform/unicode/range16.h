#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace wrenloft::platform {

// A span of UTF-16 units in a text. Absence ("not found") is std::optional, never a magic location.
struct Range16 {
  int64_t location = 0;
  int64_t length = 0;

  constexpr int64_t end() const { return location + length; }
  constexpr bool empty() const { return length == 0; }
  // True when `index` lies inside the range (the end itself is outside).
  constexpr bool contains(int64_t index) const { return index >= location && index < end(); }
  constexpr bool contains(Range16 other) const {
    return other.location >= location && other.end() <= end();
  }

  bool operator==(const Range16&) const = default;
};

// Stands for "the whole text" wherever a range is asked for; clamped like any other range.
inline constexpr Range16 kEntireText{0, std::numeric_limits<int64_t>::max()};

// The range cut to [0, size]: a negative location or length shrinks to nothing, never wraps, and
// sums that would overflow saturate, so any caller-supplied range becomes safe to index with.
constexpr Range16 clampRange(Range16 range, int64_t size) {
  size = std::max<int64_t>(size, 0);
  const int64_t start = std::clamp<int64_t>(range.location, 0, size);
  int64_t end = start;
  if (range.length > 0) {
    end = range.location > 0 && range.length > std::numeric_limits<int64_t>::max() - range.location
              ? size
              : std::clamp<int64_t>(range.location + range.length, start, size);
  }
  return {start, end - start};
}

// The overlap of two ranges; none when they do not overlap. Touching empty ranges at the same
// point intersect in an empty range there.
constexpr std::optional<Range16> intersection(Range16 a, Range16 b) {
  const int64_t start = std::max(a.location, b.location);
  const int64_t end = std::min(a.end(), b.end());
  if (end < start) return std::nullopt;
  return Range16{start, end - start};
}

}  // namespace wrenloft::platform
