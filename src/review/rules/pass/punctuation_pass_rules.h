#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

namespace wrenloft::ProofreadEngine {

// One rule of the punctuation pass, by name.
struct NamedPunctuationRule {
  std::string_view name;
  std::vector<WritingReviewSuggestion> (*run)(const ProofreadRuleScan& scan);
};

// A rule of the punctuation pass with what sets it apart.
struct PunctuationPassRule {
  NamedPunctuationRule rule;
  // One of the quote, dialogue and question rules that quoteAndDialogueRules() lists.
  bool quoteOrDialogue = false;
  // The optional long-sentence split, which voice preservation leaves out.
  bool skippedInVoicePreservation = false;
};

// Every rule of the punctuation pass in the order the pass collects their cards. Of two equal
// cards the one collected first survives, so this order is part of the pass's result; the quote
// and dialogue set is read from it.
std::span<const PunctuationPassRule> punctuationPassRules();

}  // namespace wrenloft::ProofreadEngine
