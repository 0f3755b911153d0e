#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// User-perceived characters (extended grapheme clusters, root locale): CRLF, an emoji sequence
// or a letter with its marks is one character.

// How many characters `text` has.
size_t graphemeCount(std::u16string_view text);

// Calls `visit` with each character's range, in order, until it returns false.
void forEachGrapheme(std::u16string_view text, const std::function<bool(Range16)>& visit);

// Every character's range, in order.
std::vector<Range16> graphemeRanges(std::u16string_view text);

// The character that contains unit `index` (clamped into the text); {0, 0} for an empty text,
// and an empty range at the end for index ≥ size.
Range16 graphemeRangeAt(std::u16string_view text, int64_t index);

}  // namespace wrenloft::platform
