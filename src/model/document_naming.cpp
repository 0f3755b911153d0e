/*
 * Recognizes placeholder titles and documents that hold nothing but known sample text. Body and
 * snapshot texts are collapsed before they are compared, so line breaks and indentation make no
 * difference. The title test trims first and then matches a fixed word or a numbered form.
 */
#include "model/document_naming.h"

#include <algorithm>
#include <array>

#include <unicode/utf16.h>

#include "platform/core/env.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"

namespace wrenloft {

namespace {

// Compared with collapsed text, so an entry needs single blanks inside and none at its ends, or it
// could never match.
constexpr std::array<std::u16string_view, 10> kSampleTexts = {
    u"Body",
    u"Local body",
    u"Local changed body",
    u"Remote body",
    u"Remote changed body",
    u"Snapshot body",
    u"Synced body",
    u"# Scene Because she was late she ran.",
    u"# Scene Because she was late ran ran.",
    u"# Scene Mara opened the door.",
};

bool isSampleText(std::u16string_view text) {
  const std::u16string collapsed = collapsedWhitespaceText(text);
  return std::find(kSampleTexts.begin(), kSampleTexts.end(), collapsed) != kSampleTexts.end();
}

// One or more decimal digits (Unicode Nd, as a regular expression's \d), and nothing else.
bool isAllDecimalDigits(std::u16string_view text) {
  if (text.empty()) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    UChar32 c;
    // Reads a whole code point at a time, because some decimal digits lie above U+FFFF and take
    // two UTF-16 units.
    U16_NEXT(text.data(), i, text.size(), c);
    if (!platform::isDecimalDigit(static_cast<char32_t>(c))) return false;
  }
  return true;
}

}  // namespace

bool isPlaceholderDocumentTitle(std::u16string_view title) {
  const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(title);
  if (trimmed == u"Untitled") return true;
  constexpr std::u16string_view kNewPrefix = u"New ";
  // "New 12" passes and "New 1a" does not; a bare "New " has lost its blank to the trimming and
  // fails the prefix.
  return trimmed.starts_with(kNewPrefix) && isAllDecimalDigits(trimmed.substr(kNewPrefix.size()));
}

bool isTestFixtureSessionDocument(std::u16string_view, std::u16string_view body, std::u16string_view notes,
                                  const std::vector<WrenloftDocumentSnapshot>& snapshots) {
  if (!platform::isBlank(notes)) return false;
  if (isSampleText(body)) return true;
  if (!platform::isBlank(body)) return false;
  // std::all_of is true for an empty list, so without this line a blank document with no snapshots
  // would count as sample text.
  if (snapshots.empty()) return false;
  return std::all_of(snapshots.begin(), snapshots.end(),
                     [](const WrenloftDocumentSnapshot& snapshot) { return isSampleText(snapshot.body); });
}

std::u16string collapsedWhitespaceText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  bool pendingBlank = false;
  for (char16_t unit : text) {
    if (platform::isWhitespaceOrNewline(unit)) {
      // A blank is only noted here and written before the next visible unit, so leading and
      // trailing runs vanish: " a \n b " becomes "a b".
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out.push_back(u' ');
    pendingBlank = false;
    out.push_back(unit);
  }
  return out;
}

bool isRunningUnitTests() { return platform::Env::isUnitTest(); }

}  // namespace wrenloft
