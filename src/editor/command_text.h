#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

// Pure text routines behind the editor's formatting, marker and replacement commands. All
// positions are UTF-16 units of the text.
namespace wrenloft::editor {

using platform::Range16;

// Clamps a range to a text of `length` units: location to 0...length, length to what is left.
Range16 clampToText(Range16 range, int64_t length);

// The whole lines the selection touches, the last line's break included; (0, 0) for an empty text.
Range16 selectedLineBlockRange(int64_t location, int64_t length, std::u16string_view text);
// A line without its first heading, quote, task and list marker, removed in that order.
std::u16string stripBlockMarkers(std::u16string_view line);
// A line without its first heading marker.
std::u16string stripHeadingMarker(std::u16string_view line);
// One more than the highest footnote reference number in the text, or 1.
int64_t nextFootnoteNumber(std::u16string_view text);
// Consecutive line feeds or carriage returns right before / from `location`.
int64_t lineBreakCountBefore(int64_t location, std::u16string_view text);
int64_t lineBreakCountAfter(int64_t location, std::u16string_view text);
// "---" with the line breaks that make it a block of its own at (location, length).
std::u16string horizontalRuleText(int64_t location, int64_t length, std::u16string_view text);

// A text block split at line feeds (no empty piece after a final one).
struct LinePieces {
  std::vector<std::u16string> pieces;
  bool endsWithLineFeed = false;
};
LinePieces splitLinePieces(std::u16string_view block);
std::u16string joinLinePieces(const LinePieces& lines);

struct ChunkMarker {
  Range16 markerRange;
  Range16 lineRange;
  bool isStandaloneLine = false;
  bool operator==(const ChunkMarker&) const = default;
};
// The offset of "%%" in a line after leading blanks and tabs, if the line starts with one.
std::optional<int64_t> markerOffsetInLine(std::u16string_view lineText);
std::vector<ChunkMarker> findChunkMarkers(std::u16string_view text);
// Where the chunk holding the caret starts: after the nearest marker line above it.
std::optional<int64_t> markerChunkStart(int64_t caret, std::u16string_view text);
// A location moved back by the deleted units before it; inside a deletion, to its start.
int64_t locationAfterDeletions(int64_t location, std::vector<Range16> ranges);
// The informative text of the clear-all-markers question.
std::u16string clearMarkersInformativeText(size_t count);

// The ranges of a replace-all, clamped, empty ones dropped, and each range that overlaps one
// kept before it (in text order) dropped too; sorted by location.
std::vector<Range16> replaceableRanges(std::vector<Range16> ranges, int64_t length);

}  // namespace wrenloft::editor
