#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/regex.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Missing quotation marks around dialogue, labels and titles, and the missing comma before a
// dialogue tag. Each rule searches the whole text, skips matches on protected Markdown and those
// its guards reject, and gives one card per remaining match in match order, ranges in document
// units. An added quote takes the style of the quote it answers (curly or straight).
namespace wrenloft::QuotingRules {

// We should go,” she said. gets its opening quote.
std::vector<WritingReviewSuggestion> taggedLineOpeningQuoteSuggestions(std::u16string_view text,
                                                                       std::int64_t base);
std::vector<WritingReviewSuggestion> taggedLineOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan);
// She wrote Back soon” on the card. gets its opening quote.
std::vector<WritingReviewSuggestion> writtenPhraseOpeningQuoteSuggestions(std::u16string_view text,
                                                                          std::int64_t base);
std::vector<WritingReviewSuggestion> writtenPhraseOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan);
// “Wait” she said. becomes “Wait,” she said.
std::vector<WritingReviewSuggestion> dialogueTagCommaSuggestions(std::u16string_view text,
                                                                 std::int64_t base);
std::vector<WritingReviewSuggestion> dialogueTagCommaSuggestions(const ProofreadRuleScan& scan);
// “Wait, she said.” becomes “Wait,” she said.
std::vector<WritingReviewSuggestion> trappedTagClosingQuoteSuggestions(std::u16string_view text,
                                                                       std::int64_t base);
std::vector<WritingReviewSuggestion> trappedTagClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// “I’m done here. She turned away.” becomes “I’m done here.” She turned away.
std::vector<WritingReviewSuggestion> trappedBeatClosingQuoteSuggestions(std::u16string_view text,
                                                                        std::int64_t base);
std::vector<WritingReviewSuggestion> trappedBeatClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// The card of one match of either trapped-beat pattern, or none when a guard rejects it.
std::optional<WritingReviewSuggestion> trappedBeatClosingQuoteSuggestion(
    const platform::RegexMatch& match, std::u16string_view text, std::int64_t base);
// A resumed fragment after a tag that runs into an action beat.
std::vector<WritingReviewSuggestion> resumedFragmentClosingQuoteSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> resumedFragmentClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// Capitalised text a sign or screen shows, running into the narration after it.
std::vector<WritingReviewSuggestion> artifactTextClosingQuoteSuggestions(std::u16string_view text,
                                                                         std::int64_t base);
std::vector<WritingReviewSuggestion> artifactTextClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A quoted fragment that ends at an ellipsis before narration.
std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base);
std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(const ProofreadRuleScan& scan);
// Label or screen text that ends before the narration after it.
std::vector<WritingReviewSuggestion> labelTextClosingQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> labelTextClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A short quoted label or product name before ", which", ", and", ", but" or ", because".
std::vector<WritingReviewSuggestion> labelNameClosingQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> labelNameClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A quoted title or label in one of nine fixed phrasings, sorted by location.
std::vector<WritingReviewSuggestion> titleOrLabelClosingQuoteSuggestions(std::u16string_view text,
                                                                         std::int64_t base);
std::vector<WritingReviewSuggestion> titleOrLabelClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);
// Quoted dialogue after a tag and its comma that runs into narration, near a file name.
std::vector<WritingReviewSuggestion> tagCommaDialogueClosingQuoteSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> tagCommaDialogueClosingQuoteSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::QuotingRules
