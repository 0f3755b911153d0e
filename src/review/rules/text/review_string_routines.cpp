/*
 * Cuts UTF-16 text into pieces by character tests, with two small helpers for finding a unit and
 * capitalising a string. The public splitters differ only in the test they pass to one shared
 * walker, which judges a whole user-perceived character by its first code point. Pieces are copied
 * out, so they outlive the text they came from.
 */
#include "review/rules/text/review_string_routines.h"

#include "platform/unicode/case_map.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

// A run stays open while characters pass the test and is copied out at the first that fails. With
// only letters kept, "ab1c" opens at 0, closes at 2 on the "1", and yields "ab" and "c".
template <typename KeepsCharacter>
std::vector<std::u16string> splitByCharacters(std::u16string_view text, KeepsCharacter keeps) {
  std::vector<std::u16string> pieces;
  std::int64_t pieceStart = -1;
  std::int64_t pieceEnd = -1;
  auto flush = [&] {
    if (pieceStart >= 0 && pieceEnd > pieceStart) {
      pieces.emplace_back(text.substr(pieceStart, pieceEnd - pieceStart));
    }
    // A negative start means no run is open, so neighbouring separators flush again without adding
    // empty pieces.
    pieceStart = -1;
  };
  review_text::forEachCharacter(text, [&](std::int64_t start, std::int64_t end, char32_t first) {
    if (keeps(first)) {
      if (pieceStart < 0) pieceStart = start;
      pieceEnd = end;
    } else {
      flush();
    }
    return true;
  });
  // A run that reaches the end of the text meets no separator and is closed here.
  flush();
  return pieces;
}

using review_text::isApostropheScalar;

}  // namespace

std::vector<std::u16string> stringSplitOnNonAlphanumerics(std::u16string_view text) {
  return splitByCharacters(text, [](char32_t c) {
    return review_text::isLetterScalar(c) || review_text::isNumberScalar(c);
  });
}

std::vector<std::u16string> stringSplitIntoWordsWithApostrophesAndHyphens(std::u16string_view text) {
  return splitByCharacters(text, [](char32_t c) {
    return review_text::isLetterScalar(c) || isApostropheScalar(c) || c == U'-';
  });
}

std::vector<std::u16string> stringSplitIntoWordsWithApostrophes(std::u16string_view text) {
  return splitByCharacters(
      text, [](char32_t c) { return review_text::isLetterScalar(c) || isApostropheScalar(c); });
}

std::vector<std::u16string> stringSplitOnNonLetters(std::u16string_view text) {
  return splitByCharacters(text, [](char32_t c) { return review_text::isLetterScalar(c); });
}

std::vector<std::u16string> stringSplitOnSentenceMarks(std::u16string_view text) {
  return splitByCharacters(text, [](char32_t c) { return c != U'.' && c != U'!' && c != U'?'; });
}

std::optional<std::int64_t> stringLastIndexOfCharacter(char16_t character, std::u16string_view text) {
  const size_t index = text.rfind(character);
  // Tested before the cast, which would turn npos into -1.
  if (index == std::u16string_view::npos) return std::nullopt;
  return static_cast<std::int64_t>(index);
}

std::u16string capitalizedFirstLetter(std::u16string_view text) {
  return platform::capitalizingFirstCharacter(text);
}

}  // namespace wrenloft
