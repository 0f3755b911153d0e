/*
 * Measures the text of a document to judge whether a copy is worth keeping and whether a save
 * shrank or grew it strongly. The counts walk the UTF-16 text scalar by scalar, so a surrogate
 * pair counts once; the preview counts graphemes instead. The functions keep no state, and the
 * thresholds in them drive both the writing and the pruning of copies.
 */
#include "persistence/saved_copy_content.h"

#include <cmath>
#include <unordered_map>

#include "model/document_naming.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::size_t kPreviewCharacters = 220;

// Calls `visit` with each scalar of the text.
template <typename Visit>
void forEachScalar(std::u16string_view text, Visit&& visit) {
  std::size_t index = 0;
  while (index < text.size()) {
    std::size_t length = 1;
    visit(platform::codePointAt(text, index, &length));
    index += length;
  }
}

std::int64_t scalarCount(std::u16string_view text) {
  std::int64_t count = 0;
  forEachScalar(text, [&](char32_t) { ++count; });
  return count;
}

// The line feed keeps the last word of the body from running into the first of the notes; it is
// white space, so it adds nothing to the signal count.
std::u16string signalText(const WrenloftDocument& document) { return document.body.str() + u'\n' + document.notes; }

}  // namespace

std::int64_t wordCount(std::u16string_view text) {
  std::int64_t words = 0;
  bool inWord = false;
  forEachScalar(text, [&](char32_t c) {
    const bool blank = platform::isWhitespaceOrNewline(c);
    if (!blank && !inWord) ++words;
    inWord = !blank;
  });
  return words;
}

std::int64_t documentWordCount(const WrenloftDocument& document) {
  return wordCount(document.body) + wordCount(document.notes);
}

std::u16string removingWhitespaceScalars(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t index = 0;
  while (index < text.size()) {
    std::size_t length = 1;
    const char32_t c = platform::codePointAt(text, index, &length);
    // Copies the scalar's own code units, so a surrogate pair stays whole.
    if (!platform::isWhitespaceOrNewline(c)) out.append(text.substr(index, length));
    index += length;
  }
  return out;
}

std::int64_t savedCopySignalCharacterCount(const WrenloftDocument& document) {
  return scalarCount(removingWhitespaceScalars(signalText(document)));
}

bool isLowInformationText(std::u16string_view text) {
  // Lowercasing first makes "AaAa" count as one repeated character.
  const std::u16string scalars = removingWhitespaceScalars(platform::lowercased(text));
  std::unordered_map<char32_t, std::int64_t> counts;
  std::int64_t n = 0;
  forEachScalar(scalars, [&](char32_t c) {
    ++counts[c];
    ++n;
  });
  if (n < 200) return false;
  if (counts.size() < 4) return true;
  std::int64_t largest = 0;
  for (const auto& [scalar, count] : counts) largest = std::max(largest, count);
  // For example, 276 equal scalars out of 300 make exactly 0.92 and count as low information.
  if (static_cast<double>(largest) / static_cast<double>(n) >= 0.92) return true;
  if (n < 1000) return false;
  // Shannon entropy in bits per character. Over 1,000 scalars, four characters with shares of 0.7,
  // 0.1, 0.1 and 0.1 give about 1.36, which is below the limit; four equally common ones give 2.
  double entropy = 0;
  for (const auto& [scalar, count] : counts) {
    const double share = static_cast<double>(count) / static_cast<double>(n);
    entropy -= share * std::log2(share);
  }
  return entropy < 1.4;
}

bool isMeaningfulSavedCopyContent(const WrenloftDocument& document) {
  const std::u16string combined = signalText(document);
  const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(combined);
  if (trimmed.empty()) return false;
  const std::int64_t signal = savedCopySignalCharacterCount(document);
  const std::int64_t words = documentWordCount(document);
  // A single unbroken run passes only from 80 characters on, which admits text written without
  // blanks; two words need just 8 characters between them.
  return signal >= 8 && (words >= 2 || signal >= 80) && !isLowInformationText(trimmed);
}

bool savedCopyIsSharpShrink(const WrenloftDocument& previous, const WrenloftDocument& next) {
  const std::int64_t before = documentWordCount(previous);
  // From 103 words the limit is 103 / 4 = 25, so 25 remaining words are a sharp shrink and 26 are
  // not.
  return before > 99 && before / 4 >= documentWordCount(next);
}

bool savedCopyIsSignificantGrowth(const WrenloftDocument& previous, const WrenloftDocument& next) {
  // The counts are signed, so a document that became shorter gives a negative difference and not a
  // huge one.
  return savedCopySignalCharacterCount(next) - savedCopySignalCharacterCount(previous) > 2999 ||
         documentWordCount(next) - documentWordCount(previous) > 499;
}

std::u16string savedCopyPreviewText(std::u16string_view text) {
  std::u16string collapsed = collapsedWhitespaceText(text);
  std::size_t characters = 0;
  std::size_t cut = collapsed.size();
  platform::forEachGrapheme(collapsed, [&](platform::Range16 range) {
    // Reached only when a 221st grapheme exists; cutting where it starts avoids splitting a
    // combined character. Shorter text keeps its full size.
    if (characters == kPreviewCharacters) {
      cut = static_cast<std::size_t>(range.location);
      return false;
    }
    ++characters;
    return true;
  });
  collapsed.resize(cut);
  return collapsed;
}

}  // namespace wrenloft
