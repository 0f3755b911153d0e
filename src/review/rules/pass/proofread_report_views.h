#pragma once

#include <optional>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"

// What the Proofread pane leads with, worked out from the report each time it draws: the quick
// rescue (the one safe, high-confidence fix that helps most), the other punctuation fixes of its
// sentence, the rest split into non-minor and minor fixes, and the top clarity signal. Cards are
// told apart by id.
namespace wrenloft::ProofreadReportViews {

// The eligible card (important, with a high-confidence option, never "Name consistency") of
// lowest rescue priority (word fixes, then direct-address commas, then dialogue-tag commas, then
// other punctuation), earliest in the text among equals; word cards win ties.
std::optional<WritingReviewSuggestion> quickRescueSuggestion(const ClunkerReport& report);
// The sentence of the reviewed text that holds the quick rescue, in document units.
std::optional<platform::Range16> quickRescueSentence(const ClunkerReport& report);

// The punctuation cards other than the rescue that lie in its sentence (an insertion at the
// sentence's start counts), in report order; empty without a rescue sentence.
std::vector<WritingReviewSuggestion> punctuationSuggestionsNearQuickRescue(
    const ClunkerReport& report);
// The punctuation cards neither the rescue nor near it, in report order.
std::vector<WritingReviewSuggestion> remainingPunctuationSuggestions(const ClunkerReport& report);
// The word cards other than the rescue, in report order.
std::vector<WritingReviewSuggestion> remainingWordSuggestions(const ClunkerReport& report);

// Punctuation then word cards in the review list order (location, importance, title), without
// the minor ones; and the minor ones alone in the same order.
std::vector<WritingReviewSuggestion> sortedNonMinorSuggestions(const ClunkerReport& report);
std::vector<WritingReviewSuggestion> sortedMinorSuggestions(const ClunkerReport& report);

// The strongest clarity signal, earliest among equals, then by kind name.
std::optional<ClaritySignal> topClaritySignal(const ClunkerReport& report);
// That signal alone, or nothing.
std::vector<ClaritySignal> leadingClaritySignals(const ClunkerReport& report);
// The signal in second place of that order, alone, or nothing with fewer than two signals.
std::vector<ClaritySignal> runnerUpClaritySignals(const ClunkerReport& report);
// True when the top signal lies in the quick rescue's sentence.
bool topClaritySignalTouchesQuickRescue(const ClunkerReport& report);

// True when the range overlaps the sentence or starts inside it (so an insertion counts).
bool meetsSentence(platform::Range16 range, platform::Range16 sentence);

}  // namespace wrenloft::ProofreadReportViews
