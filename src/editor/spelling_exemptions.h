#pragma once

#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft {

// The parts of Markdown text whose words are addresses, not prose, so spelling never marks
// them: link and image targets ("[text](target)"), reference definitions ("[id]: target"),
// autolinks ("<https://…>") and bare addresses ("https://…", "www.…"). Ranges in order, within
// the lines that touch `range`.
std::vector<platform::Range16> spellingExemptRanges(std::u16string_view text, platform::Range16 range);

// `words` without those lying in (or across) an exempt range of `text`.
std::vector<platform::Range16> withoutExemptWords(std::u16string_view text, std::vector<platform::Range16> words);

}  // namespace wrenloft
