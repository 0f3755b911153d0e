/*
 * Answers direction questions from Unicode's bidirectional classes through ICU: the paragraph test
 * leaves the search for a strong character to ubidi_getBaseDirection, while the two letter tests
 * share a scan that stops at the first code point whose class they accept.
 */
#include "platform/unicode/direction.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace wrenloft::platform {

bool isRightToLeftParagraph(std::u16string_view paragraph) {
  if (paragraph.empty()) return false;
  const auto length = static_cast<int32_t>(
      std::min<size_t>(paragraph.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  // Text without a strong character, such as digits alone, gives UBIDI_NEUTRAL and so counts as
  // left to right.
  return ubidi_getBaseDirection(reinterpret_cast<const UChar*>(paragraph.data()), length) == UBIDI_RTL;
}

namespace {

template <typename Test>
bool containsCharacter(std::u16string_view text, Test test) {
  const auto* units = reinterpret_cast<const UChar*>(text.data());
  const auto length =
      static_cast<int32_t>(std::min<size_t>(text.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Moves `i` past one or two units, so a surrogate pair is tested once, as one character.
    U16_NEXT(units, i, length, c);
    if (test(u_charDirection(c))) return true;
  }
  return false;
}

}  // namespace

bool containsRightToLeftLetter(std::u16string_view text) {
  return containsCharacter(text, [](UCharDirection d) { return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC; });
}

bool containsLeftToRightLetter(std::u16string_view text) {
  return containsCharacter(text, [](UCharDirection d) { return d == U_LEFT_TO_RIGHT; });
}

}  // namespace wrenloft::platform
