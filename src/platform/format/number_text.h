#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// A whole number with the digit grouping of the writer's locale ("12,345" in en_US), for counts
// the writer reads in full. The locale is the environment's (LC_ALL, LC_NUMERIC, LANG), read once,
// so a count keeps one form through a session whatever a library does to ICU's process-wide
// default; C and POSIX group as ICU's root locale does ("12,345"). Compact counts, timers and
// stored numbers never group.
std::u16string groupedNumber(std::int64_t value);
// The same in a given POSIX locale name ("de_DE.UTF-8", "C").
std::u16string groupedNumberIn(std::int64_t value, std::string_view localeName);

// The shortest decimal that reads back as the same double, with ".0" after a whole number
// ("16.0", "6.5", "1e+20" stays as written). Locale-independent, for signatures and reports.
std::u16string shortestDecimal(double value);

}  // namespace wrenloft::platform
