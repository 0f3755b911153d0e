#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// A title made safe to use as a file name: each of / \ : ? % * | " < > becomes one blank, the
// result is trimmed of white space and line breaks at both ends, and an empty result becomes
// "Untitled". Nothing else changes: no length limit and no other characters replaced.
std::u16string sanitizedFileName(std::u16string_view title);

inline constexpr std::u16string_view kUntitledFileName = u"Untitled";

}  // namespace wrenloft::platform
