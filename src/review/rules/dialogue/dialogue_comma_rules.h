#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// The small comma fixes that close the punctuation pass's list: each card rewrites its whole
// match. Each rule takes the target text and its offset in the document (or a shared scan) and
// gives its cards in match order.
namespace wrenloft::ProofreadEngine {

// "Add small comma": “Okay yes, I will.” becomes “Okay, yes, I will.”. Protected Markdown is
// left to the pass.
std::vector<WritingReviewSuggestion> okaySmallCommaSuggestions(std::u16string_view text,
                                                               std::int64_t base);
std::vector<WritingReviewSuggestion> okaySmallCommaSuggestions(const ProofreadRuleScan& scan);

// "Split prompt beat": "Truth, what scares you?" at a sentence start becomes "Truth. What
// scares you?". Protected Markdown is left to the pass.
std::vector<WritingReviewSuggestion> promptBeatSplitSuggestions(std::u16string_view text,
                                                                std::int64_t base);
std::vector<WritingReviewSuggestion> promptBeatSplitSuggestions(const ProofreadRuleScan& scan);

// Minor, low-confidence commas the writer may prefer: "Optional dialogue comma" (“No, it
// didn’t.”) and then "Optional dialogue beat comma" ("said, her voice breaking").
std::vector<WritingReviewSuggestion> optionalDialogueCommaSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> optionalDialogueCommaSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
