#include "platform/format/number_text.h"

#include <charconv>
#include <memory>
#include <string_view>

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

std::u16string shortestDecimal(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::u16string out(text.begin(), text.end());
  // A whole number keeps one digit after the point; exponents, infinities and NaN are left alone.
  if (text.find_first_not_of("-0123456789") == std::string_view::npos) out += u".0";
  return out;
}

}  // namespace wrenloft::platform
