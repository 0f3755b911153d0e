#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/repeated_language.h"
#include "platform/unicode/range16.h"

// Where a Repeats occurrence stands in the editor text (its sentence, the words around it, the
// heading above it, the paragraphs around it) and which words deserve a thesaurus look-up. Pure
// functions of the text; offsets are UTF-16 units. They read the text in place and copy only what
// they return, since the review pane asks for the heading above the caret on every keystroke.
namespace wrenloft {

// The title of the nearest Markdown heading on the line holding `location` or above it; none in
// an empty text or when no line up to the first is a heading.
std::optional<std::u16string> nearestHeadingAbove(std::u16string_view text, std::int64_t location);

// The sentence around the range (location, length): from just after the last ".", "!", "?", line
// feed or carriage return before it (blanks skipped) to the first of them from the range's end on,
// that terminator included; the text's end when there is none.
platform::Range16 occurrenceSentenceRange(std::int64_t location, std::int64_t length, std::u16string_view text);

// The occurrence's sentence, up to four lower-cased words on each side of the first word it
// overlaps (none when it overlaps no word), and whether that sentence holds quoted speech.
RepeatOccurrenceContext occurrenceSentenceContext(std::u16string_view word, platform::Range16 occurrence,
                                                  std::u16string_view text);

// The Repeats stop words and the short verbs, fillers and contractions a thesaurus has nothing
// for (lower case, "'" for "’").
bool isLookUpStopWord(std::u16string_view word);

// A word worth a thesaurus or dictionary look-up: trimmed, "’" as "'" and lower-cased, it has more
// than two characters, is no look-up stop word, holds only letters and "-", and one of "aeiouy".
bool isLookupWorthyWord(std::u16string_view word);
// The same with blanks allowed between words; the stop-word test applies to the whole phrase.
bool isLookupWorthyPhrase(std::u16string_view phrase);

// The paragraphs the range (location, length) touches, widened by one paragraph on each side
// where there is one; breaks included.
platform::Range16 surroundingParagraphRange(std::int64_t location, std::int64_t length, std::u16string_view text);

}  // namespace wrenloft
