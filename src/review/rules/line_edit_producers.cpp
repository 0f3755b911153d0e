/*
 * Fills the clarity-signal producer with a lambda that hands its text, offset, mode and scope
 * unchanged to the clarity signal engine.
 */
#include "review/rules/line_edit_producers.h"

#include "review/rules/clarity_signal_engine.h"

namespace wrenloft {

LineEditProducers makeLineEditProducers() {
  LineEditProducers producers;
  producers.claritySignals = [](std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                LineEditScope scope) { return ClaritySignalEngine::signals(text, base, mode, scope); };
  return producers;
}

}  // namespace wrenloft
