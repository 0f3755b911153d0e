#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"

namespace wrenloft::WordRuleMatching {
class WordTarget;
}  // namespace wrenloft::WordRuleMatching

namespace wrenloft::ProofreadEngine {

// Words that lack an apostrophe: contractions typed without one ("dont") and possessives typed
// as plain plurals ("dogs leash", "my sister car"), in six sub-rules run in order (contractions,
// plural owners, first names, relatives, borrowed items, fixed phrases), each in text order;
// hits on protected Markdown dropped. Ranges in document units.
std::vector<WritingReviewSuggestion> apostropheSuggestions(std::u16string_view text,
                                                           std::int64_t base);
// The same over a target whose shared look-ups several rules reuse.
std::vector<WritingReviewSuggestion> apostropheSuggestions(const WordRuleMatching::WordTarget& target);

}  // namespace wrenloft::ProofreadEngine
