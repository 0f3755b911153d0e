#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wrenloft::platform {

// A very long paragraph is laid out in pieces, each of them on its own, so that laying out what
// is shown, or the caret's line, costs a bounded time whatever one paragraph holds: a line shaper
// looks for a word's end before breaking it anywhere, so one unbreakable run of 200,000 units
// costs it most of a minute, while a few thousand units cost it milliseconds. Each piece starts a
// new line; a paragraph up to this long is never cut.
inline constexpr int64_t kLongParagraphUnits = 8192;
// A piece ends after the last blank in its second half, or, when a run of that length holds no
// blank, this many units from its start (at a character boundary).
inline constexpr int64_t kShortestPieceUnits = 4096;

// Where the piece starting at `start` ends, in a paragraph whose content (its terminator left
// out) ends at `contentEnd` more than kLongParagraphUnits after `start`.
size_t paragraphPieceEnd(std::u16string_view text, size_t start, size_t contentEnd);

// Whether a piece may begin at `at`: inside a paragraph's content (not at its start or at its
// terminator) and between two characters.
bool isParagraphPieceBoundary(std::u16string_view text, size_t at);

}  // namespace wrenloft::platform
