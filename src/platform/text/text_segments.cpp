#include "platform/text/text_segments.h"

#include <unicode/brkiter.h>
#include <unicode/ubrk.h>

#include <algorithm>

#include "platform/text/paragraph_breaks.h"
#include "platform/text/range_ops.h"
#include "platform/unicode/break_iterator_lease.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/lines.h"

namespace wrenloft::platform {

namespace {

constexpr int64_t kWindow = 4096;

// The paragraph holding the unit at `offset` (< size), its line break included, cut to kWindow
// units on each side.
Range16 paragraphWindow(std::u16string_view text, int64_t offset) {
  const auto n = static_cast<int64_t>(text.size());
  auto unit = [&](int64_t i) { return text[static_cast<size_t>(i)]; };
  // The line feed of a CRLF belongs to the paragraph its carriage return ends.
  const int64_t from = offset > 0 && unit(offset) == u'\n' && unit(offset - 1) == u'\r' ? offset - 1 : offset;
  int64_t start = from;
  while (start > 0 && from - start < kWindow && !isParagraphTerminator(unit(start - 1))) --start;
  int64_t end = from;
  while (end < n && end - from < kWindow && !isParagraphTerminator(unit(end))) ++end;
  end += paragraphTerminatorLength(text, static_cast<size_t>(end));
  return rangeFromBounds(start, end);
}

// The word, or the run between two words, holding `local`: ICU's segments with every run of
// segments that are not words taken as one.
Range16 wordAt(std::u16string_view window, int64_t local) {
  const auto size = static_cast<int64_t>(window.size());
  BreakIteratorLease lease(BreakKind::word, window);
  icu::BreakIterator* iterator = lease.get();
  if (!iterator) return {0, size};
  int64_t start = 0;
  bool previousIsWord = false;
  int32_t boundary = iterator->first();
  for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; boundary = next, next = iterator->next()) {
    // The status belongs to the segment that ends at the boundary just reached.
    const bool isWord = iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
    if (boundary > start && (isWord || previousIsWord)) {
      if (local < boundary) return {start, boundary - start};
      start = boundary;
    }
    previousIsWord = isWord;
  }
  return {start, size - start};
}

Range16 sentenceAt(std::u16string_view window, int64_t local) {
  const auto size = static_cast<int32_t>(window.size());
  BreakIteratorLease lease(BreakKind::sentence, window);
  icu::BreakIterator* iterator = lease.get();
  if (!iterator) return {0, size};
  int32_t end = iterator->following(static_cast<int32_t>(local));
  if (end == icu::BreakIterator::DONE) end = size;
  int32_t start = iterator->preceding(end);
  if (start == icu::BreakIterator::DONE) start = 0;
  return {start, end - start};
}

}  // namespace

Range16 textSegmentAt(std::u16string_view text, int64_t offset, TextSegmentKind kind) {
  const auto n = static_cast<int64_t>(text.size());
  offset = std::clamp<int64_t>(offset, 0, n);
  if (kind == TextSegmentKind::paragraph) return paragraphRange(text, {offset, 0});
  if (offset == n) return {n, 0};
  if (kind == TextSegmentKind::character) return graphemeRangeAt(text, offset);
  const Range16 window = paragraphWindow(text, offset);
  const std::u16string_view part =
      text.substr(static_cast<size_t>(window.location), static_cast<size_t>(window.length));
  const int64_t local = offset - window.location;
  const Range16 found = kind == TextSegmentKind::word ? wordAt(part, local) : sentenceAt(part, local);
  return {window.location + found.location, found.length};
}

}  // namespace wrenloft::platform
