#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/unicode/range16.h"
#include "review/rules/text/review_word_lists.h"

// Text scanning and spelling comparisons that the name-drift checks are built from. Locations,
// lengths and ranges are UTF-16 units of the text passed in; the spelling tests count and compare
// user-perceived characters, by canonical equivalence and case-sensitively (callers lower-case).
namespace wrenloft {

// Capitalised name form (as written, possessive ending removed) to its counted occurrences.
using NameFormCounts = std::unordered_map<std::u16string, std::int64_t>;

// Whether the first character is upper case: an upper-case scalar, or a cased one that equals its
// upper-case form.
bool startsWithUppercase(std::u16string_view text);
// Whether the text equals its upper-case form (so a text without cased letters does too).
bool isAllUppercase(std::u16string_view text);

// Words that are never names (37 words, looked up in lower case).
const ReviewWordSet& excludedNameKeys();
// Common words that often stand capitalised at a sentence start (the review common words).
inline const ReviewWordSet& commonNonNameWords() { return reviewCommonWords(); }
// Six first names, looked up exactly as written.
bool isListedFirstName(std::u16string_view name);
// Pairs of distinct first names, each "a/b" in lower case and ascending order.
const ReviewWordSet& distinctNamePairs();

// Whether the text ends in "'s" or "’s", and the text without it.
bool hasPossessiveEnding(std::u16string_view text);
std::u16string_view withoutPossessiveEnding(std::u16string_view text);

// The range widened over letters (L and M units) and apostrophes on both sides.
platform::Range16 wordRangeWithApostrophes(platform::Range16 range, std::u16string_view text);
// The ASCII word ending where the whitespace before the location begins (letters directly before
// it when there is no whitespace), or none.
std::optional<std::u16string> wordBeforeWhitespace(std::int64_t location, std::u16string_view text);
// The ASCII word beginning where the whitespace after the range ends, or none.
std::optional<std::u16string> wordAfterWhitespace(platform::Range16 range, std::u16string_view text);
// The sentence around the range, its terminator included.
platform::Range16 nameSentenceSpan(platform::Range16 range, std::u16string_view text);
// The line around the range, without its line break.
platform::Range16 lineRangeAround(platform::Range16 range, std::u16string_view text);
// The next straight or curly double quote on the same line at or after the location, or none.
std::optional<std::int64_t> nextQuoteIndexOnLine(std::int64_t location, std::u16string_view text);
// True at the text start and after ".", "!", "?" or a double quote followed only by whitespace.
bool isAtSentenceStart(std::int64_t location, std::u16string_view text);

// The user-perceived characters of a spelling, each in canonical (NFC) form.
std::vector<std::u16string> spellingCharacters(std::u16string_view text);
std::int64_t spellingLength(std::u16string_view text);

bool isAdjacentTransposition(std::u16string_view a, std::u16string_view b);
bool isSingleSubstitutionOrSkip(std::u16string_view a, std::u16string_view b);
// Levenshtein distance; callers pass non-empty spellings (an empty one gives the other's length).
std::int64_t nameEditDistance(std::u16string_view a, std::u16string_view b);
// Whether two lower-cased spellings are near misses of each other (equal spellings are).
bool isNearMissSpelling(std::u16string_view a, std::u16string_view b);
// Whether `candidate` can stand as the usual spelling of `form`.
bool isPlausibleCanonicalForm(std::u16string_view form, std::u16string_view candidate, bool lenient);
// True when the drift of `form` from `candidate` must not be reported (plural, possessive,
// common word or listed name).
bool isPluralOrPossessiveVariant(std::u16string_view form, std::u16string_view candidate,
                                 bool candidateAppearsLater);
bool isKnownDistinctNamePair(std::u16string_view a, std::u16string_view b);
// Whether another counted form is a near miss of the form.
bool hasNearMissNameKey(std::u16string_view form, const NameFormCounts& counts);

// Where the spelling (or its possessive) first stands as an ASCII word of the text, or none.
std::optional<std::int64_t> firstNameFormLocation(std::u16string_view spelling, std::u16string_view text);
// Whether the capitalised word before the location also stands before the candidate elsewhere
// ("Ilse Varne", "Ilse & Varne").
bool isPairedWithPreviousName(std::int64_t location, std::u16string_view candidate,
                              std::u16string_view text);

}  // namespace wrenloft
