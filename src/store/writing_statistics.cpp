#include "store/writing_statistics.h"

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"

namespace wrenloft {
namespace {

constexpr std::int64_t kWordsPerMinute = 225;

// Whether an ASCII unit is white space or a line break as a character of its own.
constexpr bool isAsciiSeparator(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// Calls `visit(isSeparator)` once per character. ASCII prose takes a path of its own: an ASCII
// unit followed by another ASCII unit is a whole character (CR LF aside), so the break iterator
// is only run over the stretches around other characters.
template <class Visit>
void forEachCharacterKind(std::u16string_view text, Visit&& visit) {
  const std::size_t size = text.size();
  std::size_t index = 0;
  while (index < size) {
    const char16_t unit = text[index];
    if (unit < 0x80 && (index + 1 == size || text[index + 1] < 0x80)) {
      const bool crlf = unit == u'\r' && index + 1 < size && text[index + 1] == u'\n';
      visit(isAsciiSeparator(unit));
      index += crlf ? 2 : 1;
      continue;
    }
    // The stretch ends where an ASCII unit other than CR follows another ASCII unit: a sure
    // character boundary, so the break iterator sees each character of the stretch whole.
    std::size_t end = index + 1;
    while (end < size && !(text[end] < 0x80 && text[end - 1] < 0x80 && text[end - 1] != u'\r')) ++end;
    const std::u16string_view stretch = text.substr(index, end - index);
    platform::forEachGrapheme(stretch, [&](platform::Range16 character) {
      const std::u16string_view value = stretch.substr(character.location, character.length);
      visit(platform::characterIsWhitespace(value) || platform::characterIsNewline(value));
      return true;
    });
    index = end;
  }
}

}  // namespace

std::int64_t readingTimeMinutes(std::int64_t words) {
  if (words <= 0) return 0;
  return (words + kWordsPerMinute - 1) / kWordsPerMinute;
}

WritingStatistics countWritingStatistics(std::u16string_view text) {
  WritingStatistics statistics;
  bool inWord = false;
  forEachCharacterKind(text, [&](bool isSeparator) {
    ++statistics.characterCount;
    if (!isSeparator && !inWord) ++statistics.wordCount;
    inWord = !isSeparator;
  });
  statistics.readingTimeMinutes = readingTimeMinutes(statistics.wordCount);
  return statistics;
}

std::int64_t countWords(std::u16string_view text) { return countWritingStatistics(text).wordCount; }

}  // namespace wrenloft
