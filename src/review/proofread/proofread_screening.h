#pragma once

#include <string_view>

#include "model/proofread_report.h"
#include "review/shared/quoted_text_guards.h"
#include "review/shared/review_context.h"

// Proofread's false-alarm screening: whether a card would "repair" text the writer meant as it
// stands (a quoted sign, a title, a sentence that explains its own doubled word, a name discussed
// as a label). The title of a card picks the context tests it gets. Positions are UTF-16 units
// of the body.
namespace wrenloft {

// True when the card must not reach the writer.
bool isSuppressedProofreadSuggestion(const ReviewContext& context, const WritingReviewSuggestion& suggestion,
                                     std::u16string_view body);
// The same for many cards of one body, whose screen keeps what it found between cards.
bool isSuppressedProofreadSuggestion(const LiteralTextScreen& body, const WritingReviewSuggestion& suggestion);

// A dialogue fix (one of nine titles, given in lower case) whose sentence touches quoted sign
// text or a quoted title; a stray-quote fix also looks 180 units around the card.
bool isDialogueFixInLiteralContext(const WritingReviewSuggestion& suggestion, std::u16string_view lowerCaseTitle,
                                   std::u16string_view body);
bool isDialogueFixInLiteralContext(const WritingReviewSuggestion& suggestion, std::u16string_view lowerCaseTitle,
                                   const LiteralTextScreen& body);

}  // namespace wrenloft
