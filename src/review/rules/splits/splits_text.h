#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/range16.h"
#include "platform/unicode/regex.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

// Small text operations shared by the Splits engines (line-edit drafts, clunker suggestions and
// the untangle engine). Everything here is pure and works on raw UTF-16 offsets.
namespace wrenloft::splits_text {

// The part of the text inside the range (clamped to the text).
std::u16string_view slice(std::u16string_view text, platform::Range16 range);
// Group n of a match as a view into the searched text; empty when the group took no part.
std::u16string_view group(std::u16string_view text, const platform::RegexMatch& match, std::size_t n);

// Whether `needle` occurs in `haystack` as a plain substring (exact units).
bool containsPlain(std::u16string_view haystack, std::u16string_view needle);
// True when no unit of the text can fold, in a case-insensitive match, to an ASCII letter unless
// it is one: ASCII, Latin-1 but for "ß" (which folds to "ss"), and general punctuation. In such a
// text a case-insensitive match of ASCII letters is the same letters in any case.
bool foldsAsciiLettersOnlyFromAscii(std::u16string_view text);
// Whether the lower-case ASCII phrase occurs with its letters in any case (exact other units).
bool containsAsciiCaseInsensitive(std::u16string_view haystack, std::u16string_view lowerPhrase);
// Whether the text contains any of the phrases as plain substrings.
bool containsAnyPlain(std::u16string_view haystack, std::initializer_list<std::u16string_view> needles);
// The text trimmed, each run of white space (the pattern engine's "\s") as one blank: what
// replacing "\s+" with " " in the trimmed text gives.
std::u16string collapsedBlanks(std::u16string_view text);
// How many times the unit occurs.
std::int64_t countUnit(std::u16string_view text, char16_t unit);

// Every match of the pattern replaced by the template ("$1" names a group).
std::u16string replacingAll(std::u16string_view text, const platform::BuiltinRegex& pattern,
                            std::u16string_view replacementTemplate);
// The texts of every match of the pattern, in order.
std::vector<std::u16string_view> matchTexts(std::u16string_view text, const platform::Regex& pattern);

// Calls `visit` with each line-edit word token, in order: the matches of the shared word pattern
// "[A-Za-z][A-Za-z'’\-]*", found by a plain scan because every guard and profile reads them.
template <typename Visit>
void forEachLineEditWord(std::u16string_view text, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isASCIILetter(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    while (i < text.size() && (isASCIILetter(text[i]) || review_text::isApostrophe(text[i]) || text[i] == u'-')) ++i;
    visit(text.substr(start, i - start));
  }
}
// The line-edit word tokens, lower-cased, in order.
std::vector<std::u16string> lineEditWordTokens(std::u16string_view text);
// The same tokens as written.
std::vector<std::u16string_view> lineEditWordsAsWritten(std::u16string_view text);
// How many line-edit word tokens the text holds.
std::int64_t lineEditWordCount(std::u16string_view text);

// The text trimmed of white space and line breaks, without one final ".", "!" or "?" (and the
// white space after it).
std::u16string withEndingRemoved(std::u16string_view text);
// The first sentence of a split: the ending removed, then any comma or semicolon (and white
// space) left at its end, so that adding the full stop never makes ",." or ";.".
std::u16string splitHead(std::u16string_view text);
// The first user-perceived character upper-cased, the rest unchanged; empty stays empty.
std::u16string capitalized(std::u16string_view text);
// The text trimmed, then its first user-perceived character lower-cased.
std::u16string firstCharacterLowercased(std::u16string_view text);

}  // namespace wrenloft::splits_text
