/*
 * Gives the punctuation pass one signature for a family of free functions: a UTF-16 view and a
 * 64-bit base go in, and a list of suggestions comes back by value. The Rule alias names that
 * signature, so a function's address can be kept in a table and called without knowing which rule
 * it is. The guard stands apart, since it takes a location before the text and answers yes or no.
 * The view does not own its characters, so the caller must keep the text alive for the length of
 * the call.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"

// The direct-address, action-beat, possessive, question and small-comma rules that the
// punctuation pass runs but that live with the dialogue engine, reached under the names the pass
// knows them by, so that the pass's fixed order reads in one place.
namespace wrenloft::PunctuationPassLinks {

using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view text, std::int64_t base);

// The guard of the dialogue-beat rule: the comma at the location closes an action beat.
bool isCompleteBeatBeforeQuote(std::int64_t location, std::u16string_view text);

// The quote, dialogue and question rules, in the order the pass calls them.
std::vector<WritingReviewSuggestion> quotedTrailingNameCommaSuggestions(std::u16string_view,
                                                                        std::int64_t);
// The unnamed parameters here and below are the text and then the base, as the Rule alias spells
// them out. A changed type or order would stop the function from converting to Rule.
std::vector<WritingReviewSuggestion> interjectionNameCommaSuggestions(std::u16string_view,
                                                                      std::int64_t);
std::vector<WritingReviewSuggestion> nameBeforeQuestionWordCommaSuggestions(std::u16string_view,
                                                                            std::int64_t);
std::vector<WritingReviewSuggestion> whQuestionNameCommaSuggestions(std::u16string_view,
                                                                    std::int64_t);
std::vector<WritingReviewSuggestion> yesNoQuestionNameCommaSuggestions(std::u16string_view,
                                                                       std::int64_t);
std::vector<WritingReviewSuggestion> itHasNameCommaSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> quotedClauseNameCommaSuggestions(std::u16string_view,
                                                                      std::int64_t);
std::vector<WritingReviewSuggestion> splitActionBeatSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> missingPossessiveSuggestions(std::u16string_view,
                                                                  std::int64_t);
// An empty list is a valid answer and means nothing to suggest, so callers can append the result
// without testing it first. The vector is returned by value, so the caller owns it and may move
// from its elements.
std::vector<WritingReviewSuggestion> questionBeforeAskedSuggestions(std::u16string_view,
                                                                    std::int64_t);
std::vector<WritingReviewSuggestion> askedCommaQuestionSuggestions(std::u16string_view,
                                                                   std::int64_t);
std::vector<WritingReviewSuggestion> askedPeriodInsideQuoteSuggestions(std::u16string_view,
                                                                       std::int64_t);
std::vector<WritingReviewSuggestion> bareQuestionBeforeAskedPeriodSuggestions(std::u16string_view,
                                                                              std::int64_t);
std::vector<WritingReviewSuggestion> bareQuestionBeforeAskedLineEndSuggestions(std::u16string_view,
                                                                               std::int64_t);
std::vector<WritingReviewSuggestion> moveQuestionMarkSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> indirectQuestionSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> reportedQuestionPeriodSuggestions(std::u16string_view,
                                                                       std::int64_t);
std::vector<WritingReviewSuggestion> tagWhichClausePeriodSuggestions(std::u16string_view,
                                                                     std::int64_t);
std::vector<WritingReviewSuggestion> whQuestionMarkSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> yesNoQuestionMarkSuggestions(std::u16string_view,
                                                                  std::int64_t);
std::vector<WritingReviewSuggestion> knownQuotedQuestionSuggestions(std::u16string_view,
                                                                    std::int64_t);
std::vector<WritingReviewSuggestion> tagQuestionMarkSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> okayCommaSuggestions(std::u16string_view, std::int64_t);
std::vector<WritingReviewSuggestion> promptBeatSuggestions(std::u16string_view, std::int64_t);
// A rule added to this list also needs a definition with the same parameter types inside this
// namespace. A definition with other types would compile as a separate overload and leave the
// declared one unresolved when the program is linked.
std::vector<WritingReviewSuggestion> optionalDialogueCommaSuggestions(std::u16string_view,
                                                                      std::int64_t);

}  // namespace wrenloft::PunctuationPassLinks
