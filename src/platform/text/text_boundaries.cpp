/*
 * Finds caret stops and word ranges by handing ICU a slice of the text around the offset and
 * turning its local answers back into text offsets. Grapheme steps and the double-click range go
 * through windowAround, makeIterator and one iterator query; the word moves scan code units with
 * isWordUnit and need no iterator. An offset outside the text is first clamped to it. Paragraph
 * terminators are answered before ICU is asked, because a window stops short of them.
 */
#include "platform/text/text_boundaries.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/text/paragraph_breaks.h"

namespace wrenloft::platform {

namespace {

constexpr int64_t kWindow = 4096;

// Half-open, [start, end), in offsets of the whole text; subtract start to get an ICU position.
struct Window {
  int64_t start;
  int64_t end;
};

// The paragraph around `offset`, cut to a window of kWindow units on each side.
Window windowAround(std::u16string_view text, int64_t offset) {
  const auto n = static_cast<int64_t>(text.size());
  offset = std::clamp<int64_t>(offset, 0, n);
  int64_t start = offset;
  while (start > 0 && offset - start < kWindow && !isParagraphTerminator(text[static_cast<size_t>(start - 1)])) --start;
  int64_t end = offset;
  while (end < n && end - offset < kWindow && !isParagraphTerminator(text[static_cast<size_t>(end)])) ++end;
  return {start, end};
}

// The iterator reads through `holder`, which aliases `text` without copying, so both must outlive
// it. Null when ICU cannot create an iterator; callers then fall back to a single unit.
std::unique_ptr<icu::BreakIterator> makeIterator(bool words, std::u16string_view text, Window w,
                                                 icu::UnicodeString& holder) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(words ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                                               : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it) return nullptr;
  holder.setTo(false, reinterpret_cast<const UChar*>(text.data() + w.start), static_cast<int32_t>(w.end - w.start));
  it->setText(holder);
  return it;
}

// A surrogate half cannot be classified alone, so both halves count as word units and word moves
// pass over a pair together. The apostrophes keep "don't" one word.
bool isWordUnit(char16_t c) { return u_isalnum(c) || c == u'\'' || c == u'\u2019' || U16_IS_SURROGATE(c); }

}  // namespace

int64_t previousGraphemeBoundary(std::u16string_view text, int64_t offset) {
  offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text.size()));
  if (offset == 0) return 0;
  // Line breaks (CRLF included) are whole steps of their own.
  if (offset >= 2 && text[static_cast<size_t>(offset - 1)] == u'\n' && text[static_cast<size_t>(offset - 2)] == u'\r')
    return offset - 2;
  if (isParagraphTerminator(text[static_cast<size_t>(offset - 1)])) return offset - 1;
  // Built around the unit before the caret, already known not to be a terminator, so the window
  // holds it and the local offset below is at least 1.
  Window w = windowAround(text, offset - 1);
  icu::UnicodeString holder;
  auto it = makeIterator(false, text, w, holder);
  if (!it) return offset - 1;
  // For 'a', 'e', U+0301 and offset 3 the window is 0 to 3 and the boundary before 3 is 1: the
  // accent goes with its base.
  int32_t b = it->preceding(static_cast<int32_t>(offset - w.start));
  return b == icu::BreakIterator::DONE ? offset - 1 : w.start + b;
}

int64_t nextGraphemeBoundary(std::u16string_view text, int64_t offset) {
  const auto n = static_cast<int64_t>(text.size());
  offset = std::clamp<int64_t>(offset, 0, n);
  if (offset == n) return n;
  if (int t = paragraphTerminatorLength(text, static_cast<size_t>(offset))) return offset + t;
  Window w = windowAround(text, offset);
  icu::UnicodeString holder;
  auto it = makeIterator(false, text, w, holder);
  if (!it) return offset + 1;
  // The first boundary after the offset, so a caret inside a cluster moves to that cluster's end.
  int32_t b = it->following(static_cast<int32_t>(offset - w.start));
  return b == icu::BreakIterator::DONE ? std::min(n, offset + 1) : w.start + b;
}

Range16 wordRangeAt(std::u16string_view text, int64_t offset) {
  const auto n = static_cast<int64_t>(text.size());
  if (n == 0) return {0, 0};
  // At the end of the text the last unit is used: "hi there" at 8 becomes 7 and gives {3, 5}.
  offset = std::clamp<int64_t>(offset, 0, n - 1);
  if (isParagraphTerminator(text[static_cast<size_t>(offset)])) {
    return {offset, paragraphTerminatorLength(text, static_cast<size_t>(offset)) > 0
                        ? paragraphTerminatorLength(text, static_cast<size_t>(offset))
                        : 1};
  }
  Window w = windowAround(text, offset);
  icu::UnicodeString holder;
  auto it = makeIterator(true, text, w, holder);
  if (!it) return {offset, 1};
  int32_t local = static_cast<int32_t>(offset - w.start);
  int32_t end = it->following(local);
  // Going back from `end` finds the start of the same segment; going back from `local` would give
  // the previous word when `local` is itself a word start.
  int32_t start = it->preceding(end == icu::BreakIterator::DONE ? local + 1 : end);
  if (end == icu::BreakIterator::DONE) end = static_cast<int32_t>(w.end - w.start);
  if (start == icu::BreakIterator::DONE) start = 0;
  return {w.start + start, std::max(0, end - start)};
}

int64_t previousWordStart(std::u16string_view text, int64_t offset) {
  offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text.size()));
  int64_t i = offset;
  while (i > 0 && !isWordUnit(text[static_cast<size_t>(i - 1)])) --i;
  while (i > 0 && isWordUnit(text[static_cast<size_t>(i - 1)])) {
    // The distance includes the separators skipped above, which bounds the walk through a very
    // long word. "foo bar, " at 9 skips to 7, then stops at 4.
    if (offset - i > kWindow) break;
    --i;
  }
  return i;
}

int64_t nextWordEnd(std::u16string_view text, int64_t offset) {
  const auto n = static_cast<int64_t>(text.size());
  offset = std::clamp<int64_t>(offset, 0, n);
  int64_t i = offset;
  while (i < n && !isWordUnit(text[static_cast<size_t>(i)])) ++i;
  // Mirror of previousWordStart: "foo bar" at 3 skips the blank to 4 and ends at 7.
  while (i < n && isWordUnit(text[static_cast<size_t>(i)])) {
    if (i - offset > kWindow) break;
    ++i;
  }
  return i;
}

}  // namespace wrenloft::platform
