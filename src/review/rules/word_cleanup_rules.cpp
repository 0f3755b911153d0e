#include "review/rules/word_cleanup_rules.h"

#include "review/rules/word_cleanup_pass.h"

namespace wrenloft::ProofreadEngine {

std::vector<WritingReviewSuggestion> wordCleanupSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode) {
  return runWordCleanupPass(text, base, mode, {});
}

std::vector<WritingReviewSuggestion> wordChecksForPunctuationPass(std::u16string_view text,
                                                                  std::int64_t base) {
  return runWordChecksForPunctuationPass(text, base, {});
}

}  // namespace wrenloft::ProofreadEngine
