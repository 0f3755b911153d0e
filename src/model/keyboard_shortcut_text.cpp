/*
 * Wraps the platform's Unicode trimming, case mapping and grapheme functions for the shortcut
 * code, returning strings that own their text.
 */
#include "model/keyboard_shortcut_text.h"

#include "platform/unicode/case_map.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/trim.h"

namespace wrenloft::shortcut_text {

std::u16string trimmed(std::u16string_view text) {
  return std::u16string(platform::trimmedWhitespaceAndNewlines(text));
}

std::u16string lowercased(std::u16string_view text) { return platform::lowercased(text); }

std::u16string uppercased(std::u16string_view text) { return platform::uppercased(text); }

// Cuts at a grapheme boundary, so "e" followed by a combining accent, two UTF-16 units, stays
// whole.
std::u16string firstCharacter(std::u16string_view text) {
  const platform::Range16 first = platform::graphemeRangeAt(text, 0);
  return std::u16string(text.substr(0, static_cast<std::size_t>(first.length)));
}

}  // namespace wrenloft::shortcut_text
