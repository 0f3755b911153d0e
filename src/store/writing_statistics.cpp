#include "store/writing_statistics.h"

#include <array>

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"

namespace wrenloft {
namespace {

constexpr std::int64_t kWordsPerMinute = 225;

// Whether each simple unit (see isSimpleGraphemeUnit), as a character of its own, is white space
// or a line break, by the same predicates as any other character.
const std::array<bool, platform::kSimpleGraphemeUnitLimit>& simpleUnitSeparators() {
  static const std::array<bool, platform::kSimpleGraphemeUnitLimit> table = [] {
    std::array<bool, platform::kSimpleGraphemeUnitLimit> separators{};
    for (char16_t unit = 0; unit < platform::kSimpleGraphemeUnitLimit; ++unit) {
      if (!platform::isSimpleGraphemeUnit(unit)) continue;
      const std::u16string_view character(&unit, 1);
      separators[unit] = platform::characterIsWhitespace(character) || platform::characterIsNewline(character);
    }
    return separators;
  }();
  return table;
}

// Counts characters and words. Prose is mostly simple units, and a simple unit followed by
// another is a whole character (CR LF aside), looked up in a table; the break iterator only
// runs over the stretches around other characters.
WritingStatistics countCharactersAndWords(std::u16string_view text) {
  const std::array<bool, platform::kSimpleGraphemeUnitLimit>& separators = simpleUnitSeparators();
  std::int64_t characters = 0;
  std::int64_t words = 0;
  bool inWord = false;
  const auto visit = [&](bool isSeparator) {
    ++characters;
    words += !isSeparator && !inWord;
    inWord = !isSeparator;
  };
  const std::size_t size = text.size();
  std::size_t index = 0;
  while (index < size) {
    // The bulk: a simple unit other than CR followed by another simple unit. Kept free of
    // branches on the text, whose separators come every few units.
    std::uint64_t runWords = 0;
    std::uint64_t wasInWord = inWord;
    const std::size_t runStart = index;
    while (index + 1 < size) {
      const char16_t unit = text[index];
      if (!platform::isSimpleGraphemeUnit(unit) || !platform::isSimpleGraphemeUnit(text[index + 1]) || unit == u'\r') {
        break;
      }
      const std::uint64_t inThisWord = separators[unit] ? 0 : 1;
      runWords += inThisWord & (wasInWord ^ 1);
      wasInWord = inThisWord;
      ++index;
    }
    characters += static_cast<std::int64_t>(index - runStart);
    words += static_cast<std::int64_t>(runWords);
    inWord = wasInWord != 0;
    if (index == size) break;
    const char16_t unit = text[index];
    const bool nextIsSimple = index + 1 == size || platform::isSimpleGraphemeUnit(text[index + 1]);
    if (platform::isSimpleGraphemeUnit(unit) && nextIsSimple) {
      visit(separators[unit]);
      index += unit == u'\r' && index + 1 < size && text[index + 1] == u'\n' ? 2 : 1;
      continue;
    }
    // The stretch ends where a simple unit other than CR is followed by another simple unit:
    // a sure character boundary, so the break iterator sees each character of the stretch whole.
    std::size_t end = index + 1;
    while (end < size && !(platform::isSimpleGraphemeUnit(text[end]) && platform::isSimpleGraphemeUnit(text[end - 1]) &&
                           text[end - 1] != u'\r')) {
      ++end;
    }
    const std::u16string_view stretch = text.substr(index, end - index);
    platform::forEachGrapheme(stretch, [&](platform::Range16 character) {
      const std::u16string_view value = stretch.substr(character.location, character.length);
      visit(platform::characterIsWhitespace(value) || platform::characterIsNewline(value));
      return true;
    });
    index = end;
  }
  WritingStatistics statistics;
  statistics.characterCount = characters;
  statistics.wordCount = words;
  return statistics;
}

}  // namespace

std::int64_t readingTimeMinutes(std::int64_t words) {
  if (words <= 0) return 0;
  return (words + kWordsPerMinute - 1) / kWordsPerMinute;
}

WritingStatistics countWritingStatistics(std::u16string_view text) {
  WritingStatistics statistics = countCharactersAndWords(text);
  statistics.readingTimeMinutes = readingTimeMinutes(statistics.wordCount);
  return statistics;
}

std::int64_t countWords(std::u16string_view text) { return countWritingStatistics(text).wordCount; }

}  // namespace wrenloft
