#pragma once

#include <cstdint>
#include <string_view>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// The pieces a reader of the text (a screen reader) steps through. Characters are grapheme
// clusters; words and sentences are found with ICU over the paragraph around the offset, cut to
// a window of a few thousand units on each side, so no query reads a whole document.
enum class TextSegmentKind { character, word, sentence, paragraph };

// The segment of `kind` holding the unit at `offset` (clamped to the text). Words alternate with
// the runs between them (blanks and punctuation, line breaks included), so the segments of each
// kind tile the text. At the end of the text, where no unit is, a character, word or sentence is
// the empty range there; a paragraph is the last one (empty after a final line break), which
// holds the caret there.
Range16 textSegmentAt(std::u16string_view text, int64_t offset, TextSegmentKind kind);

}  // namespace wrenloft::platform
