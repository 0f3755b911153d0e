#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

// Word-aware find: where a query occurs in a text, ignoring case, accents and the targets of
// Markdown links. Pure functions, safe on any thread.
namespace wrenloft {

// One word of a text as find compares it.
struct SearchWordToken {
  // The word folded (case and accents dropped), keeping only a–z and 0–9.
  std::u16string text;
  // Where the word stands in the text it was cut from.
  platform::Range16 range;
  bool operator==(const SearchWordToken&) const = default;
};

// The words of `text` that find compares, in order: words of other scripts or of punctuation
// alone give no token, and words inside the target of a Markdown link or image are left out.
std::vector<SearchWordToken> searchWordTokens(std::u16string_view text);

// Every match of `query` (already trimmed) in `text`, in text order. A query of plain words
// matches the same words wherever they stand, from the first word's start to the last word's
// end (matches may overlap); a query with punctuation must occur literally and begin and end on
// word boundaries; a query without any word of a–z or 0–9 is found as a case- and
// accent-insensitive substring, hits never overlapping.
std::vector<platform::Range16> computeSearchMatches(std::u16string_view query, std::u16string_view text);

// The matches an editor can replace one after another: overlapping matches give way to the
// earlier one. `matches` must be in text order.
std::vector<platform::Range16> nonOverlappingMatches(const std::vector<platform::Range16>& matches);

}  // namespace wrenloft
