#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"

// Flow: the sentence-structure report of the draft section at the cursor, and the note pass that
// Proofread also runs over its target. Every range counts UTF-16 units of the editor text.
namespace wrenloft {

// A comma between a verb of knowing or seeing and its object clause ("She knew, that …").
extern const platform::BuiltinRegex verbCommaObjectClausePattern;
extern const platform::BuiltinRegex seeCommaPattern;

// Whether the sentence has a comma right after a letter that ends "see" or a verb the object-clause
// pattern names, in either case (or after a long s or Kelvin sign, which fold to such letters):
// both comma patterns need one, and are skipped otherwise.
bool hasCommaAfterVerbEnding(std::u16string_view sentence);

// The report of the section at the cursor: its notes and clarity notes grouped by category, and
// a "n stronger · m quieter" line.
SentenceStructureReport buildSentenceStructureReport(const ReviewContext& context, std::u16string_view text,
                                                     std::int64_t cursor);

// Every Flow rule over the prose blocks of the range, in a fixed order, without the notes that
// fall on protected Markdown, sign or label text or code-like text; sorted stably by location.
std::vector<SentenceStructureNote> sentenceStructureNotes(const ReviewContext& context, std::u16string_view text,
                                                          platform::Range16 range);

// The clarity signals of the unprotected sentences of the range, strongest first, capped by mode.
std::vector<ClaritySignal> flowClaritySignals(const ReviewContext& context, std::u16string_view text,
                                              platform::Range16 range);

}  // namespace wrenloft
