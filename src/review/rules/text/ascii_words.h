#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unicode/range16.h"

namespace wrenloft {

// True for 'A'…'Z' and 'a'…'z' only; letters of other scripts, digits and apostrophes are not.
constexpr bool isASCIILetter(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}
// 'A'…'Z' only.
constexpr bool isASCIIUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
// 'a'…'z' only.
constexpr bool isASCIILower(char16_t unit) { return unit >= u'a' && unit <= u'z'; }
// '0'…'9' only.
constexpr bool isASCIIDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Where a run of ASCII letters lies in a text: [start, end) in UTF-16 units.
struct ASCIIWordSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool operator==(const ASCIIWordSpan&) const = default;
};

// The first run of ASCII letters at or after the location, skipping every other unit;
// none at or past the end of the text. A negative location reads from the start.
std::optional<ASCIIWordSpan> nextASCIIWordSpan(std::int64_t location, std::u16string_view text);
// The last run of ASCII letters that ends before the location, skipping every other unit
// (sentence ends and line breaks included); none at the start of the text.
std::optional<ASCIIWordSpan> previousASCIIWordSpan(std::int64_t location, std::u16string_view text);

// The word of nextASCIIWordSpan; the word after a range is nextASCIIWord at the range's end.
std::optional<std::u16string> nextASCIIWord(std::int64_t location, std::u16string_view text);
// The word of previousASCIIWordSpan.
std::optional<std::u16string> previousASCIIWord(std::int64_t location, std::u16string_view text);

// ASCII-only lower-casing for words already known to be ASCII letters; other units are kept.
std::u16string asciiLowercased(std::u16string_view text);

// Calls `visit(range)` for each word that starts with an ASCII letter and runs on through ASCII
// letters and apostrophes (' and ’), in order, until `visit` returns false: the matches of the
// pattern [A-Za-z][A-Za-z'’]*, found without running it.
template <typename Visit>
void forEachNameWord(std::u16string_view text, Visit visit) {
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t i = 0;
  while (i < size) {
    if (!isASCIILetter(text[i])) {
      ++i;
      continue;
    }
    const std::int64_t start = i++;
    while (i < size && (isASCIILetter(text[i]) || text[i] == u'\'' || text[i] == u'\u2019')) ++i;
    if (!visit(platform::Range16{start, i - start})) return;
  }
}

}  // namespace wrenloft
