/*
 * Picks the flagged rows out of the pass's table and can run them alone over one scan, without any
 * filter.
 */
#include "review/rules/pass/quote_dialogue_rule_set.h"

#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {

std::span<const NamedPunctuationRule> quoteAndDialogueRules() {
  // Built once, on the first call, as copies in table order; being static, the list outlives the
  // call and the returned span stays valid.
  static const std::vector<NamedPunctuationRule> rules = [] {
    std::vector<NamedPunctuationRule> set;
    for (const PunctuationPassRule& step : punctuationPassRules()) {
      if (step.quoteOrDialogue) set.push_back(step.rule);
    }
    return set;
  }();
  return rules;
}

std::vector<WritingReviewSuggestion> collectQuoteAndDialogueSuggestions(
    const ProofreadRuleScan& scan) {
  std::vector<WritingReviewSuggestion> all;
  for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
    review_text::append(all, rule.run(scan));
  }
  return all;
}

}  // namespace wrenloft::ProofreadEngine
