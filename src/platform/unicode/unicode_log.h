#pragma once

#include <functional>
#include <string_view>

namespace wrenloft::platform {

// Where this library reports failures of background text work (a regex that ran out of time).
// Lines go to standard error unless a sink is installed; tests install one to capture them.
using UnicodeLogSink = std::function<void(std::string_view line)>;

// Installs `sink` (an empty function restores standard error) and returns the previous one.
UnicodeLogSink setUnicodeLogSink(UnicodeLogSink sink);

// Writes one line through the current sink. Never pass document text here.
void unicodeLog(std::string_view line);

}  // namespace wrenloft::platform
