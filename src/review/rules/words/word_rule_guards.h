#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/range16.h"

// Tests that tell whether a word-rule hit sits in text a sign, label, screen, note or file carries
// (or in a product name) rather than in narration; a rule leaves such hits alone. Locations and
// ranges are UTF-16 units of the text passed in. Lower-cased copies are only ever searched, never
// indexed, so a letter whose lower-case form is longer never shifts a position.
namespace wrenloft {

// True when the word holds at least one letter and every letter is upper case ("DON'T", "OK",
// "I", "É"); digits, apostrophes, hyphens and punctuation are ignored.
bool isAllCapsWord(std::u16string_view word);

// True when the first user-perceived character is an upper-case letter.
bool startsWithUppercaseLetter(std::u16string_view text);

// Just after the nearest ".", "!", "?", line feed or carriage return before the location (the
// unit just before it counts); 0 when there is none.
std::int64_t sentenceStartForWordRules(std::int64_t location, std::u16string_view text);

// The quoted span opened by the double quote at `quoteLocation` and closed on the same line by a
// straight double quote or '”' (both marks included), when it overlaps the match by a unit or
// more; none otherwise.
std::optional<platform::Range16> quotedSpanOverlappingMatch(std::int64_t quoteLocation,
                                                            platform::Range16 match,
                                                            std::u16string_view text);

// True when the quotation inside the span's marks has four or more letters, none lower-case.
bool isAllCapsQuotedSpan(platform::Range16 span, std::u16string_view text);

// True when someone reads the quotation out (", she read") and the text before it, from up to 180
// units before its sentence, names writing or an object that carries text.
bool isQuoteReadFromSign(platform::Range16 span, std::u16string_view text);

// True when the hit sits in text that a sign, label, screen, note, file or similar carries, or
// that is read out from one.
bool isInSignOrLabelText(std::int64_t location, std::int64_t length, std::u16string_view text);

// True when the owner word and the word after it both start with a capital and the 90 units
// before the owner introduce a label or product name ("product name", "called", "title", …).
bool isProductOrLabelName(platform::Range16 owner, std::u16string_view nextWord,
                          std::u16string_view text);

}  // namespace wrenloft
