#pragma once

#include <cstdint>
#include <string_view>

// Guards the quote rules consult before they touch a quote mark. Each answers one question about
// the surroundings of a location (a UTF-16 offset into the target text); locations outside the
// text give false.
namespace wrenloft {

// True when the location sits in a quoted span on one line that looks like code (git, npm,
// xcodebuild or the clang compiler driver with an argument, a flag, a path, a dotted call, a
// file name, a hyphenated identifier) and either the 80 units before the span talk about code
// or files, or the span carries an extension, a flag or a slash. A closing quote at the
// location counts as the span's end.
bool isCodeLikeContext(std::int64_t location, std::u16string_view text);

// True when the sentence so far (at most 180 units, stopping at a sentence end or line break)
// introduces quoted words as the text of a sign, label or screen, or as the title of a work.
bool isInSignOrTitleQuote(std::int64_t location, std::u16string_view text);

// True when the hit ends with '?' and that question mark belongs to the narration's own
// question (the sentence opens with a question word, the quoted words do not), as in
// "Did she say “no”?".
bool questionMarkBelongsToNarration(std::int64_t location, std::int64_t length,
                                    std::u16string_view text);

}  // namespace wrenloft
