/*
 * Implements the text helpers that are not inline: counting, number formatting, code point
 * decoding and grapheme offsets. All positions are UTF-16 unit offsets, even where the counting is
 * by user-perceived character.
 */
#include "review/rules/text/review_text_units.h"

#include <charconv>

#include <unicode/uchar.h>

#include "platform/unicode/normalize.h"

namespace wrenloft::review_text {

bool isLetterScalar(char32_t scalar) { return u_isUAlphabetic(static_cast<UChar32>(scalar)); }

std::int64_t countOccurrences(std::u16string_view text, std::u16string_view needle) {
  // The search finds an empty needle without moving forward, so the loop below would never end.
  if (needle.empty()) return 0;
  std::int64_t count = 0;
  // Resuming after the whole needle keeps matches apart: "aa" occurs twice in "aaaa", not three
  // times.
  for (std::size_t at = text.find(needle); at != std::u16string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

std::u16string decimal(std::int64_t value) {
  // The longest 64-bit value takes 20 characters including its sign, so the conversion always fits
  // and its error code needs no check.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, result.ptr);
}

int compareNormalizedCodePoints(std::u16string_view a, std::u16string_view b) {
  return platform::compareCanonicalOrder(a, b);
}

// The index must lie inside the text. The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600.
char32_t scalarAt(std::u16string_view text, std::int64_t index) {
  const char16_t unit = text[index];
  if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < static_cast<std::int64_t>(text.size())) {
    const char16_t next = text[index + 1];
    if (next >= 0xDC00 && next <= 0xDFFF) {
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00);
    }
  }
  return unit;
}

std::vector<std::int64_t> graphemeBoundaries(std::u16string_view text) {
  std::vector<std::int64_t> boundaries{0};
  platform::forEachGrapheme(text, [&](platform::Range16 character) {
    boundaries.push_back(character.end());
    return true;
  });
  return boundaries;
}

std::int64_t graphemePrefixEnd(std::u16string_view text, std::int64_t count) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (count <= 0) return 0;
  // Every character holds at least one unit, so a short text is whole.
  if (length <= count) return length;
  std::int64_t seen = 0;
  // Stands when the text has fewer characters than asked for.
  std::int64_t end = length;
  platform::forEachGrapheme(text, [&](platform::Range16 character) {
    if (++seen < count) return true;
    end = character.end();
    return false;
  });
  return end;
}

}  // namespace wrenloft::review_text
