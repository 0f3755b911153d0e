/*
 * Binds two lists of five rule functions to one WordTarget and hands them to the matching pass. An
 * entry point builds the target on its stack, wraps the functions in closures that refer to it,
 * and returns the filtered cards, so the look-ups are shared and the target has to outlive the
 * closures.
 */
#include "review/rules/words/word_cleanup_rules.h"

#include <array>

#include "review/rules/words/apostrophe_rules.h"
#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/misspelling_rule.h"
#include "review/rules/words/regex_word_rules.h"
#include "review/rules/words/word_cleanup_pass.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::ProofreadEngine {
namespace {

using WordRuleMatching::WordTarget;
using SharedRule = std::vector<WritingReviewSuggestion> (*)(const WordTarget&);

// The rules as the pass frame runs them, all reading one shared view of the target.
std::array<WordRule, 5> overTarget(const WordTarget& target, const std::array<SharedRule, 5>& rules) {
  std::array<WordRule, 5> bound;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const SharedRule rule = rules[i];
    // The arguments are ignored because the target already carries text and base; both must
    // therefore describe the same input. The target is held by reference, the function pointer by
    // value.
    bound[i] = [&target, rule](std::u16string_view, std::int64_t) { return rule(target); };
  }
  return bound;
}

// The element type picks the WordTarget overload where a name such as
// WordCleanupRules::suggestions has several. The size 5 also stands in overTarget: a shorter list
// would leave null pointers to be called.
constexpr std::array<SharedRule, 5> kWordCleanupRules = {
    apostropheSuggestions,
    WordCleanupRules::doubledWordSuggestions,
    missingToSuggestions,
    WordCleanupRules::suggestions,
    WordCleanupRules::collapsedRepeatSuggestions,
};

constexpr std::array<SharedRule, 5> kPunctuationPassWordChecks = {
    apostropheSuggestions,
    WordCleanupRules::misspellingSuggestions,
    missingToSuggestions,
    WordCleanupRules::suggestions,
    WordCleanupRules::doubledFunctionWordSuggestions,
};

}  // namespace

std::vector<WritingReviewSuggestion> wordCleanupSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode) {
  const WordTarget target(text, base);
  // The temporary array behind the span lives until the call has returned.
  return runWordCleanupPass(text, base, mode, overTarget(target, kWordCleanupRules));
}

std::vector<WritingReviewSuggestion> wordChecksForPunctuationPass(std::u16string_view text,
                                                                  std::int64_t base) {
  const WordTarget target(text, base);
  return runWordChecksForPunctuationPass(text, base, overTarget(target, kPunctuationPassWordChecks));
}

}  // namespace wrenloft::ProofreadEngine
