/*
 * Binds the review passes to the callbacks the Splits engine calls, each one a capture-free lambda
 * that hands its arguments on unchanged, so a caller can replace or clear one field without
 * touching the others.
 */
#include "review/rules/splits/line_edit_producers.h"

#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/rules/words/word_cleanup_rules.h"

namespace wrenloft {

LineEditProducers makeLineEditProducers() {
  LineEditProducers producers;
  producers.punctuationSuggestions = [](std::u16string_view text, std::int64_t base, WritingReviewMode mode) {
    return ProofreadEngine::punctuationSuggestions(text, base, mode);
  };
  producers.wordCleanupSuggestions = [](std::u16string_view text, std::int64_t base, WritingReviewMode mode) {
    return ProofreadEngine::wordCleanupSuggestions(text, base, mode);
  };
  // The one callback that also takes a scope.
  producers.claritySignals = [](std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                LineEditScope scope) { return ClaritySignalEngine::signals(text, base, mode, scope); };
  return producers;
}

}  // namespace wrenloft
