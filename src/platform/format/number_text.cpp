/*
 * Turns numbers into UTF-16 text. Integers go through ICU with a locale taken either from the
 * environment or from the caller, both reduced first to a name ICU takes; doubles bypass locales
 * entirely and always use a point.
 */
#include "platform/format/number_text.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace wrenloft::platform {

namespace {

// ICU's name of a POSIX locale: without its code set and modifier; C and POSIX are the root.
std::string icuLocaleName(std::string_view posix) {
  // With neither mark present the whole name is kept; "de_DE.UTF-8@euro" becomes "de_DE".
  std::string name(posix.substr(0, posix.find_first_of(".@")));
  if (name == "C" || name == "POSIX") name.clear();
  return name;
}

std::string environmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return "C";
}

std::u16string formatted(std::int64_t value, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  // Without a formatter the number comes out as ungrouped ASCII digits, which widen to UTF-16 one
  // by one.
  if (U_FAILURE(status) || !format) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }
  icu::UnicodeString text;
  format->format(static_cast<int64_t>(value), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<std::size_t>(text.length()));
}

}  // namespace

std::u16string groupedNumber(std::int64_t value) {
  // Built once, on the first call; later changes to the environment have no effect.
  static const icu::Locale session(icuLocaleName(environmentLocaleName()).c_str());
  return formatted(value, session);
}

std::u16string groupedNumberIn(std::int64_t value, std::string_view localeName) {
  return formatted(value, icu::Locale(icuLocaleName(localeName).c_str()));
}

std::u16string shortestDecimal(double value) {
  char buffer[64];
  // The shortest form of a double needs at most 24 characters, so the buffer cannot overflow. 3.0
  // gives "3" and ends as "3.0", while 100000.0 gives "1e+05" and stays so.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::u16string out(text.begin(), text.end());
  // A whole number keeps one digit after the point; exponents, infinities and NaN are left alone.
  if (text.find_first_not_of("-0123456789") == std::string_view::npos) out += u".0";
  return out;
}

}  // namespace wrenloft::platform
