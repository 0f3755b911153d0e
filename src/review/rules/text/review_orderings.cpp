/*
 * Holds the sort orders for signals, suggestions, name counts, boundaries and alternatives. Each
 * comparator asks whether a goes strictly before b, and goes to its next key only when the earlier
 * one ties. Ties on text go through compareReviewTextKeys, so titles, names and words are ordered
 * by one rule.
 */
#include "review/rules/text/review_orderings.h"

#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

// Needs only operator<. Zero means a tie, which lets the `if (int c = ...)` chains below fall
// through to the next key.
template <typename T>
int compareValues(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The rank is the enumerator's own value, so changing the values in the enum changes the sort; the
// same holds for importanceRank.
int severityRank(ClaritySignalSeverity severity) { return static_cast<int>(severity); }
int compareKindNames(ClaritySignalKind a, ClaritySignalKind b) {
  return compareValues(toRaw(a), toRaw(b));
}

}  // namespace

int importanceRank(ReviewImportance importance) { return static_cast<int>(importance); }

int compareReviewTextKeys(std::u16string_view a, std::u16string_view b) {
  return review_text::compareNormalizedCodePoints(a, b);
}

bool claritySignalReportOrder(const ClaritySignal& a, const ClaritySignal& b) {
  if (int c = compareValues(severityRank(a.severity), severityRank(b.severity))) return c < 0;
  if (int c = compareValues(a.targetRange.location, b.targetRange.location)) return c < 0;
  return compareKindNames(a.kind, b.kind) < 0;
}

// Has no tie-break on kind, so two signals of equal severity at one location are equal here, while
// claritySignalReportOrder separates them.
bool claritySignalEngineOrder(const ClaritySignal& a, const ClaritySignal& b) {
  if (int c = compareValues(severityRank(a.severity), severityRank(b.severity))) return c < 0;
  return a.targetRange.location < b.targetRange.location;
}

bool suggestionLocationOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b) {
  return a.targetRange.location < b.targetRange.location;
}

bool punctuationPassOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b) {
  if (int c = compareValues(a.targetRange.location, b.targetRange.location)) return c < 0;
  if (int c = compareValues(importanceRank(a.importance), importanceRank(b.importance))) {
    return c < 0;
  }
  return compareReviewTextKeys(a.title, b.title) < 0;
}

// Goes from the back of the text to the front: a repair made at 40 first leaves the offset of one
// at 10 valid. At the same start the longer range comes first.
bool repairApplicationOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b) {
  if (int c = compareValues(a.targetRange.location, b.targetRange.location)) return c > 0;
  return a.targetRange.length > b.targetRange.length;
}

// The swapped sign puts the highest count first; names only settle equal counts.
bool nameCountOrder(const NameCount& a, const NameCount& b) {
  if (int c = compareValues(a.second, b.second)) return c > 0;
  return compareReviewTextKeys(a.first, b.first) < 0;
}

bool boundaryScoreOrder(const ClunkerUntangleEngine::Boundary& a,
                        const ClunkerUntangleEngine::Boundary& b) {
  if (int c = compareValues(a.score, b.score)) return c > 0;
  return a.range.location < b.range.location;
}

bool alternativeScoreOrder(const RepeatAlternative& a, const RepeatAlternative& b) {
  if (int c = compareValues(a.score, b.score)) return c > 0;
  return compareReviewTextKeys(a.word, b.word) < 0;
}

// Unlike the scores above, a lower priority value comes first.
bool quickRescueOrder(const QuickRescueCandidate& a, const QuickRescueCandidate& b) {
  if (int c = compareValues(a.priority, b.priority)) return c < 0;
  return a.suggestion.targetRange.location < b.suggestion.targetRange.location;
}

// The order compares nothing but the start, so suggestions that share one are ties whatever their
// lengths.
void sortSuggestionsByLocation(std::vector<WritingReviewSuggestion>& suggestions) {
  stableSortBy(suggestions, suggestionLocationOrder);
}

void sortNameCounts(std::vector<NameCount>& counts) { stableSortBy(counts, nameCountOrder); }

}  // namespace wrenloft
