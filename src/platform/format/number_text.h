#pragma once

#include <cstdint>
#include <string>

namespace wrenloft::platform {

// A whole number with the default locale's digit grouping ("12,345" in en_US), for counts the
// writer reads in full. Compact counts, timers and stored numbers never group.
std::u16string groupedNumber(std::int64_t value);

}  // namespace wrenloft::platform
