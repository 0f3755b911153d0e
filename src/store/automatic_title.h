#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenloft {

// The title an untitled document takes from its body: the first three words of its first
// 4,096 characters, joined by single blanks, cut to 60 characters and trimmed. None when the
// body has no word (punctuation and Markdown markers are not words).
std::optional<std::u16string> automaticTitleFromBody(std::u16string_view body);

// True for "New " followed by a base-10 integer: an optional sign, then ASCII digits, and
// nothing else ("New 7", "New -3"; not "New ", "New 7a" or "New seven").
bool isNewNumberTitle(std::u16string_view title);

}  // namespace wrenloft
