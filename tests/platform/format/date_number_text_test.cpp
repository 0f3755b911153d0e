#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "platform/format/date_text.h"
#include "platform/format/number_text.h"
#include "platform/format/timestamp.h"

namespace wrenloft::platform {
namespace {

using namespace std::chrono;

// 2026-03-01T10:00:05Z: seconds that are not zero tell the medium time style from the short one.
constexpr Timestamp kMorning{seconds{1'772'359'205}};

// Puts back ICU's default locale and time zone, which the program's environment chose.
class IcuDefaultsGuard {
 public:
  IcuDefaultsGuard() : locale_(icu::Locale::getDefault()), zone_(icu::TimeZone::createDefault()) {}
  ~IcuDefaultsGuard() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    icu::TimeZone::adoptDefault(zone_.release());
  }

 private:
  icu::Locale locale_;
  std::unique_ptr<icu::TimeZone> zone_;
};

void setDefaultLocale(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(name), status);
  ASSERT_TRUE(U_SUCCESS(status)) << name;
}

TEST(DateText, EachPresentationInTheSealedLocaleAndZone) {
  ASSERT_EQ(iso8601Text(kMorning), "2026-03-01T10:00:05Z");
  struct Case {
    const char* name;
    std::u16string (*format)(Timestamp);
    std::u16string expected;
  };
  const Case cases[] = {
      {"medium date, medium time", formattedDateTime, u"Mar 1, 2026, 10:00:05\u202fAM"},
      {"medium date, short time", formattedDateShortTime, u"Mar 1, 2026, 10:00\u202fAM"},
      {"time of day alone", formattedTimeOfDay, u"10:00:05\u202fAM"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(kMorning), c.expected) << c.name;
  // The reusable formatter writes every time as the one-off form does.
  const TimeOfDayFormatter timeOfDay;
  EXPECT_EQ(timeOfDay(kMorning), u"10:00:05\u202fAM");
  EXPECT_EQ(timeOfDay(kMorning + std::chrono::hours(7)), formattedTimeOfDay(kMorning + std::chrono::hours(7)));
}

TEST(DateText, FollowsTheDefaultLocaleAndTimeZone) {
  IcuDefaultsGuard guard;
  setDefaultLocale("de_DE");
  EXPECT_EQ(formattedDateTime(kMorning), u"01.03.2026, 10:00:05");
  setDefaultLocale("en_US");
  icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/New_York"));
  EXPECT_EQ(formattedDateShortTime(kMorning), u"Mar 1, 2026, 5:00\u202fAM");
}

TEST(NumberText, GroupsWholeNumbersInTheSealedLocale) {
  struct Case {
    std::int64_t value;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, u"0"},
      {999, u"999"},
      {1'000, u"1,000"},
      {12'345, u"12,345"},
      {-1'234'567, u"-1,234,567"},
      // Beyond a double's 53 bits: the count must not pass through floating point.
      {std::numeric_limits<std::int64_t>::max(), u"9,223,372,036,854,775,807"},
  };
  for (const Case& c : cases) EXPECT_EQ(groupedNumber(c.value), c.expected) << c.value;
}

// A library that sets ICU's default locale midway (the web engine does) leaves the counts as
// they were: one form through a session.
TEST(NumberText, KeepsTheSessionsLocaleWhateverIcusDefaultBecomes) {
  EXPECT_EQ(groupedNumber(157'486), u"157,486");
  IcuDefaultsGuard guard;
  setDefaultLocale("de_DE");
  EXPECT_EQ(groupedNumber(157'648), u"157,648");
}

TEST(NumberText, GroupsAfterTheLocaleNamed) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"de_DE.UTF-8", u"12.345"}, {"en_GB.UTF-8@euro", u"12,345"}, {"fr_FR", u"12\u202F345"},
      {"C", u"12,345"},           {"C.UTF-8", u"12,345"},          {"POSIX", u"12,345"},
  };
  for (const auto& [locale, expected] : cases) EXPECT_EQ(groupedNumberIn(12'345, locale), expected) << locale;
}

TEST(NumberText, ShortestDecimalReadsBackAndMarksWholeNumbers) {
  IcuDefaultsGuard guard;
  setDefaultLocale("de_DE");  // never the locale's comma
  const std::pair<double, const char16_t*> cases[] = {
      {16, u"16.0"}, {6, u"6.0"}, {0, u"0.0"}, {-3, u"-3.0"}, {6.5, u"6.5"}, {0.1, u"0.1"}, {17.25, u"17.25"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(shortestDecimal(value), expected) << value;
}

}  // namespace
}  // namespace wrenloft::platform
