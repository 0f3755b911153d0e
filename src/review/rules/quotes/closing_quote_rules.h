#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Quotations left open or ended with broken ellipsis punctuation. Each rule takes the target
// text and its offset in the document and gives its cards in match order.
namespace wrenloft::ProofreadEngine {

// "Add closing quote" at the end of a one-paragraph text whose speech opens and never closes:
// the matching closing quote inserted right after the final '.', '!', '?' or '…' (trailing
// blanks and line breaks stay after it). At most one card.
std::vector<WritingReviewSuggestion> closingQuoteAtEndSuggestions(std::u16string_view text,
                                                                  std::int64_t base);
std::vector<WritingReviewSuggestion> closingQuoteAtEndSuggestions(const ProofreadRuleScan& scan);

// "Fix malformed ellipsis": two dots, three dots or '…' followed by a comma before the closing
// quote of a tagged line become three periods without the comma.
std::vector<WritingReviewSuggestion> malformedEllipsisSuggestions(std::u16string_view text,
                                                                  std::int64_t base);
std::vector<WritingReviewSuggestion> malformedEllipsisSuggestions(const ProofreadRuleScan& scan);

// "Add closing quote" after an ellipsis that ends a quoted fragment before an action beat that
// leads into a second, lower-case quotation.
std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base);
std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
