#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Quoted questions whose question mark is wrong or missing around an "asked" tag. Each rule
// takes the target text and its offset in the document (or a shared scan) and gives its cards
// in match order; listed in the order the punctuation pass calls them. All but the comma rule
// leave sentences that the question-mark suppression recognises alone.
namespace wrenloft::ProofreadEngine {

// "Use question mark" on the period or comma that ends a quoted question before "asked".
std::vector<WritingReviewSuggestion> questionBeforeAskedTagSuggestions(std::u16string_view text,
                                                                       std::int64_t base);
std::vector<WritingReviewSuggestion> questionBeforeAskedTagSuggestions(
    const ProofreadRuleScan& scan);

// "Use question mark" on the comma of a question quoted after "asked," and before "and", "but",
// "because" or "while".
std::vector<WritingReviewSuggestion> askedCommaQuestionSuggestions(std::u16string_view text,
                                                                   std::int64_t base);
std::vector<WritingReviewSuggestion> askedCommaQuestionSuggestions(const ProofreadRuleScan& scan);

// "Use question mark": a quoted line without a mark, an asked tag, a period and a stray closing
// quote; the line gets its question mark and the stray quote goes.
std::vector<WritingReviewSuggestion> askedTagStrayQuoteQuestionSuggestions(std::u16string_view text,
                                                                           std::int64_t base);
std::vector<WritingReviewSuggestion> askedTagStrayQuoteQuestionSuggestions(
    const ProofreadRuleScan& scan);

// "Use question mark": a quoted question without a mark before an asked tag that ends with a
// period.
std::vector<WritingReviewSuggestion> askedTagPeriodQuestionSuggestions(std::u16string_view text,
                                                                       std::int64_t base);
std::vector<WritingReviewSuggestion> askedTagPeriodQuestionSuggestions(
    const ProofreadRuleScan& scan);

// "Use question mark": the same with the tag ending the line; the tag gets its period right
// after its last visible character, so blanks and a CR before the line break stay after it.
std::vector<WritingReviewSuggestion> askedTagLineEndQuestionSuggestions(std::u16string_view text,
                                                                        std::int64_t base);
std::vector<WritingReviewSuggestion> askedTagLineEndQuestionSuggestions(
    const ProofreadRuleScan& scan);

// "Move question mark": the question mark stands after the tag instead of inside the quote.
std::vector<WritingReviewSuggestion> questionMarkAfterAskedTagSuggestions(std::u16string_view text,
                                                                          std::int64_t base);
std::vector<WritingReviewSuggestion> questionMarkAfterAskedTagSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
