#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Capitals of sentences that begin inside quoted speech. Each rule takes the target text and its
// offset in the document and gives its cards in text order. A sentence that starts with a
// contraction written without its apostrophe ("dont") is left to the word rules.
namespace wrenloft::ProofreadEngine {

// "Capitalize quoted sentence": a lower-case letter after a sentence end inside an open
// quotation ("“Stop. you're scaring me.”"), found by one walk with a quote stack; ellipses
// and code-like quotations are passed over.
std::vector<WritingReviewSuggestion> quotedSentenceCapitalScanSuggestions(std::u16string_view text,
                                                                          std::int64_t base);
std::vector<WritingReviewSuggestion> quotedSentenceCapitalScanSuggestions(
    const ProofreadRuleScan& scan);

// "Fix quote continuation": a quotation ending in ',', '?' or '!' followed by a second quotation
// that starts in lower case ("“Wait,” “then go.”"); the blanks between become one space.
std::vector<WritingReviewSuggestion> quoteContinuationSuggestions(std::u16string_view text,
                                                                  std::int64_t base);
std::vector<WritingReviewSuggestion> quoteContinuationSuggestions(const ProofreadRuleScan& scan);

// "Capitalize quoted sentence": a quotation that opens in lower case after a sentence end
// ("She stopped. “why now?”").
std::vector<WritingReviewSuggestion> quotedSentenceCapitalSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> quotedSentenceCapitalSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
