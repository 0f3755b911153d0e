#pragma once

#include <string_view>

namespace wrenloft::WebBlockingLegacy {

// `text` (valid UTF-8) without white space and line breaks (isWhitespaceOrNewline) at either end,
// trimmed on the bytes so a feed of megabytes is never converted row by row.
std::string_view trimmedUtf8(std::string_view text);

// `text` (valid UTF-8) without blanks and tabs (isWhitespace) at either end; line breaks stay.
std::string_view trimmedUtf8Whitespace(std::string_view text);

}  // namespace wrenloft::WebBlockingLegacy
