#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

// Proofread's punctuation and dialogue pass: one target text in, its exact punctuation, dialogue
// and word fixes out, in document units, de-duplicated and in the review list order. Pure: the
// only state it touches is the pattern table, built once per process.
namespace wrenloft::ProofreadEngine {

// Runs every rule in its fixed order (the order decides which of two equal cards survives),
// then the question-mark filter, the range, protected-Markdown and label filters, and the
// de-duplication and sort. An empty text gives nothing. The mode only turns off the optional
// long-sentence split in voice preservation.
std::vector<WritingReviewSuggestion> punctuationSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode);

// Every card the rules offer, in calling order, before any filter.
std::vector<WritingReviewSuggestion> punctuationCandidates(std::u16string_view text,
                                                           std::int64_t base,
                                                           WritingReviewMode mode);

// Everything after the rules: the question-mark filter, then the range, protected-Markdown and
// label filters, then the de-duplication and sort.
std::vector<WritingReviewSuggestion> finishPunctuationCandidates(
    std::vector<WritingReviewSuggestion> candidates, std::u16string_view text, std::int64_t base);

}  // namespace wrenloft::ProofreadEngine
