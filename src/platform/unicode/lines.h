#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Lines and paragraphs over text whose line breaks are kept exactly as read. A line ends at LF,
// CR, CRLF (one break), U+0085, U+2028 or U+2029; a paragraph ends at the same breaks except
// U+2028, which only breaks the line.

// One line (or paragraph): where it starts, where its contents end (before the break) and where
// it ends (after the break).
struct LineBounds {
  int64_t start = 0;
  int64_t contentsEnd = 0;
  int64_t end = 0;

  Range16 range() const { return {start, end - start}; }
  Range16 contentsRange() const { return {start, contentsEnd - start}; }

  bool operator==(const LineBounds&) const = default;
};

// The whole lines that `range` touches (clamped to the text), from the start of the first to the
// end of the last, break included. An empty range at the very end after a final break gives an
// empty line there; a range ending just after a break does not reach into the next line.
LineBounds lineBounds(std::u16string_view text, Range16 range);
Range16 lineRange(std::u16string_view text, Range16 range);

// The same for paragraphs.
LineBounds paragraphBounds(std::u16string_view text, Range16 range);
Range16 paragraphRange(std::u16string_view text, Range16 range);

// Calls `visit` with each line, in order, until it returns false. A final break does not start
// another line; an empty text has no lines.
void forEachLine(std::u16string_view text, const std::function<bool(const LineBounds&)>& visit);
std::vector<LineBounds> lines(std::u16string_view text);

// The same for paragraphs.
void forEachParagraph(std::u16string_view text, const std::function<bool(const LineBounds&)>& visit);
std::vector<LineBounds> paragraphs(std::u16string_view text);

// The length of the line break starting at `index` (2 for CRLF, 1 for the others, 0 for none).
int64_t lineBreakLengthAt(std::u16string_view text, int64_t index);

}  // namespace wrenloft::platform
