#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/proofread_report.h"
#include "model/repeated_language.h"
#include "review/rules/text/clunker_untangle_boundary.h"

// Every ordering the review engines apply. Each is a strict "comes before" relation over its
// keys in order; lists are sorted with a stable sort, so elements whose keys all tie keep the
// order in which they were collected. Text keys compare by code point after NFC, case first
// (upper-case ASCII before lower-case), without locale rules.
namespace wrenloft {

// A spelling of a name and how often it was counted.
using NameCount = std::pair<std::u16string, std::int64_t>;

// A quick-rescue candidate of the Proofread report; lower priority comes first.
struct QuickRescueCandidate {
  WritingReviewSuggestion suggestion;
  int priority = 0;

  bool operator==(const QuickRescueCandidate&) const = default;
};

// The place of an importance in the review orders: important first.
int importanceRank(ReviewImportance importance);

// Negative, zero or positive as `a` sorts before, with or after `b` as text keys.
int compareReviewTextKeys(std::u16string_view a, std::u16string_view b);

// Severity (strong first), then location, then the kind's raw name.
bool claritySignalReportOrder(const ClaritySignal& a, const ClaritySignal& b);
// Severity (strong first), then location.
bool claritySignalEngineOrder(const ClaritySignal& a, const ClaritySignal& b);
// Location ascending.
bool suggestionLocationOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b);
// Location ascending, then importance (important first), then title.
bool punctuationPassOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b);
// Location descending, then length descending: edits applied from the end of a sentence.
bool repairApplicationOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b);
// Count descending, then form ascending.
bool nameCountOrder(const NameCount& a, const NameCount& b);
// Score descending, then location ascending.
bool boundaryScoreOrder(const ClunkerUntangleEngine::Boundary& a,
                        const ClunkerUntangleEngine::Boundary& b);
// Score descending, then word ascending.
bool alternativeScoreOrder(const RepeatAlternative& a, const RepeatAlternative& b);
// Priority ascending, then suggestion location ascending.
bool quickRescueOrder(const QuickRescueCandidate& a, const QuickRescueCandidate& b);

// Sorts the list stably by one of the orderings above.
template <typename T, typename Order>
void stableSortBy(std::vector<T>& list, Order order) {
  std::stable_sort(list.begin(), list.end(), order);
}

// Stable sort by location; cards at one location keep their order.
void sortSuggestionsByLocation(std::vector<WritingReviewSuggestion>& suggestions);
// Count descending, then form ascending.
void sortNameCounts(std::vector<NameCount>& counts);

}  // namespace wrenloft
