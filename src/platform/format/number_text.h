#pragma once

#include <cstdint>
#include <string>

namespace wrenloft::platform {

// A whole number with the default locale's digit grouping ("12,345" in en_US), for counts the
// writer reads in full. Compact counts, timers and stored numbers never group.
std::u16string groupedNumber(std::int64_t value);

// The shortest decimal that reads back as the same double, with ".0" after a whole number
// ("16.0", "6.5", "1e+20" stays as written). Locale-independent, for signatures and reports.
std::u16string shortestDecimal(double value);

}  // namespace wrenloft::platform
