/*
 * Works out display lists from a finished report, which is read and never changed; the results are
 * copies the caller owns. Nothing is remembered between calls, so a view that depends on the quick
 * rescue works it out again from the same report. Those views agree because they share
 * quickRescueSuggestion, the report's sentence lookup and meetsSentence. As a result the rescue,
 * the cards near it and the remaining ones divide the punctuation cards without overlap.
 */
#include "review/rules/pass/proofread_report_views.h"

#include <algorithm>
#include <string_view>

#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_orderings.h"

namespace wrenloft::ProofreadReportViews {
namespace {

using platform::Range16;

// A lower number is the more urgent one. The category is tested first, so the title of a word card
// plays no part. Titles are matched exactly, so a punctuation rule whose title is reworded falls
// to 3 unless the text here is changed with it.
int rescuePriority(const WritingReviewSuggestion& suggestion) {
  if (suggestion.category == WritingReviewSuggestionCategory::wordCleanup) return 0;
  const std::u16string_view title = suggestion.title;
  if (title == u"Add direct-address comma") return 1;
  if (title == u"Dialogue comma" || title == u"Use comma before dialogue tag" ||
      title == u"Use comma after dialogue tag" || title == u"Lowercase dialogue tag") {
    return 2;
  }
  return 3;
}

bool isRescueEligible(const WritingReviewSuggestion& suggestion) {
  if (suggestion.importance != ReviewImportance::important) return false;
  // One high-confidence option is enough, whatever the others are. A card without options fails,
  // since any_of is false on an empty list.
  const bool highConfidence = std::any_of(
      suggestion.options.begin(), suggestion.options.end(),
      [](const auto& option) { return option.confidence == SentenceStructureConfidence::high; });
  if (!highConfidence) return false;
  return !(suggestion.category == WritingReviewSuggestionCategory::wordCleanup &&
           suggestion.title == u"Name consistency");
}

std::vector<WritingReviewSuggestion> allSorted(const ClunkerReport& report, bool minor) {
  std::vector<WritingReviewSuggestion> list;
  for (const auto* source : {&report.punctuationSuggestions, &report.wordSuggestions}) {
    // Comparing with the flag lets one test serve both lists: true keeps the minor cards, false
    // keeps those of any other importance. A card therefore lands in exactly one of the two lists.
    std::copy_if(source->begin(), source->end(), std::back_inserter(list),
                 [&](const auto& s) { return (s.importance == ReviewImportance::minor) == minor; });
  }
  stableSortBy(list, punctuationPassOrder);
  return list;
}

}  // namespace

// The second test is there for insertions, which have length 0 and cover no text. For the sentence
// {10, 20} an insertion at 10 passes it, as 0 is less than 20, while one at 30 fails, as 20 is
// not. The start is compared first so that the difference cannot be negative.
bool meetsSentence(Range16 range, Range16 sentence) {
  if (rangesMeet(range, sentence)) return true;
  return range.location >= sentence.location &&
         range.location - sentence.location < sentence.length;
}

std::optional<WritingReviewSuggestion> quickRescueSuggestion(const ClunkerReport& report) {
  std::vector<QuickRescueCandidate> candidates;
  // Word cards are gathered first, and the stable sort below keeps that order among equals; this
  // is how they win ties. Swapping the two sources would change the choice.
  for (const auto* source : {&report.wordSuggestions, &report.punctuationSuggestions}) {
    for (const WritingReviewSuggestion& suggestion : *source) {
      if (isRescueEligible(suggestion)) {
        candidates.push_back({suggestion, rescuePriority(suggestion)});
      }
    }
  }
  if (candidates.empty()) return std::nullopt;
  stableSortBy(candidates, quickRescueOrder);
  return std::move(candidates.front().suggestion);
}

std::optional<Range16> quickRescueSentence(const ClunkerReport& report) {
  const std::optional<WritingReviewSuggestion> rescue = quickRescueSuggestion(report);
  if (!rescue) return std::nullopt;
  // Empty also when there is a rescue but the report finds no sentence around its start, so
  // callers must test the result.
  return report.sentenceRangeAround(rescue->targetRange.location);
}

std::vector<WritingReviewSuggestion> punctuationSuggestionsNearQuickRescue(
    const ClunkerReport& report) {
  const std::optional<WritingReviewSuggestion> rescue = quickRescueSuggestion(report);
  if (!rescue) return {};
  const std::optional<Range16> sentence = report.sentenceRangeAround(rescue->targetRange.location);
  if (!sentence) return {};
  std::vector<WritingReviewSuggestion> near;
  for (const WritingReviewSuggestion& s : report.punctuationSuggestions) {
    // The rescue may itself be a punctuation card, hence the test by id; without it the same card
    // would be shown twice.
    if (s.id != rescue->id && meetsSentence(s.targetRange, *sentence)) near.push_back(s);
  }
  return near;
}

std::vector<WritingReviewSuggestion> remainingPunctuationSuggestions(const ClunkerReport& report) {
  const std::optional<WritingReviewSuggestion> rescue = quickRescueSuggestion(report);
  std::optional<Range16> sentence;
  if (rescue) sentence = report.sentenceRangeAround(rescue->targetRange.location);
  std::vector<WritingReviewSuggestion> remaining;
  for (const WritingReviewSuggestion& s : report.punctuationSuggestions) {
    if (rescue && s.id == rescue->id) continue;
    // Leaves out just what punctuationSuggestionsNearQuickRescue returns, so the two conditions
    // must change together. Without a sentence that list is empty and only the rescue is taken out
    // here.
    if (sentence && meetsSentence(s.targetRange, *sentence)) continue;
    remaining.push_back(s);
  }
  return remaining;
}

std::vector<WritingReviewSuggestion> remainingWordSuggestions(const ClunkerReport& report) {
  const std::optional<WritingReviewSuggestion> rescue = quickRescueSuggestion(report);
  std::vector<WritingReviewSuggestion> remaining;
  for (const WritingReviewSuggestion& s : report.wordSuggestions) {
    // Word cards are not split by sentence: one that lies in the rescue's sentence still appears
    // in this list.
    if (!rescue || s.id != rescue->id) remaining.push_back(s);
  }
  return remaining;
}

std::vector<WritingReviewSuggestion> sortedNonMinorSuggestions(const ClunkerReport& report) {
  return allSorted(report, false);
}

std::vector<WritingReviewSuggestion> sortedMinorSuggestions(const ClunkerReport& report) {
  return allSorted(report, true);
}

std::optional<ClaritySignal> topClaritySignal(const ClunkerReport& report) {
  // min_element returns the end iterator for an empty list, which must not be dereferenced. Among
  // equal signals it gives the first in report order.
  if (report.claritySignals.empty()) return std::nullopt;
  return *std::min_element(report.claritySignals.begin(), report.claritySignals.end(),
                           claritySignalReportOrder);
}

std::vector<ClaritySignal> leadingClaritySignals(const ClunkerReport& report) {
  std::optional<ClaritySignal> top = topClaritySignal(report);
  if (!top) return {};
  return {std::move(*top)};
}

std::vector<ClaritySignal> runnerUpClaritySignals(const ClunkerReport& report) {
  // Guards the begin() + 2 below, which needs at least two elements.
  if (report.claritySignals.size() < 2) return {};
  std::vector<ClaritySignal> ranked = report.claritySignals;
  // Works on a copy, as the report is const, and orders only the first two places; the rest stay
  // in no particular order and are not used.
  std::partial_sort(ranked.begin(), ranked.begin() + 2, ranked.end(), claritySignalReportOrder);
  return {std::move(ranked[1])};
}

bool topClaritySignalTouchesQuickRescue(const ClunkerReport& report) {
  const std::optional<ClaritySignal> top = topClaritySignal(report);
  if (!top) return false;
  const std::optional<Range16> sentence = quickRescueSentence(report);
  // The sentence is tested before it is dereferenced, so a report without a rescue, or without a
  // sentence for it, gives false.
  return sentence && meetsSentence(top->targetRange, *sentence);
}

}  // namespace wrenloft::ProofreadReportViews
