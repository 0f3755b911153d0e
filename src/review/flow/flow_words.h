#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_word_lists.h"

// The word and clause readings every Flow rule shares: words of a text, the clause after a
// position, a clause's profile, finite verbs, names and subjects, and the excerpt of a note.
// Indexes count UTF-16 units of the text given.
namespace wrenloft {

namespace flow {

// Word sets of the Flow rules (lower-case; ’ taken as ').
const ReviewWordSet& clauseStarterWords();
const ReviewWordSet& subjectStarterWords();
const ReviewWordSet& subordinatorOpenerWords();
const ReviewWordSet& transitionWords();
const ReviewWordSet& temporalTransitionWords();
const ReviewWordSet& subordinatorWords();
const ReviewWordSet& subjectWords();
const ReviewWordSet& speechVerbWords();
const ReviewWordSet& objectVerbWords();
// Nine articles and possessives; not the name-drift scan's determiners.
const ReviewWordSet& determinerWords();
const ReviewWordSet& commonVerbWords();
const ReviewWordSet& conjunctionWords();
// Verbs with no "-ed" past that still show a clause has its verb.
const ReviewWordSet& bareVerbWords();

}  // namespace flow

// "[A-Za-z][A-Za-z'’]*": a word as the Flow rules read it.
extern const platform::BuiltinRegex flowWordPattern;

// One match of flowWordPattern: where it lies and its text as written.
struct FlowRawWord {
  std::int64_t location = 0;
  std::u16string_view text;
};

// The matches of flowWordPattern in order, as written.
std::vector<FlowRawWord> flowRawWords(std::u16string_view text);
// A raw word with ’ taken as ', apostrophes trimmed from both ends, lower-cased.
std::u16string normalizedFlowWord(std::u16string_view raw);
// The first normalised word of a text; empty when it has none.
std::u16string firstFlowWord(std::u16string_view text);
// The normalised words of a text ("Don’t" gives "don't", "'Tis" gives "tis").
std::vector<std::u16string> flowWords(std::u16string_view text);

// Whether the unit at `index` ends a clause: a sentence-ending '.', '!', '?', ';', or a ':' that
// is not inside a time such as 10:30.
bool isClauseBoundary(std::int64_t index, std::u16string_view text);
// The text after `position` up to the next clause boundary (a sentence-ending '.', '!', '?', ';',
// or a ':' that is not inside a time such as 10:30), trimmed.
std::u16string_view clauseAfter(std::int64_t position, std::u16string_view text);

// How one clause reads: its words, whether it names someone and has a finite verb, the kind of
// fragment it is (none for a full clause), and a score that grows with the signs of a subject,
// with length and with a finite verb.
struct ClauseProfile {
  int score = 0;
  std::vector<std::u16string> words;
  bool hasName = false;
  bool hasVerb = false;
  std::optional<std::u16string> label;

  bool operator==(const ClauseProfile&) const = default;
};

ClauseProfile clauseProfile(std::u16string_view text);
std::optional<std::u16string> clauseFragmentLabel(std::u16string_view text, const std::vector<std::u16string>& words);
bool startsWithSubordinateOpener(const std::vector<std::u16string>& words);
bool isDialogueTail(std::u16string_view text, const std::vector<std::u16string>& words);
bool isQuotedDialogue(std::u16string_view text);
bool isAppositivePhrase(const std::vector<std::u16string>& words);
// A listed verb, a contracted 'd/'ll/'ve, or (with allowEd, never the first word) an "-ed" word
// of more than four letters.
bool hasFiniteVerb(const std::vector<std::u16string>& words, bool allowEd);
bool containsProperName(std::u16string_view text);
bool startsWithSubject(std::u16string_view text);
// A subordinate opener of at least five words with a subject followed by a verb of its own.
bool subordinateOpenerHasMainClause(std::u16string_view text);

// Whether a raw word reads as a name at this index among its clause's words.
bool isNameLikeWord(std::u16string_view word, std::int64_t position);
// Whether the clause has a subject (at its start, or after "then") followed by verb evidence.
bool clauseHasSubjectAndVerb(std::u16string_view clause);

// The excerpt of a note at (location, length): the sentence around it with " | " where the
// target stands.
std::u16string flowExcerpt(std::u16string_view text, std::int64_t location, std::int64_t length);

// Helpers shared by the Flow rules.
namespace flow {
// Whether the first code point of the text is an upper-case letter.
bool startsUppercase(std::u16string_view text);
// Whether every code point of the (non-empty) text is an upper-case letter.
bool isAllUppercase(std::u16string_view text);
std::u16string lowercasedTrimmed(std::u16string_view text);
bool startsWith(std::u16string_view text, std::u16string_view prefix);
bool contains(std::u16string_view text, std::u16string_view part);
}  // namespace flow

}  // namespace wrenloft
