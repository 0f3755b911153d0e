#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "model/writing_review_types.h"
#include "review/shared/review_targets.h"

// Flow's linked sentence pairs: neighbouring sentences of one block that could be joined with a
// semicolon, because the second continues the first.
namespace wrenloft {

// At most one note per neighbouring pair, in block order, on the first sentence's end mark.
std::vector<SentenceStructureNote> linkedSentencePairNotes(WritingReviewMode mode, std::u16string_view text,
                                                           std::span<const ProseSentence> sentences);

// How sure the pair reads as linked; none when it is not reported.
std::optional<SentenceStructureConfidence> linkedPairConfidence(WritingReviewMode mode, std::u16string_view first,
                                                                std::u16string_view second, bool sharesName);

// Whether the pair is parallel statements rather than one thought.
bool isLinkedPairException(std::u16string_view first, std::u16string_view second);

// How many spaces, tabs, line feeds and closing double quotes end the sentence text.
std::int64_t trailingCloseCount(std::u16string_view sentence);

}  // namespace wrenloft
