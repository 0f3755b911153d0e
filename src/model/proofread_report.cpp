/*
 * Finds the sentence around a document position by scanning the report's selected text in both
 * directions for sentence marks. Positions come in as document coordinates, are worked on as
 * indexes into selectedText and go back out with selectedRange.location added.
 */
#include "model/proofread_report.h"

#include <unicode/utf16.h>

#include "platform/unicode/char_class.h"

namespace wrenloft {

namespace {

bool isSentenceMark(char16_t unit) { return unit == u'.' || unit == u'!' || unit == u'?' || unit == u'\n'; }

bool isClosingQuote(char16_t unit) { return unit == u'"' || unit == u'\'' || unit == u'\u201D'; }

// White space and line breaks; half of a surrogate pair counts as a blank here, so the start
// never lands between the two halves of one character.
bool skipsAtSentenceStart(char16_t unit) {
  return U16_IS_SURROGATE(unit) || platform::isWhitespaceOrNewline(unit);
}

}  // namespace

std::optional<platform::Range16> ClunkerReport::sentenceRangeAround(std::int64_t location) const {
  const auto size = static_cast<std::int64_t>(selectedText.size());
  if (size == 0) return std::nullopt;
  std::int64_t index = 0;
  // A plain signed subtraction of far-apart locations could overflow, which is undefined; such a
  // location counts as outside the text.
  if (__builtin_sub_overflow(location, selectedRange.location, &index)) return std::nullopt;
  if (index < 0 || index >= size) return std::nullopt;

  std::int64_t start = 0;
  // Starts one before index, so a mark at index itself ends the sentence instead of starting the
  // next. With "Hi. Go!" selected at 100, location 104 gives index 4, start 4 and end 7, so the
  // result is {104, 3}.
  for (std::int64_t i = index - 1; i >= 0; --i) {
    if (isSentenceMark(selectedText[static_cast<std::size_t>(i)])) {
      start = i + 1;
      break;
    }
  }
  while (start < size && skipsAtSentenceStart(selectedText[static_cast<std::size_t>(start)])) ++start;

  std::int64_t end = size;
  for (std::int64_t i = index; i < size; ++i) {
    if (isSentenceMark(selectedText[static_cast<std::size_t>(i)])) {
      end = i + 1;
      while (end < size && isClosingQuote(selectedText[static_cast<std::size_t>(end)])) ++end;
      break;
    }
  }
  const std::int64_t length = end - start;
  // Skipping blanks can carry start past end: for "a.\n\nb" and index 2, start is 4 and end is 3,
  // and the length becomes 0.
  return platform::Range16{selectedRange.location + start, length < 1 ? 0 : length};
}

}  // namespace wrenloft
