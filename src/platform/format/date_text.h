#pragma once

#include <memory>
#include <string>

#include "platform/format/timestamp.h"

namespace wrenloft::platform {

// Dates as the writer reads them, in the default locale and the local time zone. Text that is
// stored or parsed again uses iso8601Text instead, whatever the locale.

// The medium date style with the medium time style ("Mar 1, 2026, 10:00:00 AM" in en_US).
std::u16string formattedDateTime(Timestamp time);
// The medium date style with the short time style ("Mar 1, 2026, 10:00 AM" in en_US).
std::u16string formattedDateShortTime(Timestamp time);
// The time of day alone in the medium time style ("10:00:00 AM" in en_US).
std::u16string formattedTimeOfDay(Timestamp time);

// formattedTimeOfDay for many times in a row (the rows of a report): the locale's formatter is
// made once rather than for every time.
class TimeOfDayFormatter {
 public:
  TimeOfDayFormatter();
  ~TimeOfDayFormatter();
  TimeOfDayFormatter(const TimeOfDayFormatter&) = delete;
  TimeOfDayFormatter& operator=(const TimeOfDayFormatter&) = delete;

  std::u16string operator()(Timestamp time) const;

 private:
  struct Format;
  std::unique_ptr<Format> format_;
};

}  // namespace wrenloft::platform
