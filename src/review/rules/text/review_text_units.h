#pragma once

#include <cstdint>
#include <iterator>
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

// '“' or the straight double quote.
constexpr bool isOpeningDoubleQuote(char16_t unit) { return unit == u'\u201C' || unit == u'"'; }
// '”' or the straight double quote.
constexpr bool isClosingDoubleQuote(char16_t unit) { return unit == u'\u201D' || unit == u'"'; }
// '“', '”' or the straight double quote.
constexpr bool isDoubleQuote(char16_t unit) {
  return unit == u'\u201C' || unit == u'\u201D' || unit == u'"';
}
// The closing quote that answers an opening one: '”' for '“', the straight quote otherwise.
constexpr char16_t closingQuoteFor(char16_t openingQuote) {
  return openingQuote == u'\u201C' ? u'\u201D' : u'"';
}
// The opening quote that a closing one answers: '“' for '”', the straight quote otherwise.
constexpr char16_t openingQuoteFor(char16_t closingQuote) {
  return closingQuote == u'\u201D' ? u'\u201C' : u'"';
}
// The straight apostrophe or '’', for one code point and for one UTF-16 unit.
constexpr bool isApostropheScalar(char32_t scalar) { return scalar == U'\'' || scalar == U'\u2019'; }
constexpr bool isApostrophe(char16_t unit) { return isApostropheScalar(unit); }

// '.', '!' or '?'.
constexpr bool isSentenceMark(char16_t unit) { return unit == u'.' || unit == u'!' || unit == u'?'; }
// A line feed or a carriage return.
constexpr bool isLineFeedOrReturn(char16_t unit) { return unit == u'\n' || unit == u'\r'; }
// A sentence mark, a line feed or a carriage return: where a sentence or a line ends.
constexpr bool isSentenceOrLineEnd(char16_t unit) {
  return isSentenceMark(unit) || isLineFeedOrReturn(unit);
}
// What the pattern engine takes for the end of a line: U+000A…U+000D, U+0085, U+2028 and U+2029.
constexpr bool isLineTerminator(char16_t unit) {
  return (unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

// The length of the text in UTF-16 units.
inline std::int64_t textLength(std::u16string_view text) {
  return static_cast<std::int64_t>(text.size());
}
// The first position at or after `position` that holds no blank (the text length when none).
inline std::int64_t skipBlanks(std::int64_t position, std::u16string_view text) {
  while (position < textLength(text) && isBlank(text[position])) ++position;
  return position;
}
// How often the needle occurs, occurrences not overlapping; 0 for an empty needle.
std::int64_t countOccurrences(std::u16string_view text, std::u16string_view needle);
// The value in decimal digits, with a leading '-' when negative.
std::u16string decimal(std::int64_t value);

// Moves the items of `more` to the end of `into`.
template <typename T>
void append(std::vector<T>& into, std::vector<T>&& more) {
  into.insert(into.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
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
