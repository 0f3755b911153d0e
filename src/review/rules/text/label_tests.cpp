/*
 * Judges label text by counting letters per grapheme and looking for lower-case ones, and finds
 * sentence starts by scanning backwards. quotesAllCapsLabel cuts out the first quoted stretch and
 * leaves the verdict to isAllCapsLabel.
 */
#include "review/rules/text/label_tests.h"

#include <algorithm>

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::LabelTests {

bool isAllCapsLabel(std::u16string_view text) {
  int letters = 0;
  bool anyLowercase = false;
  platform::forEachGrapheme(text, [&](platform::Range16 range) {
    const std::u16string_view character = text.substr(range.location, range.length);
    if (!platform::characterIsLetter(character)) return true;
    ++letters;
    // A letter of a script without case is never lower-case.
    anyLowercase = platform::characterIsLowercase(character);
    // The first lower-case letter settles the answer, so the walk stops there and the flag stays
    // true.
    return !anyLowercase;
  });
  return !anyLowercase && letters >= 4;
}

bool quotesAllCapsLabel(std::u16string_view text) {
  const auto opening = std::find_if(text.begin(), text.end(), review_text::isOpeningDoubleQuote);
  if (opening == text.end()) return false;
  // Starts one past the opener, since a straight quote would otherwise be found as its own closer.
  const auto closing = std::find_if(opening + 1, text.end(), review_text::isClosingDoubleQuote);
  if (closing == text.end()) return false;
  return isAllCapsLabel(text.substr(opening + 1 - text.begin(), closing - opening - 1));
}

std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (location <= 0 || length == 0) return 0;
  // In "No. Go", location 4 reads the blank at 3, then the full stop at 2, and returns 3.
  for (std::int64_t i = std::min(length - 1, location - 1); i >= 0; --i) {
    if (review_text::isSentenceOrLineEnd(text[i])) {
      return std::min(i + 1, length);
    }
  }
  return 0;
}

}  // namespace wrenloft::LabelTests
