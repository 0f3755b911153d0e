#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

namespace wrenloft {

// The review passes the Splits engine builds on, injectable so that the engine can be tested
// (and run) with any of them. A missing producer yields nothing.
struct LineEditProducers {
  // Proofread punctuation cards for (text, base offset, mode), in document positions.
  std::function<std::vector<WritingReviewSuggestion>(std::u16string_view, std::int64_t, WritingReviewMode)>
      punctuationSuggestions;
  // Proofread word-cleanup cards for (text, base offset, mode), in document positions.
  std::function<std::vector<WritingReviewSuggestion>(std::u16string_view, std::int64_t, WritingReviewMode)>
      wordCleanupSuggestions;
  // Clarity signals of a target for (text, base offset, mode, scope).
  std::function<std::vector<ClaritySignal>(std::u16string_view, std::int64_t, WritingReviewMode, LineEditScope)>
      claritySignals;
};

// The producers of the review passes this build has: what the Splits report builder passes.
LineEditProducers makeLineEditProducers();

}  // namespace wrenloft
