#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

// Proofread notes: review-only remarks that point at a passage and offer no fix. Every function
// takes the target text and its offset in the document (the base); note ranges are in document
// units.
namespace wrenloft::ProofreadEngine {

// Every note of the target in the mode, de-duplicated and ordered. Voice preservation keeps only
// the comma-breathing, capitalisation and name notes.
std::vector<ProofreadSelectionNote> proofreadNotes(std::u16string_view text, std::int64_t base,
                                                   WritingReviewMode mode);

// Long quoted lines with several commas or connectors, in text order.
std::vector<ProofreadSelectionNote> dialogueRunOnNotes(std::u16string_view text, std::int64_t base);
// Action phrases that may want commas around them, in text order; each excerpt is its own match.
std::vector<ProofreadSelectionNote> commaBreathingNotes(std::u16string_view text, std::int64_t base);
// A word written both capitalised and in lower case, noted at its first capitalised occurrence.
// Not sorted.
std::vector<ProofreadSelectionNote> capitalizationConsistencyNotes(std::u16string_view text,
                                                                   std::int64_t base);
// At most one note: two close spellings of a capitalised name, and only when the target talks
// about spelling.
std::vector<ProofreadSelectionNote> nameConsistencyNotes(std::u16string_view text, std::int64_t base);

// Keeps the first note of each (location, length, title), then sorts stably by location,
// importance (important first) and title.
std::vector<ProofreadSelectionNote> dedupeAndSortNotes(std::vector<ProofreadSelectionNote> notes);

// The note record: id "proofread-note-<document location>-<length>-<hash of title>". `location`
// is in the target text; `excerpt` is already made.
ProofreadSelectionNote makeProofreadNote(std::u16string_view title, std::int64_t location,
                                         std::int64_t length, std::int64_t base,
                                         std::u16string_view excerpt, std::u16string_view message,
                                         ReviewImportance importance);

}  // namespace wrenloft::ProofreadEngine

namespace wrenloft {

// Levenshtein distance in user-perceived characters, each edit costing one.
std::int64_t levenshteinDistance(std::u16string_view a, std::u16string_view b);

}  // namespace wrenloft
