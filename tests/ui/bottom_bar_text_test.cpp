// The bar's texts: compact counts, reading times and timers never group and keep their point
// under any locale; full counts group after the default locale.

#include "ui/bottom_bar_text.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

// The default ICU locale for the life of one test.
class DefaultLocale {
 public:
  explicit DefaultLocale(const char* name) : previous_(icu::Locale::getDefault()) { set(icu::Locale(name)); }
  ~DefaultLocale() { set(previous_); }

 private:
  static void set(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
  }
  icu::Locale previous_;
};

TEST(BottomBarTextTest, CompactCountsReadingTimesAndTimers) {
  const std::pair<std::int64_t, std::u16string> counts[] = {
      {0, u"0"},           {999, u"999"},         {1'000, u"1.0k"},      {1'234, u"1.2k"},
      {9'949, u"9.9k"},    {9'999, u"10.0k"},     {10'000, u"10k"},      {12'345, u"12k"},
      {999'999, u"999k"},  {1'000'000, u"1.0M"},  {1'234'567, u"1.2M"},
  };
  for (const auto& [count, text] : counts) EXPECT_EQ(abbreviatedCount(count), text) << count;

  const std::pair<std::int64_t, std::u16string> minutes[] = {
      {0, u"0 min"}, {1, u"1 min"}, {59, u"59 min"}, {60, u"1 hr 00 min"}, {61, u"1 hr 01 min"}, {605, u"10 hr 05 min"},
  };
  for (const auto& [m, text] : minutes) EXPECT_EQ(readingTimeText(m), text) << m;

  const std::pair<std::int64_t, std::u16string> durations[] = {
      {-5, u"00:00"},       {0, u"00:00"},         {307, u"05:07"},        {3'599, u"59:59"},
      {3'600, u"1:00:00"},  {43'389, u"12:03:09"}, {360'000, u"100:00:00"},
  };
  for (const auto& [seconds, text] : durations) EXPECT_EQ(formatTimerDuration(seconds), text) << seconds;
}

TEST(BottomBarTextTest, SummaryNamesTheSelectionOnlyWhenItHasWords) {
  const struct {
    std::int64_t words;
    std::int64_t selected;
    bool compact;
    std::u16string expected;
  } cases[] = {
      {12'345, 0, false, u"12,345 Words"}, {12'345, 0, true, u"12k W"},
      {12'345, 87, false, u"87 Selected"}, {12'345, 87, true, u"87 Sel"},
      {0, 0, false, u"0 Words"},           {0, 0, true, u"0 W"},
      {1'234, 1'234, true, u"1.2k Sel"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writingStatsSummary(c.words, c.selected, c.compact), c.expected) << c.words << " " << c.selected;
  }
}

// The full count groups after the writer's locale (the sealed en_US) and keeps that form when a
// library makes ICU's default another one midway; the compact count and timers never group.
TEST(BottomBarTextTest, FullCountsGroupAfterTheLocaleWhileCompactOnesKeepTheirPoint) {
  EXPECT_EQ(writingStatsSummary(157'486, 0, false), u"157,486 Words");
  DefaultLocale german("de_DE");
  EXPECT_EQ(writingStatsSummary(157'648, 0, false), u"157,648 Words");
  EXPECT_EQ(writingStatsSummary(12'345, 87, false), u"87 Selected");
  EXPECT_EQ(writingStatsSummary(1'234, 0, true), u"1.2k W");
  EXPECT_EQ(formatTimerDuration(43'389), u"12:03:09");
}

TEST(BottomBarTextTest, FindAndAlarmStatus) {
  EXPECT_EQ(findStatusText(u"", 0, std::nullopt), u"Search ignores Markdown markers.");
  EXPECT_EQ(findStatusText(u" \n\t", 3, std::nullopt), u"Search ignores Markdown markers.");
  EXPECT_EQ(findStatusText(u"the", 0, std::nullopt), u"0 matches");
  EXPECT_EQ(findStatusText(u"the", 1, std::nullopt), u"1 matches");
  EXPECT_EQ(findStatusText(u"the", 7, 1), u"2 of 7 matches");

  EXPECT_EQ(alarmStatusText(false, true, 0), u"Off");
  EXPECT_EQ(alarmStatusText(true, false, 0), u"Done");
  EXPECT_EQ(alarmStatusText(true, true, 30), u"Running");
  EXPECT_EQ(alarmStatusText(true, false, 30), u"Ready");
}

}  // namespace
}  // namespace wrenloft
