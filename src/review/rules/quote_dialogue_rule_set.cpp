/*
 * Holds the quote and dialogue rules as one ordered table of names and functions, and runs them
 * over a scan. The collector walks the same table that callers can read through the span, so a
 * rule added there is both listed and run.
 */
#include "review/rules/quote_dialogue_rule_set.h"

#include <iterator>

#include "review/rules/closing_quote_punctuation.h"
#include "review/rules/closing_quote_rules.h"
#include "review/rules/quoted_capitals.h"
#include "review/rules/stray_quote_rules.h"

namespace wrenloft::ProofreadEngine {

std::span<const NamedPunctuationRule> quoteAndDialogueRules() {
  using Run = std::vector<WritingReviewSuggestion> (*)(const ProofreadRuleScan&);
  // Being static, the table is built on the first call and lives until the program ends, which
  // keeps the returned span valid. Run{...} fixes the exact function type, so an overloaded name
  // would resolve to the version taking a scan.
  static const NamedPunctuationRule rules[] = {
      {"closingQuoteAtEnd", Run{closingQuoteAtEndSuggestions}},
      {"malformedEllipsis", Run{malformedEllipsisSuggestions}},
      {"ellipsisClosingQuote", Run{ellipsisClosingQuoteSuggestions}},
      {"terminalPunctuationInsideQuote", Run{terminalPunctuationInsideQuoteSuggestions}},
      {"commaInsideQuote", Run{commaInsideQuoteSuggestions}},
      {"commaAfterQuotedLabel", Run{commaAfterQuotedLabelSuggestions}},
      {"quotedSentenceCapitalScan", Run{quotedSentenceCapitalScanSuggestions}},
      {"quoteContinuation", Run{quoteContinuationSuggestions}},
      {"quotedSentenceCapital", Run{quotedSentenceCapitalSuggestions}},
      {"actionBeatStrayQuote", Run{actionBeatStrayQuoteSuggestions}},
      {"balancedArtifactStrayQuote", Run{balancedArtifactStrayQuoteSuggestions}},
      {"completeArtifactStrayQuote", Run{completeArtifactStrayQuoteSuggestions}},
      {"doubledClosingQuote", Run{doubledClosingQuoteSuggestions}},
      {"doubledOpeningQuote", Run{doubledOpeningQuoteSuggestions}},
      {"unmatchedClosingQuote", Run{unmatchedClosingQuoteSuggestions}},
      {"narrationParagraphStrayQuote", Run{narrationParagraphStrayQuoteSuggestions}},
      {"completeTagStrayQuote", Run{completeTagStrayQuoteSuggestions}},
  };
  return rules;
}

std::vector<WritingReviewSuggestion> collectQuoteAndDialogueSuggestions(
    const ProofreadRuleScan& scan) {
  std::vector<WritingReviewSuggestion> all;
  for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
    std::vector<WritingReviewSuggestion> found = rule.run(scan);
    // Results are appended in table order, neither sorted nor stripped of duplicates, so
    // reordering the table reorders the output. Moving the elements is fine because found is
    // discarded after each pass.
    all.insert(all.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  }
  return all;
}

}  // namespace wrenloft::ProofreadEngine
