/*
 * Chooses which word checks run in each of two passes and hands the list to the matching runner.
 * The apostrophe, missing "to" and regex word checks are in both lists; the cleanup pass adds
 * doubled words and collapsed repeats, the punctuation pass misspellings and doubled function
 * words.
 */
#include "review/rules/word_cleanup_rules.h"

#include <array>

#include "review/rules/apostrophe_rules.h"
#include "review/rules/doubled_words.h"
#include "review/rules/misspelling_rule.h"
#include "review/rules/missing_to_rules.h"
#include "review/rules/regex_word_rules.h"
#include "review/rules/word_cleanup_pass.h"

namespace wrenloft::ProofreadEngine {
namespace {

// The array has a fixed size of five, so adding a check means changing the size here and in the
// return type. It is built on the first call and shared afterwards.
const std::array<WordRule, 5>& wordCleanupRules() {
  static const std::array<WordRule, 5> rules = {
      apostropheSuggestions,
      WordCleanupRules::doubledWordSuggestions,
      missingToSuggestions,
      WordCleanupRules::suggestions,
      WordCleanupRules::collapsedRepeatSuggestions,
  };
  return rules;
}

const std::array<WordRule, 5>& punctuationPassWordChecks() {
  static const std::array<WordRule, 5> rules = {
      apostropheSuggestions,
      WordCleanupRules::misspellingSuggestions,
      missingToSuggestions,
      WordCleanupRules::suggestions,
      WordCleanupRules::doubledFunctionWordSuggestions,
  };
  return rules;
}

}  // namespace

std::vector<WritingReviewSuggestion> wordCleanupSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode) {
  return runWordCleanupPass(text, base, mode, wordCleanupRules());
}

// Takes no review mode, unlike the cleanup pass, so these checks cannot be varied by mode from
// here.
std::vector<WritingReviewSuggestion> wordChecksForPunctuationPass(std::u16string_view text,
                                                                  std::int64_t base) {
  return runWordChecksForPunctuationPass(text, base, punctuationPassWordChecks());
}

}  // namespace wrenloft::ProofreadEngine
