#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"

namespace wrenloft {

// True when a punctuation hit (a local range of the target text) touches an all-caps label of
// three or more letters, from one unit before it to one unit after it, in a sentence that talks
// about a screen, sign, file, error or similar object ("The screen said ERROR 404, try again.").
bool isAllCapsLabelContext(std::int64_t location, std::int64_t length, std::u16string_view text);
// Whether a lower-cased text names such an object as a whole word. Screened, the word search runs
// only when one of the words occurs in the text at all; unscreened, always.
bool namesLabelObject(std::u16string_view lowered, bool screened = true);

}  // namespace wrenloft

// How the punctuation pass ends: its collected cards filtered, de-duplicated and ordered.
namespace wrenloft::ProofreadEngine {

// The key under which the pass drops repeated cards: document location, "-", length, "-" and
// the first option's replacement (nothing without options), the replacement in canonical form
// so that equivalent Unicode spellings give one key.
std::u16string punctuationDedupeKey(const WritingReviewSuggestion& suggestion);

// The first card of each key in list order, then a stable sort by location, importance
// (important first) and title.
std::vector<WritingReviewSuggestion> dedupeAndSortSuggestions(
    std::vector<WritingReviewSuggestion> suggestions);

// The pass's filter over its collected cards, in collection order: drops cards whose range,
// less the base offset, falls outside the text or meets protected Markdown, and punctuation
// cards on a read-out label or an all-caps label in a sentence about a screen or sign (a
// one-unit "Remove stray quote" on a curly closing quote without an opener always stays).
std::vector<WritingReviewSuggestion> filterPunctuationPassSuggestions(
    std::vector<WritingReviewSuggestion> collected, std::u16string_view text, std::int64_t base);

// The end of the pass: the filter, then de-duplication and ordering.
std::vector<WritingReviewSuggestion> finishPunctuationPass(
    std::vector<WritingReviewSuggestion> collected, std::u16string_view text, std::int64_t base);

}  // namespace wrenloft::ProofreadEngine
