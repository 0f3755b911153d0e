#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Case- and diacritic-insensitive folding, locale-free: full case folding, then canonical
// decomposition with every non-spacing mark (Mn) dropped. "Ünïcode", "UNICODE" and "unicode"
// fold alike; "ß" folds to "ss".

// The folded form of `text`.
std::u16string foldCaseAndDiacritics(std::u16string_view text);

// A folded text that remembers which original units each folded unit came from.
struct FoldedText {
  std::u16string text;
  // For folded unit i, where the code point it came from starts in the original. The code point
  // reaches up to the next different start (or sourceLength), so marks folded away after it
  // belong to it.
  std::vector<uint32_t> sourceStarts;
  uint32_t sourceLength = 0;

  // The original units behind a range of folded units (clamped); an empty range maps to an
  // empty range at the matching original position.
  Range16 sourceRange(Range16 foldedRange) const;

  bool operator==(const FoldedText&) const = default;
};

FoldedText foldWithSourceMap(std::u16string_view text);

// The case- and diacritic-insensitive occurrences of `query` in `text`, as ranges of `text`, in
// order, never overlapping: after each hit the search goes on at its end. A hit covers whole
// code points of `text` (with their folded-away marks); an empty or fully folded-away query
// finds nothing.
std::vector<Range16> foldedRanges(std::u16string_view text, std::u16string_view query);

}  // namespace wrenloft::platform
