#pragma once

#include <string>
#include <string_view>

// Small text helpers of the model over the platform's white-space-and-newline set: Zs, Zl, Zp,
// U+0009 to U+000D and U+0085. A surrogate half is never white space.
namespace wrenloft {

bool isWhitespaceOrNewline(char16_t unit);

// The text without white space and line breaks at either end.
std::u16string_view trimmedWhitespaceAndNewlines(std::u16string_view text);

// Every run of white space and line breaks replaced by one blank, the ends trimmed.
std::u16string collapsedWhitespaceText(std::u16string_view text);

}  // namespace wrenloft
