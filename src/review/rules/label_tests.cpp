/*
 * Tells whether a text reads as a label in capitals and finds where the sentence before a location
 * starts.
 */
#include "review/rules/label_tests.h"

#include <algorithm>

#include "review/rules/review_text_units.h"

namespace wrenloft::LabelTests {

bool isAllCapsLabel(std::u16string_view text) {
  int letters = 0;
  bool anyLowercase = false;
  review_text::forEachCharacter(text, [&](std::int64_t, std::int64_t, char32_t first) {
    if (!review_text::isLetterScalar(first)) return true;
    ++letters;
    if (review_text::isLowercaseScalar(first)) {
      anyLowercase = true;
      return false;
    }
    return true;
  });
  // "EXIT 24" passes with four letters, while "OFF" has too few. Digits and spaces do not count.
  return !anyLowercase && letters >= 4;
}

std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (location <= 0 || length == 0) return 0;
  // A mark at the location itself is not seen. In "Go. Run" location 4 gives 3, the space after
  // the period.
  for (std::int64_t i = std::min(length - 1, location - 1); i >= 0; --i) {
    const char16_t unit = text[i];
    if (unit == u'.' || unit == u'!' || unit == u'?' || unit == u'\n' || unit == u'\r') {
      return std::min(i + 1, length);
    }
  }
  return 0;
}

}  // namespace wrenloft::LabelTests
