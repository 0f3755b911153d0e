#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"

// Grammar notes: a verb tense that shifts inside one sentence, and pronouns that may point to
// more than one person. Review-only clarity signals; the application never rewrites either.
namespace wrenloft::ProofreadEngine {

// At most one signal of each kind for the sentence at document offset `base`, tense shift first,
// each covering the whole sentence.
std::vector<ClaritySignal> grammarNotes(std::u16string_view text, std::int64_t base, WritingReviewMode mode);

// The fallback pronoun-blur test: two or more distinct capitalised actors and a he, him, his,
// she or her.
bool hasPronounBlurCast(std::u16string_view text);

// Whether the word is part of an oath or exclamation in the text ("Oh God," "for Christ's
// sake"), so that it names no actor.
bool isInterjectionWord(std::u16string_view word, std::u16string_view text);

}  // namespace wrenloft::ProofreadEngine
