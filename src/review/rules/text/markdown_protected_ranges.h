#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft {

// The stretches of a review target's Markdown that no rule may flag or rewrite: fenced code
// (to the end of the text when unclosed, always last in the list), "%%" comment lines, lines
// indented as code, inline code spans, links and images, and asterisk or underscore emphasis.
// Ranges are relative to the text, in the order found, neither sorted nor merged.
std::vector<platform::Range16> markdownProtectedRanges(std::u16string_view text);

// The scan behind markdownProtectedRanges, run every time (that one remembers the answer for the
// last long text a thread asked about).
std::vector<platform::Range16> scanMarkdownProtectedRanges(std::u16string_view text);

// The links and images of one line, shifted by the line's location in the text.
std::vector<platform::Range16> markdownLinkRanges(std::u16string_view line, std::int64_t lineLocation);

// The emphasised spans of one line (strong and plain, asterisks then underscores), shifted by the
// line's location in the text.
std::vector<platform::Range16> markdownEmphasisRanges(std::u16string_view line,
                                                      std::int64_t lineLocation);

// True when the two ranges overlap by at least one unit; an insertion point meets nothing.
constexpr bool rangesMeet(platform::Range16 a, platform::Range16 b) {
  const std::int64_t start = a.location > b.location ? a.location : b.location;
  const std::int64_t end = a.end() < b.end() ? a.end() : b.end();
  return end > start;
}

// True when the range overlaps any of the ranges by at least one unit.
bool meetsAnyRange(platform::Range16 range, const std::vector<platform::Range16>& ranges);

// Protected ranges sorted and merged for repeated questions about one text: whether a hit meets
// one, and where the protected stretch around a unit ends.
class ProtectedRangeIndex {
 public:
  explicit ProtectedRangeIndex(const std::vector<platform::Range16>& ranges);

  // True when the range overlaps a protected range by at least one unit.
  bool meets(platform::Range16 range) const;
  // The end of the protected stretch that holds the unit at `index`; none when it is unprotected.
  std::optional<std::int64_t> protectedEndAt(std::int64_t index) const;
  bool empty() const { return merged_.empty(); }
  // The protected stretches, sorted by location, disjoint and non-empty.
  const std::vector<platform::Range16>& stretches() const { return merged_; }

 private:
  std::vector<platform::Range16> merged_;  // sorted, disjoint, non-empty
};

}  // namespace wrenloft
