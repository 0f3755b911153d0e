/*
 * Formats numbers with std::to_chars and widens the ASCII characters to UTF-16, one unit each.
 */
#include "editor/diagnostic_text.h"

#include <charconv>

namespace wrenloft::editor {

namespace {

std::u16string ascii(const char* begin, const char* end) { return std::u16string(begin, end); }

}  // namespace

std::u16string decimalText(int64_t value) {
  // The longest int64_t takes 20 characters with its sign, so the conversion always fits.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ascii(buffer, result.ptr);
}

std::u16string oneDecimalText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return ascii(buffer, result.ptr);
}

// Location 5 and length 3 give "5-8 (len:3)"; the end is exclusive.
std::u16string rangeText(platform::Range16 range) {
  return decimalText(range.location) + u"-" + decimalText(range.location + range.length) + u" (len:" +
         decimalText(range.length) + u")";
}

}  // namespace wrenloft::editor
