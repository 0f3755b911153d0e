#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"
#include "review/rules/text/markdown_protected_ranges.h"

namespace wrenloft::QuoteScanning {

// True when the unit at the location is a '”' that closes nothing: counting curly quotes from
// the start of the text with protected Markdown skipped, '“' opens one, '”' closes the last one
// open, and a '”' with none open is unmatched (and leaves the count at zero, so that one stray
// quote does not make every later closing quote stray).
bool isUnmatchedCurlyClosingQuote(std::int64_t location, std::u16string_view text);

// The same question asked many times about one text: the curly count is walked once.
class UnmatchedCurlyClosingQuotes {
 public:
  UnmatchedCurlyClosingQuotes(std::u16string_view text, const ProtectedRangeIndex& protectedRanges);
  bool isUnmatchedAt(std::int64_t location) const;

 private:
  std::vector<std::int64_t> unmatched_;  // ascending
};

// True when a quote opened before the location (protected Markdown skipped) is still open there.
bool hasOpenQuoteBefore(std::int64_t location, std::u16string_view text);

// True when the stray quote before an action beat would be reported somewhere in the text.
bool hasStrayQuoteBeforeActionBeat(std::u16string_view text);
bool hasStrayQuoteBeforeActionBeat(const ProofreadRuleScan& scan);

// True when an extra closing quote after sign, screen or label text would be reported somewhere
// in the text.
bool hasStrayQuoteAfterArtifactText(std::u16string_view text);
bool hasStrayQuoteAfterArtifactText(const ProofreadRuleScan& scan);

}  // namespace wrenloft::QuoteScanning

// The rules that offer to delete a double quote that closes nothing, all titled "Remove stray
// quote". Each takes the target text and its offset in the document and gives its cards in
// match order; listed in the order the punctuation pass calls them. A pass that runs several
// rules over one target hands each the same scan.
namespace wrenloft::ProofreadEngine {

// A closing quote after a sentence end, before a narration beat ("She nodded.” He checked").
std::vector<WritingReviewSuggestion> actionBeatStrayQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base);
std::vector<WritingReviewSuggestion> actionBeatStrayQuoteSuggestions(const ProofreadRuleScan& scan);
// One closing quote too many after a balanced quote that a sign or screen shows.
std::vector<WritingReviewSuggestion> balancedArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base);
std::vector<WritingReviewSuggestion> balancedArtifactStrayQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A closing quote after capital sign or screen text that was never quoted.
std::vector<WritingReviewSuggestion> completeArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base);
std::vector<WritingReviewSuggestion> completeArtifactStrayQuoteSuggestions(
    const ProofreadRuleScan& scan);
// The second of two curly closing quotes, when no opener is left for it.
std::vector<WritingReviewSuggestion> doubledClosingQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> doubledClosingQuoteSuggestions(const ProofreadRuleScan& scan);
// The second of two opening quotes before a capital or digit.
std::vector<WritingReviewSuggestion> doubledOpeningQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> doubledOpeningQuoteSuggestions(const ProofreadRuleScan& scan);
// A curly closing quote without an opening one (not after reported text such as "says …").
std::vector<WritingReviewSuggestion> unmatchedClosingQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> unmatchedClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A closing quote that ends a line of narration while no quote is open.
std::vector<WritingReviewSuggestion> narrationParagraphStrayQuoteSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> narrationParagraphStrayQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A closing quote after a finished dialogue tag ("“Hello,” she said.”").
std::vector<WritingReviewSuggestion> completeTagStrayQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> completeTagStrayQuoteSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
