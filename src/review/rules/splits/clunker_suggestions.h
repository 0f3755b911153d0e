#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

namespace wrenloft {

// The small whole-text rewrites Proofread offers for one target: a split at a comma bridge
// (", perhaps", ", maybe", ...) outside voice preservation, then three fixed sample phrasings.
// Each suggestion's replacement is the complete new target text. At most five, no repeats.
std::vector<ClunkerSuggestion> makeClunkerSuggestions(std::u16string_view text, WritingReviewMode mode);

namespace clunker {

// True when the text holds a straight or curly double quote anywhere.
bool containsDoubleQuoteMark(std::u16string_view text);
// The text split into two sentences at its first comma bridge, when both sides are long enough
// for the mode; none for dialogue.
std::optional<std::u16string> commaBridgeSplit(std::u16string_view text, WritingReviewMode mode);
// Runs of blanks collapsed and blanks before ".", ",", "?" and "!" removed.
std::u16string tidyPunctuationSpacing(std::u16string_view text);
// "<Name> exhausted from the trip sat" at the start of the text, with the phrase set off by commas.
std::optional<std::u16string> phraseCommaRewrite(std::u16string_view text);

}  // namespace clunker

}  // namespace wrenloft
