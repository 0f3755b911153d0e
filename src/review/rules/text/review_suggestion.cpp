/*
 * Builds review cards and drops repeated ones. The public makers all end in one private builder:
 * the punctuation and word makers add only an id prefix, while the cleanup maker first packs its
 * arguments into a rule and then goes through the word maker. Card ids carry a hash of the
 * replacement, whereas the key for removing duplicates carries the replacement itself, so that key
 * does not depend on the per-process hash.
 */
#include "review/rules/text/review_suggestion.h"

#include <unordered_set>

#include "platform/unicode/run_hash.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using review_text::decimal;

WritingReviewSuggestion makeSuggestion(std::u16string_view prefix, const ReviewRuleText& rule,
                                       platform::Range16 documentRange,
                                       std::u16string_view originalText,
                                       std::u16string_view replacement,
                                       std::u16string_view excerpt) {
  // One hash serves both the card id and the option id, so the two end alike.
  const std::u16string hash = decimal(reviewTextHash(replacement));
  WritingReviewSuggestion suggestion;
  // With the prefix "word-", location 12 and length 3 the id is "word-12-3-" followed by the hash,
  // which tells apart different replacements for one range.
  suggestion.id = std::u16string(prefix) + decimal(documentRange.location) + u"-" +
                  decimal(documentRange.length) + u"-" + hash;
  suggestion.title = rule.title;
  suggestion.category = rule.category;
  suggestion.targetRange = documentRange;
  suggestion.originalText = originalText;
  suggestion.excerpt = excerpt;
  suggestion.explanation = rule.explanation;
  WritingReviewSuggestionOption option;
  option.id = u"apply-" + hash;
  // An empty replacement amounts to deleting the range, hence the separate label.
  option.label = replacement.empty() ? u"Remove" : u"Apply";
  option.replacement = replacement;
  option.preview = replacement;
  option.confidence = rule.confidence;
  suggestion.options.push_back(std::move(option));
  suggestion.importance = rule.importance;
  suggestion.isReviewOnly = false;
  return suggestion;
}

}  // namespace

std::int64_t reviewTextHash(std::u16string_view text) { return platform::runHash(text); }

WritingReviewSuggestion makeProofreadSuggestion(const ReviewRuleText& rule,
                                                platform::Range16 documentRange,
                                                std::u16string_view originalText,
                                                std::u16string_view replacement,
                                                std::u16string_view excerpt) {
  return makeSuggestion(u"proofread-", rule, documentRange, originalText, replacement, excerpt);
}

WritingReviewSuggestion makeWordSuggestion(const ReviewRuleText& rule, platform::Range16 documentRange,
                                           std::u16string_view originalText,
                                           std::u16string_view replacement,
                                           std::u16string_view excerpt) {
  return makeSuggestion(u"word-", rule, documentRange, originalText, replacement, excerpt);
}

WritingReviewSuggestion makeWordCleanupSuggestion(std::u16string_view title, std::int64_t location,
                                                  std::int64_t length,
                                                  std::u16string_view originalText,
                                                  std::u16string_view replacement,
                                                  std::u16string_view excerpt,
                                                  std::u16string_view explanation,
                                                  SentenceStructureConfidence confidence) {
  // The defaults of ReviewRuleText describe an important, high-confidence punctuation rule, so a
  // cleanup card has to set all three fields itself.
  const ReviewRuleText rule{
      .title = title,
      .explanation = explanation,
      .importance = confidence == SentenceStructureConfidence::high ? ReviewImportance::important
                                                                    : ReviewImportance::worthALook,
      .confidence = confidence,
      .category = WritingReviewSuggestionCategory::wordCleanup,
  };
  return makeWordSuggestion(rule, {location, length}, originalText, replacement, excerpt);
}

// Title, category and importance stay out of the key, so two rules proposing the same edit on the
// same range count as one. Location 5, length 1 and replacement "a" give "5-1-a"; a card without
// options and one whose first replacement is empty both give "5-1-".
std::u16string reviewSuggestionKey(const WritingReviewSuggestion& suggestion) {
  std::u16string key = decimal(suggestion.targetRange.location) + u"-" +
                       decimal(suggestion.targetRange.length) + u"-";
  if (!suggestion.options.empty()) key += suggestion.options.front().replacement;
  return key;
}

// Taking the list by value lets kept cards be moved instead of copied. The first card with a key
// wins, so the input order decides whose title and explanation survive.
std::vector<WritingReviewSuggestion> removingDuplicateSuggestions(
    std::vector<WritingReviewSuggestion> suggestions) {
  std::unordered_set<std::u16string> seen;
  std::vector<WritingReviewSuggestion> kept;
  kept.reserve(suggestions.size());
  for (WritingReviewSuggestion& suggestion : suggestions) {
    // The key is built before the move, because a moved-from card no longer has dependable
    // contents.
    if (seen.insert(reviewSuggestionKey(suggestion)).second) kept.push_back(std::move(suggestion));
  }
  return kept;
}

}  // namespace wrenloft
