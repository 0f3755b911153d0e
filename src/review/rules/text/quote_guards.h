#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/range16.h"

namespace wrenloft {

// The double-quoted span on the same line that holds the location, from its opening quote
// through its closing quote; none when the walk back or forward meets a line break or the text
// edge first. A straight quote opens on the way back and closes on the way forward.
std::optional<platform::Range16> enclosingQuoteRange(std::int64_t location, std::u16string_view text);

// True when a hit belongs to text quoted from a sign, screen, label, book or title rather than
// spoken: the 180 units before it introduce such a text, or the words after its closing quote
// call it a title or say it is quoted exactly.
bool isArtifactLabelContext(std::int64_t location, std::int64_t length, std::u16string_view text);
// Whether the text before a hit ends by introducing such a text ("The sign read", "a chapter
// titled"). Screened, the search skips the part before the last sentence stop or line break, where
// no match can start; unscreened, it reads the whole lead-in.
bool introducesQuotedArtifact(std::u16string_view leadIn, bool screened = true);

// True when an odd number of '"', '“' and '”' stand before the location; false at 0 or less.
bool isInsideDoubleQuotes(std::int64_t location, std::u16string_view text);

// True for a phrase of one to eight words (runs of letters and digits) that reads as a label,
// not as a clause (" because ", " which ", " looks like ", " supposed to ", " currently says ").
bool isShortLabelPhrase(std::u16string_view phrase);

// True when the verb after a quotation closed by a full stop, with the text after the verb, reads
// as narration rather than a dialogue tag: an action beat ("He smiled.", "She laughed at that")
// or a naming or calling of someone ("She called him").
bool isNarrationVerbAfterFullStop(std::u16string_view verb, std::u16string_view after);

}  // namespace wrenloft
