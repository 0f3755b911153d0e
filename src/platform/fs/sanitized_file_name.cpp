/*
 * Turns a title into a file name by blanking reserved characters one for one and trimming what is
 * left.
 */
#include "platform/fs/sanitized_file_name.h"

#include "platform/unicode/trim.h"

namespace wrenloft::platform {

std::u16string sanitizedFileName(std::u16string_view title) {
  static constexpr std::u16string_view kReserved = u"/\\:?%*|\"<>";
  std::u16string replaced(title);
  for (char16_t& unit : replaced) {
    if (kReserved.find(unit) != std::u16string_view::npos) unit = u' ';
  }
  std::u16string_view trimmed = trimmedWhitespaceAndNewlines(replaced);
  if (trimmed.empty()) return std::u16string(kUntitledFileName);
  return std::u16string(trimmed);
}

}  // namespace wrenloft::platform
