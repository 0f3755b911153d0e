/*
 * Turns timestamps into localized text with ICU date formatters. The free functions make a
 * formatter for each call, while the formatter class keeps one for its lifetime; both end in the
 * same helper, which falls back to ISO text when ICU supplied no formatter.
 */
#include "platform/format/date_text.h"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

namespace wrenloft::platform {
namespace {

std::u16string formatted(const icu::DateFormat* format, Timestamp time) {
  if (!format) {
    // Without locale data the writer still gets an unambiguous moment.
    const std::string text = iso8601Text(time);
    // Widening one char at a time is correct only because ISO 8601 text is ASCII.
    return std::u16string(text.begin(), text.end());
  }
  icu::UnicodeString text;
  // ICU counts milliseconds since the epoch, so 1.5 seconds is passed as 1500.
  format->format(static_cast<UDate>(unixSeconds(time) * 1000.0), text);
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<std::size_t>(text.length()));
}

std::u16string formatted(Timestamp time, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle) {
  // ICU hands over ownership of the formatter, or returns null on failure, which the helper
  // handles.
  const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle));
  return formatted(format.get(), time);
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

struct TimeOfDayFormatter::Format {
  std::unique_ptr<icu::DateFormat> format{
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kNone, icu::DateFormat::kMedium)};
};

TimeOfDayFormatter::TimeOfDayFormatter() : format_(std::make_unique<Format>()) {}
// Defined here because the unique_ptr can only delete Format where that type is complete.
TimeOfDayFormatter::~TimeOfDayFormatter() = default;

std::u16string TimeOfDayFormatter::operator()(Timestamp time) const { return formatted(format_->format.get(), time); }

}  // namespace wrenloft::platform
