#pragma once

#include <cstdint>
#include <string_view>

// Tests that tell sign, label and button text from prose, shared by the quoted-title guards and
// the question and quoting rules.
namespace wrenloft::LabelTests {

// True when the text has at least four letters (any script) and none of them is lower-case;
// digits, blanks and punctuation are ignored, and letters of scripts without case count as
// not lower-case.
bool isAllCapsLabel(std::u16string_view text);

// True when the text between the first opening double quote ('“' or '"') and the next closing
// one ('”' or '"') is an all-caps label; false when the text quotes nothing.
bool quotesAllCapsLabel(std::u16string_view text);

// Where the sentence holding the location begins: just after the nearest ".", "!", "?", line
// feed or carriage return before it (the blank after a full stop is not skipped); 0 when there
// is none. A location past the end counts as the end. Not the quote rules' variant, which
// skips the unit just before the location.
std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text);

}  // namespace wrenloft::LabelTests
