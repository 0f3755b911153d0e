#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/rule_patterns.h"

// The split and join operations behind the lineEdit action of Splits. Each takes the target text
// exactly as reviewed and returns zero or one candidate (warningBeatMergesInText: one per beat);
// a rewrite equal to its input is never a candidate. Each candidate carries the one given note.
namespace wrenloft::LineEditEngine {

using Notes = std::vector<std::u16string>;

// Splits at a subordinate clause: group 1 (less a leading "mostly" and subordinator) and group 3
// (after an optional lead-in) become two sentences; needs 7 head and 4 tail words.
std::vector<Candidate> subordinateClauseSplit(std::u16string_view text, const platform::Regex& pattern,
                                              std::optional<std::u16string_view> leadIn, const Notes& changes);
// Splits at the first occurrence of `connector` (any case) when every required phrase occurs;
// needs 4 words on each side.
std::vector<Candidate> connectorPhraseSplit(std::u16string_view text,
                                            const std::vector<std::u16string_view>& requiredPhrases,
                                            std::u16string_view connector, const Notes& changes);
// The same, for a table that tries many rows on one text: `lowered` is the text with its ASCII
// letters lower-cased.
std::vector<Candidate> connectorPhraseSplit(std::u16string_view text, std::u16string_view lowered,
                                            const std::vector<std::u16string_view>& requiredPhrases,
                                            std::u16string_view connector, const Notes& changes);
// Splits at group 2 of the pattern; needs 9 head and 5 tail words (a lead-in counts).
std::vector<Candidate> boundarySplit(std::u16string_view text, const platform::Regex& pattern,
                                     std::optional<std::u16string_view> leadIn, bool capitalizesHead,
                                     bool borrowsSubject, const Notes& changes);
// A tail that opens with "still", "then", "wrote" or "somehow" gets the head's first capitalised
// word that is not a sentence opener as its subject.
std::u16string subjectLedTail(std::u16string_view tail, std::u16string_view head);
// Joins two sentences with `joiner` and keeps the rest as the next sentence.
std::vector<Candidate> threePartJoin(std::u16string_view text, const platform::Regex& pattern,
                                     std::u16string_view joiner, const Notes& changes);
// A quoted warning with its "said" tag and the "<Name> was already ..." sentence after it, merged
// with "while", when they open the text.
std::vector<Candidate> warningBeatMerge(std::u16string_view text);
// The same merge at each such beat anywhere in the text, one candidate per beat.
std::vector<Candidate> warningBeatMergesInText(std::u16string_view text);
// "Don't move," followed by a "said," tag and dragging/pulling/shoving: adds "already".
std::vector<Candidate> alreadyUnderwayCandidates(std::u16string_view text);

}  // namespace wrenloft::LineEditEngine
