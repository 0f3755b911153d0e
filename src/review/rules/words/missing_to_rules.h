#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"

namespace wrenloft::WordRuleMatching {
class WordTarget;
}  // namespace wrenloft::WordRuleMatching

namespace wrenloft::ProofreadEngine {

// Verbs and phrases that lack the "to" before the next verb ("trying get", "unable speak",
// "expected the lid open"): sixteen rules, each card rewriting its whole match with "to"
// restored. Hits in capitals inside sign or label text are dropped; the rest come sorted by
// location (stable). No Markdown filter, de-duplication or cap here.
std::vector<WritingReviewSuggestion> missingToSuggestions(std::u16string_view text, std::int64_t base);
// The same over a target whose shared look-ups several rules reuse.
std::vector<WritingReviewSuggestion> missingToSuggestions(const WordRuleMatching::WordTarget& target);

// True when the match opens its sentence and another "about" phrase follows it after a comma
// ("about ask, about answer").
bool isSentenceOpeningAboutSeries(std::int64_t location, std::int64_t length, std::u16string_view text);

}  // namespace wrenloft::ProofreadEngine
