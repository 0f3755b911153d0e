#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts the bottom bar, its popovers and the zen-mode display show, and the bar's width
// classes. Full counts are grouped after the default locale; compact counts, timers and reading
// times never group, and their fixed formats do not follow the locale ("1.2k" everywhere).
namespace wrenloft {

// 999 → "999", 1,234 → "1.2k", 9,999 → "10.0k", 12,345 → "12k", 1,234,567 → "1.2M".
std::u16string abbreviatedCount(std::int64_t count);
// 59 → "59 min", 75 → "1 hr 15 min".
std::u16string readingTimeText(std::int64_t minutes);
// 307 → "05:07", 43,389 → "12:03:09"; a negative count reads "00:00".
std::u16string formatTimerDuration(std::int64_t seconds);
// The statistics button's title: the document's words, or the selected words when there are any.
std::u16string writingStatsSummary(std::int64_t wordCount, std::int64_t selectedWords, bool isCompact);
// The find panel's status line; `activeIndex` counts from 0.
std::u16string findStatusText(const std::u16string& searchText, std::int64_t matchCount,
                              std::optional<std::int64_t> activeIndex);
// "Off", "Done", "Running" or "Ready".
std::u16string alarmStatusText(bool isEnabled, bool isRunning, std::int64_t remainingSeconds);

// What the bar derives from its own width; a width at a threshold takes the wider form.
struct BottomBarWidthClasses {
  static constexpr int kCompactTimerMinimumWidth = 132;
  static constexpr int kFullTimerMinimumWidth = 180;
  int spacing = 10;
  int horizontalPadding = 14;
  int trailingSpacing = 6;
  bool isCompact = false;
  int timerMinimumWidth = kFullTimerMinimumWidth;
  bool showsStatistics = true;
  bool statisticsCompact = false;
  bool operator==(const BottomBarWidthClasses&) const = default;

  static BottomBarWidthClasses forWidth(double width);
};

}  // namespace wrenloft
