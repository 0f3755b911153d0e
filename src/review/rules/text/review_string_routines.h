#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// Word splitters: each walks the string by user-perceived characters and returns the maximal
// runs of non-separators, in order, without empty pieces.

// Runs of letters and numbers ("Room 101" gives "Room", "101").
std::vector<std::u16string> stringSplitOnNonAlphanumerics(std::u16string_view text);
// Runs of letters, "'", "’" and "-" ("don’t-stop" stays whole).
std::vector<std::u16string> stringSplitIntoWordsWithApostrophesAndHyphens(std::u16string_view text);
// Runs of letters, "'" and "’"; hyphens separate.
std::vector<std::u16string> stringSplitIntoWordsWithApostrophes(std::u16string_view text);
// Runs of letters of any script; everything else separates.
std::vector<std::u16string> stringSplitOnNonLetters(std::u16string_view text);
// Pieces between ".", "!" and "?"; white space stays with its piece ("Wait... what?" gives
// "Wait" and " what").
std::vector<std::u16string> stringSplitOnSentenceMarks(std::u16string_view text);

// The index of the last occurrence of the unit in the text; none when it does not occur.
std::optional<std::int64_t> stringLastIndexOfCharacter(char16_t character, std::u16string_view text);

// The string with its first user-perceived character upper-cased in the root locale (which may
// lengthen it: "ßa" gives "SSa") and the rest unchanged.
std::u16string capitalizedFirstLetter(std::u16string_view text);

}  // namespace wrenloft
