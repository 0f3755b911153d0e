#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "model/writing_review_types.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/range16.h"

// Flow's semicolon cleanup and its introductory clause and transition word rules, one sentence at
// a time. Note locations are the sentence location plus an offset in the sentence text.
namespace wrenloft {

extern const platform::BuiltinRegex introductoryClausePattern;
extern const platform::BuiltinRegex everyTimeClausePattern;
extern const platform::BuiltinRegex transitionOpenerPattern;

// Whether a sentence starting with this unit could match one of the three opener patterns, which
// are anchored at its start: an ASCII unit must be the first letter of one of their words, in
// either case; any other letter might fold to one. The rules skip the patterns otherwise.
bool mayOpenWithOpenerWord(char16_t first);

// A semicolon followed by a comma, before a coordinating join that opens a full clause, or before
// a subordinate fragment.
std::vector<SentenceStructureNote> semicolonNotes(WritingReviewMode mode, std::u16string_view text,
                                                  std::u16string_view sentence, platform::Range16 sentenceRange);

// A missing comma after an opening clause or a sentence-opening transition word (at most one).
std::vector<SentenceStructureNote> introductoryCommaNotes(WritingReviewMode mode, std::u16string_view text,
                                                          std::u16string_view sentence,
                                                          platform::Range16 sentenceRange);

// Whether only white space lies between the end of (location, length) and `position`.
bool onlyWhitespaceBetween(std::int64_t position, std::int64_t location, std::int64_t length,
                           std::u16string_view text);
// Where the comma after an opening clause goes, given the main clause's subject phrase.
std::int64_t introCommaPosition(std::int64_t location, std::int64_t length, std::u16string_view text);
// Whether the writer put a comma within the next 90 units, before any sentence end.
bool hasCommaAheadInClause(std::int64_t position, std::u16string_view text);
// Whether the word after a temporal transition kept the capital of a sentence start.
bool transitionKeptCapital(std::u16string_view word, platform::Range16 match, std::u16string_view text);

}  // namespace wrenloft
