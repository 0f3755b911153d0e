/*
 * Fills in the lazy parts of a review target and turns its local hits into cards. The excerpt,
 * protected ranges and range index are kept in mutable members on first use, so const calls write
 * to the target without any locking.
 */
#include "review/rules/text/rule_frame.h"

#include "review/rules/text/review_excerpt.h"

namespace wrenloft {

const std::u16string& RuleTarget::excerpt() const {
  // Tests whether a value was stored, not whether it is empty, so an empty excerpt is also
  // computed only once.
  if (!excerpt_) excerpt_ = reviewExcerpt(text_);
  return *excerpt_;
}

const std::vector<platform::Range16>& RuleTarget::protectedRanges() const {
  if (!protectedRanges_) protectedRanges_ = markdownProtectedRanges(text_);
  return *protectedRanges_;
}

bool RuleTarget::isProtected(platform::Range16 localRange) const {
  // Building the index pulls in the range list first, so one call can fill both caches.
  if (!protectedIndex_) protectedIndex_.emplace(protectedRanges());
  return protectedIndex_->meets(localRange);
}

std::u16string_view RuleTarget::textAt(platform::Range16 localRange) const {
  // Clamping keeps the start within the text, since substr throws when it lies beyond the end.
  const platform::Range16 clamped = platform::clampRange(localRange, length());
  return text_.substr(clamped.location, clamped.length);
}

WritingReviewSuggestion RuleTarget::suggestion(const ReviewRuleText& rule,
                                               platform::Range16 localRange,
                                               std::u16string_view replacement) const {
  // The card's range is shifted by the base, while its original text is read with the unshifted
  // local range.
  return makeProofreadSuggestion(rule, documentRange(localRange), textAt(localRange), replacement,
                                 excerpt());
}

WritingReviewSuggestion RuleTarget::wordSuggestion(const ReviewRuleText& rule,
                                                   platform::Range16 localRange,
                                                   std::u16string_view replacement) const {
  return makeWordSuggestion(rule, documentRange(localRange), textAt(localRange), replacement,
                            excerpt());
}

}  // namespace wrenloft
