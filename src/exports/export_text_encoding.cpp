/*
 * Filters UTF-16 text, unit by unit, down to what XML 1.0 accepts.
 */
#include "exports/export_text_encoding.h"

namespace wrenloft {

bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::u16string removingXmlForbiddenCharacters(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // Half a surrogate pair fails isXmlCharacter alone; without this exception characters above
    // U+FFFF would vanish.
    if (surrogate || isXmlCharacter(c)) result += c;
  }
  return result;
}

}  // namespace wrenloft
