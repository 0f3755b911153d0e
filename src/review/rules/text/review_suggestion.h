#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The number inside suggestion and option ids: equal texts give equal values within one run of
// the application; it is seeded per process, so ids are never stored or compared across runs.
std::int64_t reviewTextHash(std::u16string_view text);

// What one rule writes into every card it makes.
struct ReviewRuleText {
  std::u16string_view title;
  std::u16string_view explanation;
  ReviewImportance importance = ReviewImportance::important;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;
  WritingReviewSuggestionCategory category = WritingReviewSuggestionCategory::punctuation;
};

// A punctuation-rule card: id "proofread-<location>-<length>-<hash of replacement>", one option
// "apply-<hash>" labelled "Remove" for an empty replacement and "Apply" otherwise, preview equal
// to the replacement. `documentRange` is already in document units (base included).
WritingReviewSuggestion makeProofreadSuggestion(const ReviewRuleText& rule,
                                                platform::Range16 documentRange,
                                                std::u16string_view originalText,
                                                std::u16string_view replacement,
                                                std::u16string_view excerpt);

// A word-rule card of the same shape with the id prefix "word-"; category, importance and
// confidence as the rule gives them.
WritingReviewSuggestion makeWordSuggestion(const ReviewRuleText& rule, platform::Range16 documentRange,
                                           std::u16string_view originalText,
                                           std::u16string_view replacement,
                                           std::u16string_view excerpt);

// A word-cleanup card: category wordCleanup, importance important when the confidence is high
// and worthALook otherwise. The location already includes the base offset.
WritingReviewSuggestion makeWordCleanupSuggestion(std::u16string_view title, std::int64_t location,
                                                  std::int64_t length,
                                                  std::u16string_view originalText,
                                                  std::u16string_view replacement,
                                                  std::u16string_view excerpt,
                                                  std::u16string_view explanation,
                                                  SentenceStructureConfidence confidence);

}  // namespace wrenloft

namespace wrenloft {

// The identity under which review passes drop repeated cards: document location, "-", length,
// "-" and the first option's replacement (empty without options).
std::u16string reviewSuggestionKey(const WritingReviewSuggestion& suggestion);

// The list without later cards whose key an earlier card already has, order kept.
std::vector<WritingReviewSuggestion> removingDuplicateSuggestions(
    std::vector<WritingReviewSuggestion> suggestions);

}  // namespace wrenloft
