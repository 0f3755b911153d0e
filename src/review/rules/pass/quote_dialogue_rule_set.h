#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

namespace wrenloft::ProofreadEngine {

// One quote, dialogue or question rule of the punctuation pass, by name.
struct NamedPunctuationRule {
  std::string_view name;
  std::vector<WritingReviewSuggestion> (*run)(const ProofreadRuleScan& scan);
};

// The quote, dialogue and question rules in the order the punctuation pass collects them; the
// pass runs its own rules between some of them.
std::span<const NamedPunctuationRule> quoteAndDialogueRules();

// Every rule of the list over one target, cards concatenated in rule order (unfiltered).
std::vector<WritingReviewSuggestion> collectQuoteAndDialogueSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
