#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/rules/text/review_word_lists.h"

// The helpers with which the punctuation rules decide whether a double quote opens speech,
// closes it, or is stray. Locations are UTF-16 offsets into the target text.
namespace wrenloft::QuoteScanning {

// One step of a left-to-right walk that keeps the double quotes still open, innermost last: a
// straight quote closes an open straight quote or opens one, '“' opens, and '”' closes an open
// '“' (a stray '”' changes nothing). True when the unit is a double quote.
bool stepQuoteNesting(std::vector<char16_t>& open, char16_t unit);

// The ten speech verbs that make a word after a closing quote a dialogue tag.
const ReviewWordSet& speechTagVerbs();

// The last occurrence of the innermost quote left open (protected Markdown skipped while
// pairing); none when every quote closes. Two '“' and one '”' report the second '“'.
std::optional<std::int64_t> lastUnclosedQuoteLocation(std::u16string_view text);

// The nearest non-blank unit before the location (a surrogate half counts as non-blank);
// none when only blanks precede it.
std::optional<char16_t> previousNonBlankCharacter(std::int64_t location, std::u16string_view text);

// True when the opening quote at the location starts speech: text follows it, and before it
// stands nothing, a sentence end, a line break, or a comma closing a speech verb ("she said,").
bool isSpeechOpeningQuote(std::int64_t location, std::u16string_view text);

// True when the quote at the location closes speech ended by '!', ',', '.' or '?' and the
// second word after it is a speech verb ("she said").
bool isQuoteFollowedBySpeechTag(std::int64_t location, std::u16string_view text);

// True when the quote at the location follows a sentence end and the sentence before holds a
// blank, a speech verb and a period in a row (" said.").
bool followsSpeechTagSentence(std::int64_t location, std::u16string_view text);

// Where the sentence before the location starts, never looking at index 0 or at the unit just
// before the location, and stepping past a closing quote after the boundary; 0 when none.
std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text);

// Only the '“', '”' and straight double quotes of the text, in order.
std::u16string quoteCharacters(std::u16string_view text);

// True when the one-unit hit is a closing quote that properly closes a short quoted span in
// its sentence, so that the stray-quote rules leave it alone.
bool closesQuotedSpanInSentence(std::int64_t location, std::int64_t length, std::u16string_view text);

// The offset just after the last non-blank unit; 0 for an empty or blank text.
std::int64_t trimmedEndLocation(std::u16string_view text);

}  // namespace wrenloft::QuoteScanning
