#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// A moment in UTC with microsecond resolution. Microseconds (not the system clock's
// nanoseconds) so that every four-digit year a file may hold fits.
using Timestamp = std::chrono::sys_time<std::chrono::microseconds>;

// Seconds from the Unix epoch to 2001-01-01T00:00:00Z, the epoch of "reference-date seconds".
inline constexpr double kReferenceDateUnixSeconds = 978'307'200.0;

// The system clock's time rounded down to a Timestamp.
inline Timestamp timestampFrom(std::chrono::system_clock::time_point time) {
  return std::chrono::floor<std::chrono::microseconds>(time);
}

// "YYYY-MM-DDTHH:MM:SSZ" in UTC; fractions of a second are dropped (rounded down). Throws an
// Error (ErrorDomain::date) for a moment outside the years 0000 to 9999, which the form cannot hold.
std::string iso8601Text(Timestamp time);

// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or a "+hh:mm" / "-hh:mm" offset. Fractional
// seconds, other separators and impossible dates (February 30, hour 24) give none.
std::optional<Timestamp> parseIso8601(std::string_view text);
std::optional<Timestamp> parseIso8601(std::u16string_view text);

double unixSeconds(Timestamp time);
double referenceSeconds(Timestamp time);
// None for a non-finite value or one beyond the representable range.
std::optional<Timestamp> timestampFromUnixSeconds(double seconds);
std::optional<Timestamp> timestampFromReferenceSeconds(double seconds);

}  // namespace wrenloft::platform
