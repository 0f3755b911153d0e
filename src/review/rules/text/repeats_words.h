#pragma once

#include <string>
#include <string_view>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_word_lists.h"

// The word tokens of Repeats, shared by the Repeats report, chapter echo and the sentence context
// of an occurrence, so that all three cut a text into the same words.
namespace wrenloft {

// A letter, then letters, combining marks and straight or curly apostrophes.
extern const platform::BuiltinRegex repeatsWordPattern;

// The 114 words Repeats never lists (lower case).
const ReviewWordSet& repeatsStopWords();

// A token as Repeats keys it: '’' taken as '\'', apostrophes trimmed from both ends, lower-cased
// in the root locale.
std::u16string normalizedRepeatsWord(std::u16string_view token);

}  // namespace wrenloft
