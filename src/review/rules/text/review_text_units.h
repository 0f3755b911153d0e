#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/range16.h"
#include "platform/unicode/trim.h"

// The unit and character tests the review rules share, each with the one meaning the rules rely
// on, over the platform's character classes, graphemes and root-locale case mapping.
namespace wrenloft::review_text {

// Whitespace-and-newline for one UTF-16 unit: Zs, Zl, Zp, U+0009…U+000D and U+0085.
// A surrogate half is never blank.
inline bool isBlank(char16_t unit) { return platform::isWhitespaceOrNewline(unit); }
// Horizontal white space for one UTF-16 unit: Zs and the tab.
inline bool isHorizontalSpace(char16_t unit) { return platform::isWhitespace(unit); }
// A letter for one UTF-16 unit: general category L* or M*. A surrogate half is not a letter.
inline bool isLetterUnit(char16_t unit) { return platform::isLetter(unit); }
// Half of a surrogate pair.
constexpr bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// A decimal digit (Nd) for one UTF-16 unit.
inline bool isDecimalDigitUnit(char16_t unit) { return platform::isDecimalDigit(unit); }
// A lower-case letter for one code point (Ll).
inline bool isLowercaseScalar(char32_t scalar) { return platform::isLowercaseLetter(scalar); }
// A letter for one code point (Alphabetic), the first scalar deciding for a whole character.
bool isLetterScalar(char32_t scalar);
// A number for one code point (general category N*).
inline bool isNumberScalar(char32_t scalar) {
  return platform::isAlphanumeric(scalar) && !platform::isLetter(scalar);
}

// The range of the text without blanks at either end (empty at the end when all blank).
inline platform::Range16 trimmedBlankRange(std::u16string_view text) {
  return platform::trimmedWhitespaceAndNewlinesRange(text);
}
// The text without blanks at either end.
inline std::u16string_view trimmedBlanks(std::u16string_view text) {
  return platform::trimmedWhitespaceAndNewlines(text);
}

// Full lower- and upper-case mappings in the root locale, whatever the process locale is.
inline std::u16string lowercased(std::u16string_view text) { return platform::lowercased(text); }
inline std::u16string uppercased(std::u16string_view text) { return platform::uppercased(text); }

// Negative, zero or positive as `a` orders before, with or after `b`: Unicode scalar values
// after canonical (NFC) normalisation, case-sensitive, no locale rules.
int compareNormalizedCodePoints(std::u16string_view a, std::u16string_view b);

// The end offset of the first `count` user-perceived characters (the text length when it has
// fewer).
std::int64_t graphemePrefixEnd(std::u16string_view text, std::int64_t count);

// Every user-perceived character boundary of the text, from 0 to its length inclusive.
std::vector<std::int64_t> graphemeBoundaries(std::u16string_view text);

// The code point that starts at the index; a lone surrogate stands for itself.
char32_t scalarAt(std::u16string_view text, std::int64_t index);

// Calls `visit(start, end, firstScalar)` for each user-perceived character, in order, until it
// returns false.
template <typename Visit>
void forEachCharacter(std::u16string_view text, Visit visit) {
  platform::forEachGrapheme(text, [&](platform::Range16 character) {
    return visit(character.location, character.end(), scalarAt(text, character.location));
  });
}

}  // namespace wrenloft::review_text
