#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Punctuation at closing quotes, in the house style that keeps it inside the quotation. Each rule
// takes the target text and its offset in the document and gives its cards in match order.
namespace wrenloft::ProofreadEngine {

// "Move punctuation inside quote": a '.', '!' or '?' right after a closing quote moves before it,
// unless the quotation already ends with its own mark, the quote is code or sign text, or the
// question mark belongs to the narration ("Did she say “no”?").
std::vector<WritingReviewSuggestion> terminalPunctuationInsideQuoteSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> terminalPunctuationInsideQuoteSuggestions(
    const ProofreadRuleScan& scan);

// "Move punctuation inside quote": a comma right after a closing quote moves before it, unless
// the quotation already ends with '.', '!', '?' or '…' ("“Why?”, she asked" is left alone: a
// comma inside would only double the mark).
std::vector<WritingReviewSuggestion> commaInsideQuoteSuggestions(std::u16string_view text,
                                                                 std::int64_t base);
std::vector<WritingReviewSuggestion> commaInsideQuoteSuggestions(const ProofreadRuleScan& scan);

// "Add comma after quote": a comma inside the closing quote of an error or status message that
// "but" follows ("The status said “Offline” but …").
std::vector<WritingReviewSuggestion> commaAfterQuotedLabelSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> commaAfterQuotedLabelSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
