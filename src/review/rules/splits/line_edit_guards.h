#pragma once

#include <string_view>

#include "model/writing_review_types.h"
#include "review/rules/splits/line_edit_profile.h"

namespace wrenloft::LineEditEngine {

// The last gate before a candidate becomes a Splits draft: false when the edit would lose or
// alter a story fact (names, negations and modals, number words, dotted identifiers, strong
// words), introduce a punctuation fault, do a job Splits leaves alone, or keep too few of the
// original's content words for the action.
bool passesSanityGuards(std::u16string_view original, std::u16string_view edited, LineEditAction action);
// The same with both texts measured already; `trimmedEdited` measures the edit trimmed of white
// space and line breaks.
bool passesSanityGuards(const TextFacts& original, const TextFacts& trimmedEdited, LineEditAction action);

// The content-retention threshold of an action: repair 0.94, clean 0.88, untangle 0.70,
// lineEdit 0.72.
double contentRetentionThreshold(LineEditAction action);

}  // namespace wrenloft::LineEditEngine
