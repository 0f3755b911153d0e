/*
 * Runs a list of word rules over one text and filters the cards they return. Both passes call the
 * rules in list order, join their cards and drop those that touch protected Markdown. The cleanup
 * pass also stops early on blank text, drops repeated keys and keeps no more cards than the mode
 * allows.
 */
#include "review/rules/words/word_cleanup_pass.h"

#include <unordered_set>

#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

std::vector<WritingReviewSuggestion> runRules(std::u16string_view text, std::int64_t base,
                                              std::span<const WordRule> rules) {
  std::vector<WritingReviewSuggestion> all;
  for (const WordRule& rule : rules) {
    // An empty std::function in the list would throw when called, so the rules must all be set.
    review_text::append(all, rule(text, base));
  }
  return all;
}

bool meetsProtected(const WritingReviewSuggestion& suggestion, std::int64_t base,
                    const ProtectedRangeIndex& index) {
  // Cards carry document units while the index counts from the start of the text. With base 100, a
  // card at 112 of length 4 is tested as location 12, length 4.
  return index.meets({suggestion.targetRange.location - base, suggestion.targetRange.length});
}

}  // namespace

std::size_t wordCleanupLimit(WritingReviewMode mode) {
  switch (mode) {
    case WritingReviewMode::strict:
      return 12;
    case WritingReviewMode::naturalistic:
      return 8;
    case WritingReviewMode::voicePreservation:
      return 4;
  }
  // Reached by a value outside the enumerators, which gets the smallest limit. The switch has no
  // default, so compilers that check switches can report a mode added later.
  return 4;
}

std::vector<WritingReviewSuggestion> runWordCleanupPass(std::u16string_view text, std::int64_t base,
                                                        WritingReviewMode mode,
                                                        std::span<const WordRule> rules) {
  if (review_text::trimmedBlanks(text).empty()) return {};
  std::vector<WritingReviewSuggestion> found = runRules(text, base, rules);
  const ProtectedRangeIndex index(markdownProtectedRanges(text));
  const std::size_t limit = wordCleanupLimit(mode);
  std::unordered_set<std::u16string> seen;
  std::vector<WritingReviewSuggestion> kept;
  // The cap comes after filtering, so every rule always runs in full.
  for (WritingReviewSuggestion& suggestion : found) {
    // Counts kept cards, not found ones: with a limit of 4 and six cards of which two are repeats,
    // four can still be kept.
    if (kept.size() >= limit) break;
    if (meetsProtected(suggestion, base, index)) continue;
    if (!seen.insert(reviewSuggestionKey(suggestion)).second) continue;
    kept.push_back(std::move(suggestion));
  }
  return kept;
}

std::vector<WritingReviewSuggestion> runWordChecksForPunctuationPass(std::u16string_view text,
                                                                     std::int64_t base,
                                                                     std::span<const WordRule> rules) {
  std::vector<WritingReviewSuggestion> found = runRules(text, base, rules);
  const ProtectedRangeIndex index(markdownProtectedRanges(text));
  // With nothing protected the list goes back as it is, without the second vector.
  if (index.empty()) return found;
  std::vector<WritingReviewSuggestion> kept;
  kept.reserve(found.size());
  for (WritingReviewSuggestion& suggestion : found) {
    if (!meetsProtected(suggestion, base, index)) kept.push_back(std::move(suggestion));
  }
  return kept;
}

}  // namespace wrenloft
