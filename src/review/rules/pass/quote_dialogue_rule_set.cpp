#include "review/rules/pass/quote_dialogue_rule_set.h"

#include <iterator>

namespace wrenloft::ProofreadEngine {

std::span<const NamedPunctuationRule> quoteAndDialogueRules() {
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
    std::vector<WritingReviewSuggestion> found = rule.run(scan);
    all.insert(all.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  }
  return all;
}

}  // namespace wrenloft::ProofreadEngine
