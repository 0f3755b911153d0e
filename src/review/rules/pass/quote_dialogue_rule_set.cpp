#include "review/rules/pass/quote_dialogue_rule_set.h"

#include <iterator>

#include "review/rules/dialogue/action_beat_rules.h"
#include "review/rules/dialogue/asked_tag_rules.h"
#include "review/rules/dialogue/dialogue_comma_rules.h"
#include "review/rules/dialogue/direct_address_commas.h"
#include "review/rules/dialogue/direct_question_rules.h"
#include "review/rules/dialogue/missing_possessive_rule.h"
#include "review/rules/dialogue/reported_question_rules.h"
#include "review/rules/dialogue/tag_question_rules.h"
#include "review/rules/quotes/closing_quote_punctuation.h"
#include "review/rules/quotes/closing_quote_rules.h"
#include "review/rules/quotes/quoted_capitals.h"
#include "review/rules/quotes/stray_quote_rules.h"

namespace wrenloft::ProofreadEngine {

std::span<const NamedPunctuationRule> quoteAndDialogueRules() {
  using Run = std::vector<WritingReviewSuggestion> (*)(const ProofreadRuleScan&);
  static const NamedPunctuationRule rules[] = {
      {"closingQuoteAtEnd", Run{closingQuoteAtEndSuggestions}},
      {"malformedEllipsis", Run{malformedEllipsisSuggestions}},
      {"ellipsisClosingQuote", Run{ellipsisClosingQuoteSuggestions}},
      {"terminalPunctuationInsideQuote", Run{terminalPunctuationInsideQuoteSuggestions}},
      {"commaInsideQuote", Run{commaInsideQuoteSuggestions}},
      {"commaAfterQuotedLabel", Run{commaAfterQuotedLabelSuggestions}},
      {"quotedSentenceCapitalScan", Run{quotedSentenceCapitalScanSuggestions}},
      {"addressCommaAfterImperative", Run{addressCommaAfterImperativeSuggestions}},
      {"addressCommasAfterInterjection", Run{addressCommasAfterInterjectionSuggestions}},
      {"addressCommasBeforeQuestionWord", Run{addressCommasBeforeQuestionWordSuggestions}},
      {"addressCommaInWhQuestion", Run{addressCommaInWhQuestionSuggestions}},
      {"addressCommaInYesNoQuestion", Run{addressCommaInYesNoQuestionSuggestions}},
      {"addressCommaAfterHasClause", Run{addressCommaAfterHasClauseSuggestions}},
      {"addressCommaAfterLeadWord", Run{addressCommaAfterLeadWordSuggestions}},
      {"actionBeatSplit", Run{actionBeatSplitSuggestions}},
      {"missingPossessive", Run{missingPossessiveSuggestions}},
      {"quoteContinuation", Run{quoteContinuationSuggestions}},
      {"quotedSentenceCapital", Run{quotedSentenceCapitalSuggestions}},
      {"questionBeforeAskedTag", Run{questionBeforeAskedTagSuggestions}},
      {"askedCommaQuestion", Run{askedCommaQuestionSuggestions}},
      {"askedTagStrayQuoteQuestion", Run{askedTagStrayQuoteQuestionSuggestions}},
      {"askedTagPeriodQuestion", Run{askedTagPeriodQuestionSuggestions}},
      {"askedTagLineEndQuestion", Run{askedTagLineEndQuestionSuggestions}},
      {"questionMarkAfterAskedTag", Run{questionMarkAfterAskedTagSuggestions}},
      {"actionBeatStrayQuote", Run{actionBeatStrayQuoteSuggestions}},
      {"balancedArtifactStrayQuote", Run{balancedArtifactStrayQuoteSuggestions}},
      {"completeArtifactStrayQuote", Run{completeArtifactStrayQuoteSuggestions}},
      {"doubledClosingQuote", Run{doubledClosingQuoteSuggestions}},
      {"doubledOpeningQuote", Run{doubledOpeningQuoteSuggestions}},
      {"unmatchedClosingQuote", Run{unmatchedClosingQuoteSuggestions}},
      {"narrationParagraphStrayQuote", Run{narrationParagraphStrayQuoteSuggestions}},
      {"completeTagStrayQuote", Run{completeTagStrayQuoteSuggestions}},
      {"fixedIndirectQuestion", Run{fixedIndirectQuestionSuggestions}},
      {"reportedQuestionPeriod", Run{reportedQuestionPeriodSuggestions}},
      {"whichClauseQuestionMark", Run{whichClauseQuestionMarkSuggestions}},
      {"whQuestionPeriod", Run{whQuestionPeriodSuggestions}},
      {"yesNoQuestionPeriod", Run{yesNoQuestionPeriodSuggestions}},
      {"fixedQuotedQuestion", Run{fixedQuotedQuestionSuggestions}},
      {"tagQuestion", Run{tagQuestionSuggestions}},
      {"okaySmallComma", Run{okaySmallCommaSuggestions}},
      {"promptBeatSplit", Run{promptBeatSplitSuggestions}},
      {"optionalDialogueComma", Run{optionalDialogueCommaSuggestions}},
  };
  return rules;
}

std::vector<WritingReviewSuggestion> collectQuoteAndDialogueSuggestions(
    const ProofreadRuleScan& scan) {
  std::vector<WritingReviewSuggestion> all;
  for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
    std::vector<WritingReviewSuggestion> found = rule.run(scan);
    all.insert(all.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  }
  return all;
}

}  // namespace wrenloft::ProofreadEngine
