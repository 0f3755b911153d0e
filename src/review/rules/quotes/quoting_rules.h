#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Quotation marks a writer left out around speech: a short spoken line after "said", one fixed
// announcement, and the opening quote of a line that resumes after an interruption. Each rule
// searches the whole text and gives its cards in match order, ranges in document units.
namespace wrenloft::ProofreadEngine {

// "The clerk said wait here." becomes "The clerk said, “Wait here.”"; bare answers, reported
// speech and sign text in capitals are left alone.
std::vector<WritingReviewSuggestion> quoteSpokenLineSuggestions(std::u16string_view text,
                                                                std::int64_t base);
std::vector<WritingReviewSuggestion> quoteSpokenLineSuggestions(const ProofreadRuleScan& scan);
// The fixed emergency announcement, quoted as direct speech.
std::vector<WritingReviewSuggestion> clarifyAnnouncementSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> clarifyAnnouncementSuggestions(const ProofreadRuleScan& scan);
// An opening quote inserted before a sentence that ends like dialogue right after speech was
// started and cut off.
std::vector<WritingReviewSuggestion> interruptedLineOpeningQuoteSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> interruptedLineOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine

namespace wrenloft::QuotingGuards {

// True when the tag is a sign phrase ("sign said", "screen said", …) and the words after it are
// in capitals (more than two letters, none lower-case).
bool isSignTextInCapitals(std::u16string_view tag, std::u16string_view spokenWords);
// True when the 180 units before the location both start speech (" started", " was saying", …)
// and cut it off (" interrupted", " cut in", …).
bool followsInterruptedSpeech(std::int64_t location, std::u16string_view text);

// The letters of a text counted as user-perceived characters, and whether any is lower-case.
struct LetterCase {
  int letters = 0;
  bool anyLowercase = false;
};
LetterCase letterCase(std::u16string_view text);

// True when the text holds "..." or "…".
bool containsEllipsis(std::u16string_view text);

}  // namespace wrenloft::QuotingGuards
