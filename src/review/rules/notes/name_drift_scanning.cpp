/*
 * Supplies the low-level pieces for comparing name spellings and for finding words, sentences,
 * lines and quotes around a range. Spellings are first cut into user-perceived characters in
 * composed form, and the distance, transposition and prefix tests work on those lists, so an
 * accented letter counts as one character however it is encoded. Locations and ranges stay in
 * UTF-16 units, and the scanners clamp them to the text before reading. The spelling tests compare
 * case as given; callers that want case ignored lower-case both sides first.
 */
#include "review/rules/notes/name_drift_scanning.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

// Implementer's choice: six first names and four pairs of distinct names that are near misses.
constexpr std::array<std::u16string_view, 6> kListedFirstNames{u"Anna", u"Ella", u"Jess",
                                                                u"Mara", u"Nico", u"Theo"};

using review_text::isBlank;
using review_text::isLetterUnit;

// Signed, so it can be compared with range locations and with indexes that count down past zero.
std::int64_t size(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

bool isWordUnit(char16_t unit) { return review_text::isApostrophe(unit) || isLetterUnit(unit); }

// Gives a letter with a combining accent and its precomposed twin the same units, so that they
// compare equal.
std::u16string nfc(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) std::abort();
  // The false argument says the text is not NUL-terminated; this constructor refers to the
  // caller's units without copying them, so text must stay alive while source is in use.
  const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  const icu::UnicodeString normalized = normalizer->normalize(source, status);
  // If normalising fails, the text is compared as written.
  if (U_FAILURE(status)) return std::u16string(text);
  return std::u16string(normalized.getBuffer(), static_cast<size_t>(normalized.length()));
}

using Characters = std::vector<std::u16string>;

bool startsWith(const Characters& text, const Characters& prefix) {
  return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i characters of a into the first j of b. Insertion, deletion and substitution cost 1 each,
// so two swapped letters cost 2.
std::int64_t editDistance(const Characters& a, const Characters& b) {
  if (a.empty()) return static_cast<std::int64_t>(b.size());
  if (b.empty()) return static_cast<std::int64_t>(a.size());
  std::vector<std::int64_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<std::int64_t>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    std::int64_t diagonal = row[0];
    row[0] = static_cast<std::int64_t>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs the previous round's value
      // as its diagonal.
      const std::int64_t upper = row[j];
      row[j] = a[i - 1] == b[j - 1] ? diagonal : 1 + std::min({diagonal, upper, row[j - 1]});
      diagonal = upper;
    }
  }
  return row[b.size()];
}

// True for "Brian" and "Brain": they differ at positions 2 and 3 only, and each holds the other's
// letter there. Equal spellings give false.
bool isAdjacentTransposition(const Characters& a, const Characters& b) {
  if (a.size() != b.size()) return false;
  std::vector<size_t> differing;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) differing.push_back(i);
  }
  if (differing.size() != 2 || differing[1] != differing[0] + 1) return false;
  const size_t i = differing[0];
  return a[i] == b[i + 1] && a[i + 1] == b[i];
}

// Equal spellings pass too, with zero differences. For lengths one apart, the longer side skips
// one character at the first mismatch and the rest must agree: "Ana" and "Anna" part at index 2,
// then the "a" of the shorter meets index 3 of the longer.
bool isSingleSubstitutionOrSkip(const Characters& a, const Characters& b) {
  if (a.size() == b.size()) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing <= 1;
  }
  const Characters& shorter = a.size() < b.size() ? a : b;
  const Characters& longer = a.size() < b.size() ? b : a;
  if (longer.size() - shorter.size() != 1) return false;
  size_t first = 0;
  while (first < shorter.size() && shorter[first] == longer[first]) ++first;
  for (size_t j = first; j < shorter.size(); ++j) {
    if (shorter[j] != longer[j + 1]) return false;
  }
  return true;
}

std::u16string lowered(std::u16string_view text) { return review_text::lowercased(text); }

}  // namespace

bool startsWithUppercase(std::u16string_view text) {
  if (text.empty()) return false;
  // An ASCII unit is upper case exactly when it is a capital letter; no other is cased.
  if (text.front() < 0x80) return text.front() >= u'A' && text.front() <= u'Z';
  UChar32 scalar = 0;
  int32_t end = 0;
  U16_NEXT(text.data(), end, static_cast<int32_t>(text.size()), scalar);
  if (u_isUUppercase(scalar)) return true;
  // A character that has case but no upper-case property still counts when upper-casing leaves it
  // unchanged.
  if (!u_hasBinaryProperty(scalar, UCHAR_CASED)) return false;
  const std::u16string_view first = text.substr(0, static_cast<size_t>(end));
  return review_text::uppercased(first) == first;
}

// Text without cased letters, such as "42", passes as well, so a caller that needs letters must
// check for them.
bool isAllUppercase(std::u16string_view text) { return review_text::uppercased(text) == text; }

// Lower-case words that often carry a capital at a sentence start; hasNearMissNameKey ignores
// counted forms that are among them.
const ReviewWordSet& excludedNameKeys() {
  static const ReviewWordSet words{
      u"there", u"these", u"this",  u"that",  u"the",  u"then", u"she",   u"he",   u"her",
      u"hers",  u"him",   u"his",   u"it",    u"they", u"we",   u"you",   u"a",    u"an",
      u"not",   u"no",    u"yes",   u"maybe", u"fine", u"okay", u"ok",    u"hey",  u"hm",
      u"hmm",   u"cool",  u"who",   u"what",  u"when", u"where", u"why",  u"how",  u"which",
      u"whose"};
  return words;
}

bool isListedFirstName(std::u16string_view name) {
  return std::find(kListedFirstNames.begin(), kListedFirstNames.end(), name) != kListedFirstNames.end();
}

// Each key is two lower-case names joined by a slash, in the order compareReviewTextKeys gives; a
// pair entered the other way round would not be found.
const ReviewWordSet& distinctNamePairs() {
  static const ReviewWordSet pairs{u"ellen/helen", u"ivan/ivana", u"jean/joan", u"marie/mario"};
  return pairs;
}

// Needs a lower-case "s" after the apostrophe, so the ending of "James'" is not one.
bool hasPossessiveEnding(std::u16string_view text) {
  return text.size() >= 2 && text.back() == u's' && review_text::isApostrophe(text[text.size() - 2]);
}

std::u16string_view withoutPossessiveEnding(std::u16string_view text) {
  return hasPossessiveEnding(text) ? text.substr(0, text.size() - 2) : text;
}

// Grows the range over letters and apostrophes on both sides: "Neil" within "O'Neil's" becomes the
// whole word. Apostrophes used as quotation marks next to the word are taken in too.
platform::Range16 wordRangeWithApostrophes(platform::Range16 range, std::u16string_view text) {
  const platform::Range16 clamped = platform::clampRange(range, size(text));
  std::int64_t start = clamped.location;
  while (start > 0 && isWordUnit(text[start - 1])) --start;
  std::int64_t end = clamped.end();
  while (end < size(text) && isWordUnit(text[end])) ++end;
  return {start, std::max<std::int64_t>(0, end - start)};
}

// Skips blanks only, so a comma or other mark between the location and the word gives none. Reads
// ASCII letters, and stops at an accented one.
std::optional<std::u16string> wordBeforeWhitespace(std::int64_t location, std::u16string_view text) {
  std::int64_t i = std::clamp<std::int64_t>(location, 0, size(text));
  while (i > 0 && isBlank(text[i - 1])) --i;
  if (i == 0 || !isASCIILetter(text[i - 1])) return std::nullopt;
  std::int64_t start = i - 1;
  while (start > 0 && isASCIILetter(text[start - 1])) --start;
  return std::u16string(text.substr(start, i - start));
}

std::optional<std::u16string> wordAfterWhitespace(platform::Range16 range, std::u16string_view text) {
  std::int64_t i = platform::clampRange(range, size(text)).end();
  while (i < size(text) && isBlank(text[i])) ++i;
  if (i >= size(text) || !isASCIILetter(text[i])) return std::nullopt;
  std::int64_t end = i + 1;
  while (end < size(text) && isASCIILetter(text[end])) ++end;
  return std::u16string(text.substr(i, end - i));
}

// Leaves out the mark that ended the previous sentence but takes in the one that ends this
// sentence, if there is one.
platform::Range16 nameSentenceSpan(platform::Range16 range, std::u16string_view text) {
  const platform::Range16 clamped = platform::clampRange(range, size(text));
  std::int64_t start = clamped.location;
  while (start > 0 && !review_text::isSentenceOrLineEnd(text[start - 1])) --start;
  std::int64_t end = clamped.end();
  while (end < size(text) && !review_text::isSentenceOrLineEnd(text[end])) ++end;
  if (end < size(text)) ++end;
  return {start, end - start};
}

// The line break itself stays outside the range, whether it is a line feed, a carriage return or
// both.
platform::Range16 lineRangeAround(platform::Range16 range, std::u16string_view text) {
  const platform::Range16 clamped = platform::clampRange(range, size(text));
  std::int64_t start = clamped.location;
  while (start > 0 && text[start - 1] != u'\n' && text[start - 1] != u'\r') --start;
  std::int64_t end = clamped.end();
  while (end < size(text) && text[end] != u'\n' && text[end] != u'\r') ++end;
  return {start, end - start};
}

std::optional<std::int64_t> nextQuoteIndexOnLine(std::int64_t location, std::u16string_view text) {
  for (std::int64_t i = std::max<std::int64_t>(location, 0); i < size(text); ++i) {
    if (text[i] == u'\n' || text[i] == u'\r') return std::nullopt;
    if (review_text::isDoubleQuote(text[i])) return i;
  }
  return std::nullopt;
}

// A double quote counts as a start whether it opens or closes, since the two are not told apart
// here.
bool isAtSentenceStart(std::int64_t location, std::u16string_view text) {
  std::int64_t i = std::min(location, size(text)) - 1;
  while (i >= 0 && isBlank(text[i])) --i;
  if (i < 0) return true;
  const char16_t unit = text[i];
  return review_text::isSentenceMark(unit) || review_text::isDoubleQuote(unit);
}

// Splits text into the characters a reader sees, each composed, which is the unit of all the
// spelling comparisons below.
std::vector<std::u16string> spellingCharacters(std::u16string_view text) {
  Characters characters;
  // In ASCII each unit is its own character except that a carriage return and line feed form one,
  // so text with a carriage return takes the full route.
  const bool plainASCII = std::all_of(text.begin(), text.end(), [](char16_t unit) {
    return unit < 0x80 && unit != u'\r';
  });
  if (plainASCII) {
    characters.reserve(text.size());
    for (char16_t unit : text) characters.emplace_back(1, unit);
    return characters;
  }
  const std::vector<std::int64_t> bounds = review_text::graphemeBoundaries(text);
  // Neighbouring boundaries enclose one character, hence one fewer character than boundaries.
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    characters.push_back(nfc(text.substr(bounds[i], bounds[i + 1] - bounds[i])));
  }
  return characters;
}

std::int64_t spellingLength(std::u16string_view text) {
  return static_cast<std::int64_t>(spellingCharacters(text).size());
}

bool isAdjacentTransposition(std::u16string_view a, std::u16string_view b) {
  return isAdjacentTransposition(spellingCharacters(a), spellingCharacters(b));
}

bool isSingleSubstitutionOrSkip(std::u16string_view a, std::u16string_view b) {
  return isSingleSubstitutionOrSkip(spellingCharacters(a), spellingCharacters(b));
}

std::int64_t nameEditDistance(std::u16string_view a, std::u16string_view b) {
  return editDistance(spellingCharacters(a), spellingCharacters(b));
}

// Runs from the cheap, narrow tests to the general distance. "Stephen" and "Steven" fail the early
// ones but share their first and last letters and are 2 edits apart, so they pass at the end.
// Equal spellings also give true, so callers must rule those out themselves.
bool isNearMissSpelling(std::u16string_view a, std::u16string_view b) {
  const Characters ca = spellingCharacters(a);
  const Characters cb = spellingCharacters(b);
  const size_t shorter = std::min(ca.size(), cb.size());
  const size_t gap = std::max(ca.size(), cb.size()) - shorter;
  // A gap of three characters already needs three edits, more than the last test allows.
  if (gap >= 3) return false;
  if (gap == 0 && isAdjacentTransposition(ca, cb)) return true;
  if (isSingleSubstitutionOrSkip(ca, cb)) return true;
  // Accepts an ending of two more letters, as in "Alex" and "Alexis", which the last-letter test
  // below would reject.
  if (gap == 2 && shorter >= 4 && (startsWith(ca, cb) || startsWith(cb, ca))) return true;
  // Short names get no looser match than the tests above. Past this line both lists have at least
  // five characters, so front and back exist.
  if (shorter <= 4) return false;
  if (ca.front() != cb.front() || ca.back() != cb.back()) return false;
  return editDistance(ca, cb) < 3;
}

// Judges whether candidate may replace form, which is mainly a question of how much shorter it is:
// as long or longer passes, more than two characters shorter fails, and between those lenient
// decides or the endings are looked at.
bool isPlausibleCanonicalForm(std::u16string_view form, std::u16string_view candidate, bool lenient) {
  const Characters f = spellingCharacters(form);
  const Characters c = spellingCharacters(candidate);
  if (c.size() >= f.size()) return true;
  // Adding to the smaller side avoids subtracting from an unsigned size, which would wrap for a
  // one-character form.
  if (c.size() + 2 < f.size()) return false;
  if (lenient) return true;
  const Characters lowerForm = spellingCharacters(lowered(form));
  const Characters lowerCandidate = spellingCharacters(lowered(candidate));
  // Covers a form that only adds letters ending in "s", such as "Tobys" for "Toby".
  if (startsWith(lowerForm, lowerCandidate) && !lowerForm.empty() && lowerForm.back() == u"s") return true;
  if (startsWith(f, c) && f.size() == c.size() + 1 && c.size() >= 3) return true;
  // Allows a change inside longer names: for "Stephen" the candidate "Steven" has six characters,
  // the same ends and a distance of 2.
  return c.size() >= 5 && f.front() == c.front() && f.back() == c.back() &&
         editDistance(lowerForm, lowerCandidate) < 3;
}

// The order of the tests matters: a common word, or a listed candidate against an unlisted base,
// gives true before candidateAppearsLater is looked at; that flag only switches off the plural
// test. "Tobys" against "Toby" gives true when the flag is off, while "Toby's" loses its ending,
// leaves "Toby" and gives false.
bool isPluralOrPossessiveVariant(std::u16string_view form, std::u16string_view candidate,
                                 bool candidateAppearsLater) {
  if (commonNonNameWords().contains(lowered(form))) return true;
  const std::u16string_view base = withoutPossessiveEnding(form);
  if (isListedFirstName(candidate) && !isListedFirstName(base)) return true;
  if (candidateAppearsLater) return false;
  if (!isPlausibleCanonicalForm(base, candidate, false)) return false;
  const Characters lowerBase = spellingCharacters(lowered(base));
  if (!startsWith(lowerBase, spellingCharacters(lowered(candidate)))) return false;
  return !lowerBase.empty() && lowerBase.back() == u"s";
}

// Sorting the lower-cased names makes the answer independent of argument order: "Joan" with "Jean"
// and "Jean" with "Joan" both look up "jean/joan".
bool isKnownDistinctNamePair(std::u16string_view a, std::u16string_view b) {
  std::u16string first = lowered(a);
  std::u16string second = lowered(b);
  if (compareReviewTextKeys(second, first) < 0) std::swap(first, second);
  return distinctNamePairs().contains(first + u"/" + second);
}

// The form loses its possessive ending and the keys do not. A key equal to the base is passed
// over, because isNearMissSpelling would accept it; for "Jon's" the key "John" counts and "Jon"
// does not.
bool hasNearMissNameKey(std::u16string_view form, const NameFormCounts& counts) {
  const std::u16string base = lowered(withoutPossessiveEnding(form));
  for (const auto& [key, count] : counts) {
    const std::u16string lowerKey = lowered(key);
    if (lowerKey != base && !excludedNameKeys().contains(lowerKey) && isNearMissSpelling(base, lowerKey)) {
      return true;
    }
  }
  return false;
}

// A possessive occurrence counts as the name itself, so "Mara's" answers for "Mara", and the
// location is where that word begins.
std::optional<std::int64_t> firstNameFormLocation(std::u16string_view spelling, std::u16string_view text) {
  std::optional<std::int64_t> found;
  forEachNameWord(text, [&](const platform::Range16 range) {
    const std::u16string_view word = text.substr(range.location, range.length);
    if (word == spelling || (hasPossessiveEnding(word) && withoutPossessiveEnding(word) == spelling)) {
      found = range.location;
      // Ends the walk, so that a later occurrence does not replace this one.
      return false;
    }
    return true;
  });
  return found;
}

// Asks whether the capitalised word before the location also stands directly before candidate
// somewhere in the text, with a space or an ampersand between: after "Ben", the candidate "Mara"
// passes if the text has "Ben Mara" or "Ben & Mara".
bool isPairedWithPreviousName(std::int64_t location, std::u16string_view candidate,
                              std::u16string_view text) {
  const std::optional<std::u16string> previous = previousASCIIWord(location, text);
  if (!previous || !(previous->front() >= u'A' && previous->front() <= u'Z')) return false;
  const std::u16string name(candidate);
  return text.find(*previous + u" " + name) != std::u16string_view::npos ||
         text.find(*previous + u" & " + name) != std::u16string_view::npos;
}

}  // namespace wrenloft
