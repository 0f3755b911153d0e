#pragma once

#include <string_view>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// `text` without white space and line breaks (the isWhitespaceOrNewline set) at either end.
// Every member of the set is a single UTF-16 unit, so the result is a view into `text`.
std::u16string_view trimmedWhitespaceAndNewlines(std::u16string_view text);
// Where that trimmed text lies in `text`.
Range16 trimmedWhitespaceAndNewlinesRange(std::u16string_view text);

// `text` without blanks and tabs (the isWhitespace set) at either end; line breaks stay.
std::u16string_view trimmedWhitespace(std::u16string_view text);

// True when `text` is empty or holds only white space and line breaks.
bool isBlank(std::u16string_view text);

}  // namespace wrenloft::platform
