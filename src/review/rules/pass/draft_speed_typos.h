#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// The "the" typed for a pronoun in a question (Where did the go? What was the?): word-cleanup
// cards with the punctuation rules' ids, sorted by location.
namespace wrenloft::ProofreadEngine {

// Questions of the five question patterns whose captured word is exactly "the", one card per
// word, replacement "they".
std::vector<WritingReviewSuggestion> theTypoQuestionSuggestions(std::u16string_view text,
                                                                std::int64_t base);
std::vector<WritingReviewSuggestion> theTypoQuestionSuggestions(const ProofreadRuleScan& scan);

// The first "What was the?" (replacement "that") and the first "Why did the?" ("they").
std::vector<WritingReviewSuggestion> theTypoShortQuestionSuggestions(std::u16string_view text,
                                                                     std::int64_t base);
std::vector<WritingReviewSuggestion> theTypoShortQuestionSuggestions(const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
