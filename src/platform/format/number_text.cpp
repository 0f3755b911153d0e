#include "platform/format/number_text.h"

#include <memory>

#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace wrenloft::platform {

std::u16string groupedNumber(std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(status));
  if (U_FAILURE(status) || !format) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }
  icu::UnicodeString text;
  format->format(static_cast<int64_t>(value), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<std::size_t>(text.length()));
}

}  // namespace wrenloft::platform
