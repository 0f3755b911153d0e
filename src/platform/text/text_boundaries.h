#pragma once

#include <cstdint>
#include <string_view>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Caret movement boundaries for the text view, found with ICU over a window around the offset
// (the paragraph, at most a few thousand units), so a move never scans a whole document.

// Grapheme cluster boundaries (a surrogate pair or a base with its marks moves as one).
int64_t previousGraphemeBoundary(std::u16string_view text, int64_t offset);
int64_t nextGraphemeBoundary(std::u16string_view text, int64_t offset);

// The word (or the run of blanks or the punctuation character) holding `offset`, for double-click.
Range16 wordRangeAt(std::u16string_view text, int64_t offset);
// The start of the word before `offset` and the end of the word after it (word moves, Ctrl+arrows).
int64_t previousWordStart(std::u16string_view text, int64_t offset);
int64_t nextWordEnd(std::u16string_view text, int64_t offset);

}  // namespace wrenloft::platform
