/*
 * Finds runs of ASCII letters on either side of a location by scanning outward unit by unit. The
 * span functions do the search, and the word functions copy the text of the span they return.
 */
#include "review/rules/text/ascii_words.h"

#include <algorithm>

#include "platform/unicode/case_map.h"

namespace wrenloft {

// A location inside a word is not moved back to its start: in "don't", location 1 gives {1, 3},
// the "on".
std::optional<ASCIIWordSpan> nextASCIIWordSpan(std::int64_t location, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t i = std::max<std::int64_t>(location, 0);
  while (i < length && !isASCIILetter(text[i])) ++i;
  if (i >= length) return std::nullopt;
  std::int64_t end = i;
  while (end < length && isASCIILetter(text[end])) ++end;
  return ASCIIWordSpan{i, end};
}

// The word is cut at the location: in "don't", location 2 gives {0, 2} and location 4 skips the
// apostrophe and gives {0, 3}. A location of zero or less gives none.
std::optional<ASCIIWordSpan> previousASCIIWordSpan(std::int64_t location,
                                                   std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  // A location past the end reads from the end rather than outside the text.
  std::int64_t i = std::min(location, length) - 1;
  while (i >= 0 && !isASCIILetter(text[i])) --i;
  if (i < 0) return std::nullopt;
  std::int64_t start = i;
  while (start > 0 && isASCIILetter(text[start - 1])) --start;
  return ASCIIWordSpan{start, i + 1};
}

std::optional<std::u16string> nextASCIIWord(std::int64_t location, std::u16string_view text) {
  auto span = nextASCIIWordSpan(location, text);
  if (!span) return std::nullopt;
  return std::u16string(text.substr(span->start, span->end - span->start));
}

std::optional<std::u16string> previousASCIIWord(std::int64_t location, std::u16string_view text) {
  auto span = previousASCIIWordSpan(location, text);
  if (!span) return std::nullopt;
  return std::u16string(text.substr(span->start, span->end - span->start));
}

std::u16string asciiLowercased(std::u16string_view text) { return platform::asciiLowercased(text); }

}  // namespace wrenloft
