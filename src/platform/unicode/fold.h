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
  // For folded unit i, the original units [sourceStarts[i], sourceEnds[i]): the whole code point
  // it came from, widened over any marks folded away right after it.
  std::vector<uint32_t> sourceStarts;
  std::vector<uint32_t> sourceEnds;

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
