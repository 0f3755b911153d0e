#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

namespace wrenloft::ProofreadEngine {

// "Fix possessive": a capitalised name glued to an "s" before one of a few object nouns
// ("Petras phone") gets its apostrophe when the name stands elsewhere in the text, as "Petra"
// ("Petra's") or, for names that end in "s", as "Lucas" ("Lucas's"). The cards are word-cleanup
// cards with the punctuation id prefix; protected Markdown is left to the pass.
std::vector<WritingReviewSuggestion> missingPossessiveSuggestions(std::u16string_view text,
                                                                  std::int64_t base);
std::vector<WritingReviewSuggestion> missingPossessiveSuggestions(const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine
