#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

namespace wrenloft {

// A word rule: (target text, base offset) to its word cards in document units, in match order.
using WordRule =
    std::function<std::vector<WritingReviewSuggestion>(std::u16string_view text, std::int64_t base)>;

// How many word-cleanup cards a mode keeps: 12 strict, 8 naturalistic, 4 voice preservation.
std::size_t wordCleanupLimit(WritingReviewMode mode);

// The word-cleanup pass around its rules: nothing for a blank target; otherwise the rules' cards
// in rule order, without those on protected Markdown and without repeats of a key (the earlier
// rule wins), cut to the mode's limit. Not sorted. Locations stay those of the untrimmed text.
std::vector<WritingReviewSuggestion> runWordCleanupPass(std::u16string_view text, std::int64_t base,
                                                        WritingReviewMode mode,
                                                        std::span<const WordRule> rules);

// The word checks that the punctuation pass merges: the rules' cards in rule order without those
// on protected Markdown; no blank test, no de-duplication, no cap.
std::vector<WritingReviewSuggestion> runWordChecksForPunctuationPass(std::u16string_view text,
                                                                     std::int64_t base,
                                                                     std::span<const WordRule> rules);

}  // namespace wrenloft
