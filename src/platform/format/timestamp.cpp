/*
 * Converts between UTC moments, ISO 8601 text and floating-point seconds counted from 1970 or
 * 2001. Both text parsers share one template that checks shape, then digits, then the calendar,
 * and only then applies the zone offset. Reading and writing keep to the years 0000 to 9999, so
 * parsed text can be written again. Bad input gives none when reading, whereas writing an
 * unsuitable year throws.
 */
#include "platform/format/timestamp.h"

#include <cmath>

#include "platform/core/error.h"

namespace wrenloft::platform {

namespace {

using namespace std::chrono;

// Fills the buffer from the right, which pads with zeros: 7 at width 2 becomes "07". The value
// must not be negative and the width must not exceed the buffer's 8 characters; digits beyond the
// width are dropped.
void appendDigits(std::string& out, int value, int width) {
  char buffer[8];
  for (int i = width - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, static_cast<std::size_t>(width));
}

// Reads `width` ASCII digits at `pos`; -1 when any is not a digit.
template <typename CharT>
int readDigits(std::basic_string_view<CharT> text, std::size_t pos, int width) {
  // The caller has to make sure that `pos + width` lies inside the text, since no bound is checked
  // here. `parse` does so by testing the length first.
  int value = 0;
  for (int i = 0; i < width; ++i) {
    auto c = static_cast<char32_t>(text[pos + static_cast<std::size_t>(i)]);
    if (c < U'0' || c > U'9') return -1;
    value = value * 10 + static_cast<int>(c - U'0');
  }
  return value;
}

template <typename CharT>
std::optional<Timestamp> parse(std::basic_string_view<CharT> text) {
  // YYYY-MM-DDTHH:MM:SS is 19 units; then "Z" (20) or "+hh:mm" (25).
  if (text.size() != 20 && text.size() != 25) return std::nullopt;
  const auto at = [&](std::size_t i) { return static_cast<char32_t>(text[i]); };
  if (at(4) != U'-' || at(7) != U'-' || at(10) != U'T' || at(13) != U':' || at(16) != U':') {
    return std::nullopt;
  }
  int y = readDigits(text, 0, 4);
  int mo = readDigits(text, 5, 2);
  int d = readDigits(text, 8, 2);
  int h = readDigits(text, 11, 2);
  int mi = readDigits(text, 14, 2);
  int s = readDigits(text, 17, 2);
  // This must come before the date is built, because a -1 would turn into a huge unsigned month or
  // day.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;

  int offsetMinutes = 0;
  if (text.size() == 20) {
    if (at(19) != U'Z') return std::nullopt;
  } else {
    char32_t sign = at(19);
    if ((sign != U'+' && sign != U'-') || at(22) != U':') return std::nullopt;
    int oh = readDigits(text, 20, 2);
    int om = readDigits(text, 23, 2);
    if (oh < 0 || om < 0 || oh > 23 || om > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
    offsetMinutes = (oh * 60 + om) * (sign == U'-' ? -1 : 1);
  }
  sys_seconds local = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
  // The offset says how far local time is ahead of UTC, so it is subtracted: 10:00 at +02:00 is
  // 08:00 UTC.
  sys_seconds utc = local - minutes{offsetMinutes};
  // The offset can push a valid local year out of range: 0000-01-01T00:00:00+01:00 falls in year
  // -1 in UTC and gives none.
  int utcYear = static_cast<int>(year_month_day{floor<days>(utc)}.year());
  if (utcYear < 0 || utcYear > 9999) return std::nullopt;
  return Timestamp{utc};
}

}  // namespace

std::string iso8601Text(Timestamp time) {
  // `floor` rounds towards the past also before 1970, so half a second before the epoch is written
  // as 23:59:59 and the time of day is never negative.
  auto secondsTime = floor<seconds>(time);
  auto dayTime = floor<days>(secondsTime);
  year_month_day date{dayTime};
  int y = static_cast<int>(date.year());
  if (y < 0 || y > 9999) throw Error(ErrorDomain::date, 1, "Date outside the years 0000 to 9999");
  hh_mm_ss clock{secondsTime - dayTime};
  std::string out;
  out.reserve(20);
  appendDigits(out, y, 4);
  out.push_back('-');
  appendDigits(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  out.push_back('-');
  appendDigits(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  out.push_back('T');
  appendDigits(out, static_cast<int>(clock.hours().count()), 2);
  out.push_back(':');
  appendDigits(out, static_cast<int>(clock.minutes().count()), 2);
  out.push_back(':');
  appendDigits(out, static_cast<int>(clock.seconds().count()), 2);
  out.push_back('Z');
  return out;
}

std::optional<Timestamp> parseIso8601(std::string_view text) { return parse(text); }
std::optional<Timestamp> parseIso8601(std::u16string_view text) { return parse(text); }

double unixSeconds(Timestamp time) {
  return duration<double>(time.time_since_epoch()).count();
}

double referenceSeconds(Timestamp time) { return unixSeconds(time) - kReferenceDateUnixSeconds; }

std::optional<Timestamp> timestampFromUnixSeconds(double value) {
  // Beyond ±2^62 microseconds (about 146,000 years) the conversion could overflow.
  constexpr double kLimitSeconds = 4.6e12;
  if (!std::isfinite(value) || std::fabs(value) > kLimitSeconds) return std::nullopt;
  // Rounds to the nearest microsecond, as a decimal fraction is seldom exact in a double and
  // truncation could lose one. The limit above has to be tested first, since `llround` has no
  // defined result for values that do not fit.
  return Timestamp{microseconds{static_cast<microseconds::rep>(std::llround(value * 1e6))}};
}

std::optional<Timestamp> timestampFromReferenceSeconds(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return timestampFromUnixSeconds(value + kReferenceDateUnixSeconds);
}

}  // namespace wrenloft::platform
