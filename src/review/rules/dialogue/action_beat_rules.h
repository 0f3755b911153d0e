#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Action beats glued to speech with a comma as if they were dialogue tags.
namespace wrenloft::ProofreadEngine {

// True when the comma at the location ends an action beat rather than a speech tag: the word
// before it is an action verb ("She shrugged, “Fine.”"), or one stands within the 90 units
// before it ("He nodded at her,"); never after a speech verb or right after a closing quote.
bool isActionBeatBeforeComma(std::int64_t location, std::u16string_view text);

// "Split action beat": “I'm fine,” she shrugged. becomes “I'm fine.” She shrugged. Protected
// Markdown, sign text and code are left to the pass.
std::vector<WritingReviewSuggestion> actionBeatSplitSuggestions(std::u16string_view text,
                                                                std::int64_t base);
std::vector<WritingReviewSuggestion> actionBeatSplitSuggestions(const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
