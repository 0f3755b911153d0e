#pragma once

#include <span>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/pass/punctuation_pass_rules.h"
#include "review/rules/patterns/proofread_rule_scan.h"

namespace wrenloft::ProofreadEngine {

// The quote, dialogue and question rules in the order the punctuation pass collects them: the
// pass's rules without its own, read from punctuationPassRules().
std::span<const NamedPunctuationRule> quoteAndDialogueRules();

// Every rule of the list over one target, cards concatenated in rule order (unfiltered).
std::vector<WritingReviewSuggestion> collectQuoteAndDialogueSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
