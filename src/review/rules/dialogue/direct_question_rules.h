#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Sentences that read like direct questions but end with a period. Both rules offer "Use
// question mark" on the final period, after the question-mark suppression and a chain of guards
// against asked tags, quoted commands with a which clause, sign and title text, all-caps labels,
// ellipses and title abbreviations. Protected Markdown is left to the pass.
namespace wrenloft::ProofreadEngine {

// A question opening with who, what, when, where, why, how or whose (optionally after "then")
// at the start of the text, a line or a quotation, after a sentence end, or after ", but".
std::vector<WritingReviewSuggestion> whQuestionPeriodSuggestions(std::u16string_view text,
                                                                 std::int64_t base);
std::vector<WritingReviewSuggestion> whQuestionPeriodSuggestions(const ProofreadRuleScan& scan);

// A question opening with an auxiliary (did, can, would, is, …) at the start of the text, a line
// or a quotation; a quoted command ("“Do not move.”") is left alone.
std::vector<WritingReviewSuggestion> yesNoQuestionPeriodSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> yesNoQuestionPeriodSuggestions(const ProofreadRuleScan& scan);

// True when the string, trimmed of blanks and quotes and with a leading "then " dropped, opens
// like a direct wh-question: "whose ", "what now", or a wh-word, a space, an auxiliary and a
// space (also after " but ").
bool isDirectWhQuestion(std::u16string_view question);

// True when the unit at the location is a period next to another period.
bool isEllipsisPeriod(std::int64_t location, std::u16string_view text);

// True when the unit at the location is the period of "Mr", "Mrs", "Ms", "Dr" or "Prof".
bool isTitleAbbreviationPeriod(std::int64_t location, std::u16string_view text);

}  // namespace wrenloft::ProofreadEngine
