/*
 * Decides from the text around a capitalised word whether its setting speaks for or against
 * reading it as a name. The tests that need just the neighbouring words are worked out here: they
 * clamp the range, fetch the word on either side, lower-case it and look it up in a word set. The
 * remaining range tests and the counting of name forms go to a NameDriftText built for that one
 * call. No state outlives a call except the word sets, which are built on first use.
 */
#include "review/rules/notes/name_drift_context.h"

#include <algorithm>
#include <array>

#include "review/rules/notes/name_drift_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

constexpr std::array<std::u16string_view, 8> kHonorificTitles{u"Mr",   u"Mrs", u"Ms",  u"Miss",
                                                               u"Dr",   u"Prof", u"Sir", u"Lady"};
// Searched for in lower-cased text, so a phrase added here must be lower case to be found.
constexpr std::array<std::u16string_view, 3> kSpellingTalkPhrases{u"pick one", u"learns spelling",
                                                                   u"one of us is wrong"};

std::u16string lowered(std::u16string_view text) { return review_text::lowercased(text); }

}  // namespace

// A capitalised word followed by one of these, itself capitalised, reads as a title:
// isPartOfFixedPhrase accepts "Mara Review" but not "Mara review" on this ground.
const ReviewWordSet& nameSuffixWords() {
  // A function-local static is built once, on the first call, and lives until the program ends, so
  // callers may keep the reference.
  static const ReviewWordSet words{u"center", u"gate",   u"history", u"logistics",
                                   u"notes",  u"owner",  u"review",  u"sync"};
  return words;
}

const ReviewWordSet& quotedCommandWords() {
  static const ReviewWordSet words{u"come",   u"don't", u"dont", u"go",   u"hold", u"keep", u"leave",
                                   u"listen", u"look",  u"move", u"run",  u"stay", u"stop", u"wait"};
  return words;
}

const ReviewWordSet& determinerWords() {
  static const ReviewWordSet words{u"a",    u"an",   u"the",   u"his", u"her", u"my",
                                   u"your", u"their", u"our",  u"its", u"own"};
  return words;
}

// The letters that follow the apostrophe in "we'll" or "they've". There is no "s", because
// hasPossessiveEnding reads that ending as a possessive.
const ReviewWordSet& contractionSuffixes() {
  static const ReviewWordSet words{u"d", u"ll", u"m", u"re", u"t", u"ve"};
  return words;
}

bool isHonorificTitle(std::u16string_view word) {
  return std::find(kHonorificTitles.begin(), kHonorificTitles.end(), word) != kHonorificTitles.end();
}

// Tries the word with its right neighbour first, then with its left one, so either half of a
// listed phrase is recognised.
bool isPartOfFixedPhrase(platform::Range16 range, std::u16string_view text) {
  range = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  const std::u16string word = lowered(text.substr(range.location, range.length));
  if (const std::optional<std::u16string> next = nextASCIIWord(range.end(), text)) {
    const std::u16string nextLower = asciiLowercased(*next);
    // The pair is joined by one space and lower-cased, so the listed phrases must be written that
    // way, whatever spacing the text has.
    if (fixedTwoWordPhrases().contains(word + u" " + nextLower)) return true;
    // The capital is tested on the word as written, since nextLower has lost it.
    if (nameSuffixWords().contains(nextLower) && next->front() >= u'A' && next->front() <= u'Z') return true;
  }
  if (const std::optional<std::u16string> previous = previousASCIIWord(range.location, text)) {
    if (fixedTwoWordPhrases().contains(asciiLowercased(*previous) + u" " + word)) return true;
  }
  return false;
}

bool isTitleCasedPhrase(std::u16string_view phrase) {
  const std::vector<std::u16string> pieces = stringSplitOnNonLetters(phrase);
  // all_of holds for an empty list, so without this line a phrase with no letters would count as
  // title-cased.
  if (pieces.empty()) return false;
  return std::all_of(pieces.begin(), pieces.end(),
                     [](const std::u16string& piece) { return startsWithUppercase(piece); });
}

// The two sides are not alike: an action verb counts only after the word, a speech verb only
// before it.
bool isBesideActionOrSpeechVerb(platform::Range16 range, std::u16string_view text) {
  range = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  if (const std::optional<std::u16string> next = nextASCIIWord(range.end(), text)) {
    if (actionVerbs().contains(asciiLowercased(*next))) return true;
  }
  if (const std::optional<std::u16string> previous = previousASCIIWord(range.location, text)) {
    if (speechVerbs().contains(asciiLowercased(*previous))) return true;
  }
  return false;
}

bool isSpellingDiscussion(std::u16string_view text) {
  const std::u16string lower = lowered(text);
  return std::any_of(kSpellingTalkPhrases.begin(), kSpellingTalkPhrases.end(),
                     [&lower](std::u16string_view phrase) { return lower.find(phrase) != std::u16string::npos; });
}

// Three conditions must hold: the word opens a sentence or quotation, an action verb follows it,
// and the previous word, if there is one, is no determiner.
bool isSentenceStartActionSubject(platform::Range16 range, std::u16string_view text) {
  range = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  // Signed, so that -1 can mean that only blanks, or nothing, stand before the word; that passes
  // as a sentence start.
  std::int64_t i = range.location - 1;
  while (i >= 0 && review_text::isBlank(text[i])) --i;
  if (i >= 0) {
    const char16_t unit = text[i];
    if (!(review_text::isSentenceMark(unit) || review_text::isDoubleQuote(unit))) return false;
  }
  const std::optional<std::u16string> next = nextASCIIWord(range.end(), text);
  if (!next || !actionVerbs().contains(asciiLowercased(*next))) return false;
  const std::optional<std::u16string> previous = previousASCIIWord(range.location, text);
  // Having no previous word is fine, as for the first word of the text.
  return !previous || !determinerWords().contains(asciiLowercased(*previous));
}

bool hasNearMissNeighborName(std::optional<std::u16string_view> before,
                             std::optional<std::u16string_view> after, std::u16string_view form,
                             std::u16string_view text) {
  return NameDriftText(text).hasNearMissNeighborName(before, after, form);
}

bool isRepeatedMultiWordName(platform::Range16 range, std::u16string_view text) {
  return NameDriftText(text).isRepeatedMultiWordName(range);
}

bool isAllCapsSignageWord(platform::Range16 range, std::u16string_view text) {
  return NameDriftText(text).isAllCapsSignageWord(range);
}

bool opensQuotedImperative(platform::Range16 range, std::u16string_view text) {
  return NameDriftText(text).opensQuotedImperative(range);
}

bool isInsideQuotedSignText(platform::Range16 range, std::u16string_view text) {
  return NameDriftText(text).isInsideQuotedSignText(range);
}

bool isBareNameListSentence(platform::Range16 range, std::u16string_view text) {
  return NameDriftText(text).isBareNameListSentence(range);
}

NameFormCounts nameFormCounts(std::u16string_view text, platform::Range16 excludedRange,
                              bool includesExcludedRange, bool requiresVerbContext) {
  return NameDriftText(text).nameFormCounts(excludedRange, includesExcludedRange, requiresVerbContext);
}

}  // namespace wrenloft
