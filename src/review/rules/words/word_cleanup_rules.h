#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

// The two ways Proofread runs its word rules over one review target. Ranges in the cards are
// document units: the base offset plus the location in the text.
namespace wrenloft::ProofreadEngine {

// The word-cleanup cards of the Proofread report, the Splits guidance and the line-edit repair:
// apostrophes and possessives, doubled words, missing "to", the pattern word rules and collapsed
// repeats, in that rule order; nothing for a blank target; hits on protected Markdown dropped;
// repeats of one location, length and fix dropped (the earlier rule wins); at most 12 cards in
// strict mode, 8 naturalistic and 4 in voice preservation. Not sorted.
std::vector<WritingReviewSuggestion> wordCleanupSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode);

// The word checks the punctuation pass merges into its own list: apostrophes and possessives,
// misspellings, missing "to", the pattern word rules and doubled function words, in that order,
// hits on protected Markdown dropped. The punctuation pass de-duplicates, caps and sorts.
std::vector<WritingReviewSuggestion> wordChecksForPunctuationPass(std::u16string_view text,
                                                                  std::int64_t base);

}  // namespace wrenloft::ProofreadEngine
