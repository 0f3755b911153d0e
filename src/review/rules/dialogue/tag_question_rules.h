#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Three small question-mark rules. Each takes the target text and its offset in the document
// (or a shared scan) and gives its cards in match order, after the question-mark suppression.
namespace wrenloft::ProofreadEngine {

// "Use period": a quoted line, a speech tag, a comma and a which clause of narration ending
// with a question mark that belongs to nobody's question.
std::vector<WritingReviewSuggestion> whichClauseQuestionMarkSuggestions(std::u16string_view text,
                                                                        std::int64_t base);
std::vector<WritingReviewSuggestion> whichClauseQuestionMarkSuggestions(
    const ProofreadRuleScan& scan);

// "Use question mark": one of four short quoted questions without its mark before a speech
// verb or at the end of the text (“What are you doing” she asked.). Protected Markdown is left
// to the pass.
std::vector<WritingReviewSuggestion> fixedQuotedQuestionSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> fixedQuotedQuestionSuggestions(const ProofreadRuleScan& scan);

// "Use question mark" on the period of a tag question ("You saw it, didn't you."). Protected
// Markdown is left to the pass.
std::vector<WritingReviewSuggestion> tagQuestionSuggestions(std::u16string_view text,
                                                            std::int64_t base);
std::vector<WritingReviewSuggestion> tagQuestionSuggestions(const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
