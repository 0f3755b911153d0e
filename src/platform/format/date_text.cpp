#include "platform/format/date_text.h"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

namespace wrenloft::platform {
namespace {

std::u16string formatted(Timestamp time, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle));
  if (!format) {
    // Without locale data the writer still gets an unambiguous moment.
    const std::string text = iso8601Text(time);
    return std::u16string(text.begin(), text.end());
  }
  icu::UnicodeString text;
  format->format(static_cast<UDate>(unixSeconds(time) * 1000.0), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<std::size_t>(text.length()));
}

}  // namespace

std::u16string formattedDateTime(Timestamp time) {
  return formatted(time, icu::DateFormat::kMedium, icu::DateFormat::kMedium);
}

std::u16string formattedDateShortTime(Timestamp time) {
  return formatted(time, icu::DateFormat::kMedium, icu::DateFormat::kShort);
}

std::u16string formattedTimeOfDay(Timestamp time) {
  return formatted(time, icu::DateFormat::kNone, icu::DateFormat::kMedium);
}

}  // namespace wrenloft::platform
