#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Questions reported inside a statement ("She wondered why the door was open"), which end with
// a period. Each rule takes the target text and its offset in the document (or a shared scan)
// and gives its cards in match order; the pass calls the fixed rule first.
namespace wrenloft::ProofreadEngine {

// "Fix indirect question": "do not know why did I trust it?" in statement order with a period.
std::vector<WritingReviewSuggestion> fixedIndirectQuestionSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> fixedIndirectQuestionSuggestions(
    const ProofreadRuleScan& scan);

// "Use period": the question mark of a question reported after a verb of knowing, asking or
// deciding, unless "did" follows the question word or the mark sits in a read-out label.
std::vector<WritingReviewSuggestion> reportedQuestionPeriodSuggestions(std::u16string_view text,
                                                                       std::int64_t base);
std::vector<WritingReviewSuggestion> reportedQuestionPeriodSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
