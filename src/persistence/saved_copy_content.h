#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/wrenloft_document.h"

// Content measures that decide whether a saved copy of a document is worth keeping. "Words" are
// maximal runs of characters that are neither white space nor line breaks; a document's word
// count is that of its body plus that of its notes. Counts are of Unicode scalars.
namespace wrenloft {

std::int64_t wordCount(std::u16string_view text);
std::int64_t documentWordCount(const WrenloftDocument& document);

// The text without any white-space or line-break scalar.
std::u16string removingWhitespaceScalars(std::u16string_view text);

// The scalars left of body + line feed + notes once white space is removed.
std::int64_t savedCopySignalCharacterCount(const WrenloftDocument& document);

// True for a long text made of very few distinct characters, or of one dominant character, or
// (from 1,000 characters on) of too little variety to be prose.
bool isLowInformationText(std::u16string_view text);

// Whether a document holds enough real writing for a saved copy of it to be useful.
bool isMeaningfulSavedCopyContent(const WrenloftDocument& document);

// The next document keeps at most a quarter of the words of a previous one of over 99 words.
bool savedCopyIsSharpShrink(const WrenloftDocument& previous, const WrenloftDocument& next);

// The next document has over 2,999 more signal characters or over 499 more words.
bool savedCopyIsSignificantGrowth(const WrenloftDocument& previous, const WrenloftDocument& next);

// The text with every run of white space and line breaks made one blank, then its first 220
// characters.
std::u16string savedCopyPreviewText(std::u16string_view text);

}  // namespace wrenloft
