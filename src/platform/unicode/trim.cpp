/*
 * Trims a text by moving two indexes inward and cutting out what lies between them. The results
 * are views, so the caller's text must outlive them.
 */
#include "platform/unicode/trim.h"

#include "platform/unicode/char_class.h"

namespace wrenloft::platform {
namespace {

// For two blanks, "ab" and one blank, start stops at 2 and end at 4, giving {2, 2}. In a text of
// blanks alone start runs up to end, leaving an empty range at the text's end.
template <typename Predicate>
Range16 trimmedRange(std::u16string_view text, Predicate inSet) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && inSet(text[start])) ++start;
  while (end > start && inSet(text[end - 1])) --end;
  return {static_cast<int64_t>(start), static_cast<int64_t>(end - start)};
}

std::u16string_view cut(std::u16string_view text, Range16 range) {
  return text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
}

}  // namespace

Range16 trimmedWhitespaceAndNewlinesRange(std::u16string_view text) {
  return trimmedRange(text, [](char16_t c) { return isWhitespaceOrNewline(c); });
}

std::u16string_view trimmedWhitespaceAndNewlines(std::u16string_view text) {
  return cut(text, trimmedWhitespaceAndNewlinesRange(text));
}

std::u16string_view trimmedWhitespace(std::u16string_view text) {
  return cut(text, trimmedRange(text, [](char16_t c) { return isWhitespace(c); }));
}

bool isBlank(std::u16string_view text) { return trimmedWhitespaceAndNewlinesRange(text).empty(); }

}  // namespace wrenloft::platform
