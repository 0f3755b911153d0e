#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/repeated_language.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"
#include "review/rules/text/review_word_lists.h"

// Repeats: the words and short phrases a writer leans on in the draft section at the cursor, and
// four groups of habitual word kinds. Offline and rule-based: one pattern for words, fixed tables,
// counts and thresholds. Ranges are UTF-16 ranges of the whole editor text.
namespace wrenloft {

// A Markdown heading line; capture 1 is its text.
extern const platform::BuiltinRegex draftHeadingPattern;

// The heading-bounded section Repeats and Flow review.
struct DraftSection {
  std::u16string title;
  std::u16string subtitle;
  platform::Range16 range;

  bool operator==(const DraftSection&) const = default;
};

// One row of the style groups: an id, the title shown and its words.
struct RepeatedStyleGroup {
  std::u16string_view id;
  std::u16string_view title;
  std::span<const std::u16string_view> words;
};

// A repeated phrase, its case-insensitive pattern and the single word it takes over (if any).
struct RepeatedPhrase {
  std::u16string_view phrase;
  const platform::BuiltinRegex& pattern;
  std::optional<std::u16string_view> coveredWord;
};

// Normalised word or phrase → the ranges of its occurrences (whole-text units) in text order.
// Excerpts are made only for the occurrences a report lists.
using RepeatedWordMap = std::unordered_map<std::u16string, std::vector<platform::Range16>>;

// Words listed only from their fourth (rather than second) occurrence lists "trying"; these
// twelve from their third.
const ReviewWordSet& raisedThresholdWords();
// Words that, just before a capitalised word, mark it as a name.
const ReviewWordSet& nameCuePrepositions();
// The base of a listed word form ("smiled" → "smile"); none for any other word.
std::optional<std::u16string_view> repeatedWordFamilyBase(std::u16string_view word);
// The four style groups, in report order.
std::span<const RepeatedStyleGroup> repeatedStyleGroups();
// The six repeated phrases, in scan order.
std::span<const RepeatedPhrase> repeatedPhrasePatterns();

// How many occurrences a word or phrase may have without being listed.
std::int64_t repeatedWordThreshold(std::u16string_view word);

// The section at the cursor: from the last heading at or before it to the next heading, else a
// 20,000-unit window around it.
DraftSection currentDraftSection(std::u16string_view text, std::int64_t cursor);

// The Repeats report of the section at the cursor.
RepeatedLanguageReport buildRepeatedLanguageReport(const ReviewContext& context, std::u16string_view text,
                                                   std::int64_t cursor);

// Whether a counted word or phrase with this many occurrences is listed.
bool includesRepeatedWord(const ReviewContext& context, const std::u16string& word, std::size_t occurrenceCount,
                          const std::unordered_set<std::u16string>& names);

// The entry of one listed word or phrase.
RepeatedLanguageEntry makeRepeatedWordEntry(const std::u16string& word,
                                            std::vector<RepeatedLanguageOccurrence> occurrences);

// The entry of one style group over the counted words of `text`; none when too few of its words
// occur.
std::optional<RepeatedLanguageEntry> makeRepeatedStyleGroupEntry(const RepeatedStyleGroup& group,
                                                                 const RepeatedWordMap& words, std::u16string_view text);

// The occurrences at the ranges, each with its excerpt of `text`.
std::vector<RepeatedLanguageOccurrence> repeatedOccurrences(std::u16string_view text,
                                                            const std::vector<platform::Range16>& ranges);

// A normalised token long enough to count: three user-perceived characters or more.
bool isLongEnoughRepeatsWord(std::u16string_view word);

// The sentence around an occurrence, at most 90 units back and 120 forward, on one line; the
// normalised occurrence itself when that leaves nothing.
std::u16string repeatOccurrenceExcerpt(std::u16string_view text, std::int64_t location, std::int64_t length);

// The normalised word after the range, or before the location, in the section text.
std::optional<std::u16string> nextWordAfterRange(platform::Range16 range, std::u16string_view sectionText);
std::optional<std::u16string> previousWordBefore(std::int64_t location, std::u16string_view sectionText);

// The name test Repeats and chapter echo share, for a token starting at `location` in `text`
// with its normalised form and the normalised words around it: a capitalised word that is no
// stop, common or function word, before an action verb, after a cue preposition, or standing
// inside a sentence (the walk back reaches a character other than sentence punctuation on the
// same line).
bool isRepeatsNameToken(std::u16string_view token, std::u16string_view normalized, std::int64_t location,
                        std::u16string_view text, const std::optional<std::u16string>& previousWord,
                        const std::optional<std::u16string>& nextWord);

}  // namespace wrenloft
