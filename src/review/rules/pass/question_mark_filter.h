#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"

// Drops the question-mark cards of the punctuation pass that answer sentences which only look
// like questions: sign and screen read-outs, a quoted line with a tag and a "which" clause of
// narration, and text that opens with "which".
namespace wrenloft::ProofreadEngine {

// True when the card adds or moves a question mark: its first replacement holds "?", or it is
// titled "Use question mark" or "Move question mark".
bool isQuestionMarkSuggestion(const WritingReviewSuggestion& suggestion);

// The keep test of one card; `text` is the pass's target text at document offset `base`.
// Word-cleanup cards, cards without options and cards outside the text always pass.
bool keepsQuestionMarkSuggestion(const WritingReviewSuggestion& suggestion, std::int64_t base,
                                 std::u16string_view text);

// The cards that pass the keep test, in their order, unchanged.
std::vector<WritingReviewSuggestion> filterQuestionMarkSuggestions(
    std::vector<WritingReviewSuggestion> suggestions, std::u16string_view text, std::int64_t base);

}  // namespace wrenloft::ProofreadEngine
