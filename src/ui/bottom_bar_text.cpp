/*
 * Turns counts, durations and states into the bar's texts, and a width into its layout classes.
 * The functions keep no state, so a result depends on the arguments and, for full word counts, on
 * platform::groupedNumber. Other numbers go through digits or oneDecimal, which ignore the locale.
 */
#include "ui/bottom_bar_text.h"

#include <charconv>
#include <string_view>

#include "platform/format/number_text.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

// Widens byte by byte, so it is right for ASCII input only.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::u16string digits(std::int64_t value) { return ascii(std::to_string(value)); }

// "%.1f", whatever the process locale says about decimal points.
std::u16string oneDecimal(double value) {
  // The largest count, divided by 1,000,000, prints as 15 characters, well within the buffer.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return ascii(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// "%02d".
std::u16string twoDigits(std::int64_t value) {
  std::u16string text = digits(value);
  return text.size() < 2 ? u"0" + text : text;
}

}  // namespace

std::u16string abbreviatedCount(std::int64_t count) {
  if (count < 1'000) return digits(count);
  if (count < 10'000) return oneDecimal(static_cast<double>(count) / 1000) + u"k";
  // Whole thousands are cut, not rounded: 999,999 gives "999k". The one-decimal forms round, so
  // 1,999,999 gives "2.0M".
  if (count < 1'000'000) return digits(count / 1000) + u"k";
  return oneDecimal(static_cast<double>(count) / 1'000'000) + u"M";
}

std::u16string readingTimeText(std::int64_t minutes) {
  if (minutes < 60) return digits(minutes) + u" min";
  // The minutes are padded after an hour: 125 gives "2 hr 05 min".
  return digits(minutes / 60) + u" hr " + twoDigits(minutes % 60) + u" min";
}

std::u16string formatTimerDuration(std::int64_t seconds) {
  const std::int64_t s = seconds > 0 ? seconds : 0;
  const std::u16string minutesAndSeconds = twoDigits((s % 3600) / 60) + u":" + twoDigits(s % 60);
  // 3,599 gives "59:59" and 3,600 gives "1:00:00".
  if (seconds < 3600) return minutesAndSeconds;
  return digits(s / 3600) + u":" + minutesAndSeconds;
}

std::u16string writingStatsSummary(std::int64_t wordCount, std::int64_t selectedWords, bool isCompact) {
  if (selectedWords < 1) {
    return isCompact ? abbreviatedCount(wordCount) + u" W" : platform::groupedNumber(wordCount) + u" Words";
  }
  return isCompact ? abbreviatedCount(selectedWords) + u" Sel" : platform::groupedNumber(selectedWords) + u" Selected";
}

std::u16string findStatusText(const std::u16string& searchText, std::int64_t matchCount,
                              std::optional<std::int64_t> activeIndex) {
  if (platform::isBlank(searchText)) return u"Search ignores Markdown markers.";
  if (!activeIndex) return digits(matchCount) + u" matches";
  return digits(*activeIndex + 1) + u" of " + digits(matchCount) + u" matches";
}

std::u16string alarmStatusText(bool isEnabled, bool isRunning, std::int64_t remainingSeconds) {
  if (!isEnabled) return u"Off";
  // Tested before isRunning, so a timer at zero reads "Done" even while flagged as running.
  if (remainingSeconds == 0) return u"Done";
  return isRunning ? u"Running" : u"Ready";
}

// The thresholds are independent, so forms mix: a width of 970 has the wide spacing of 10 but
// compact titles and statistics.
BottomBarWidthClasses BottomBarWidthClasses::forWidth(double width) {
  BottomBarWidthClasses classes;
  const bool narrow = width < 960;
  classes.spacing = narrow ? 6 : 10;
  classes.horizontalPadding = narrow ? 8 : 14;
  classes.trailingSpacing = narrow ? 4 : 6;
  classes.isCompact = width < 1040;
  classes.timerMinimumWidth = classes.isCompact ? kCompactTimerMinimumWidth : kFullTimerMinimumWidth;
  classes.showsStatistics = !(width < 720);
  classes.statisticsCompact = width < 980;
  return classes;
}

}  // namespace wrenloft
