#pragma once

#include <optional>
#include <string_view>

#include "model/proofread_report.h"
#include "model/sentence_structure.h"

// Flow notes that have a mechanical fix, turned into Proofread punctuation cards. Positions are
// UTF-16 units of the body.
namespace wrenloft {

// The punctuation card of one Flow note (a period for a comma splice, an inserted or removed
// comma, a mended semicolon or question mark); none for a note without a fix or outside the body.
std::optional<WritingReviewSuggestion> makePunctuationSuggestion(const SentenceStructureNote& note,
                                                                 std::u16string_view body);

}  // namespace wrenloft
