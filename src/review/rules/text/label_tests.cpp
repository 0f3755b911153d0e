#include "review/rules/text/label_tests.h"

#include <algorithm>

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"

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
    return !anyLowercase;
  });
  return !anyLowercase && letters >= 4;
}

std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (location <= 0 || length == 0) return 0;
  for (std::int64_t i = std::min(length - 1, location - 1); i >= 0; --i) {
    const char16_t unit = text[i];
    if (unit == u'.' || unit == u'!' || unit == u'?' || unit == u'\n' || unit == u'\r') {
      return std::min(i + 1, length);
    }
  }
  return 0;
}

}  // namespace wrenloft::LabelTests
