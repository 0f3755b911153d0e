#include "model/document_naming.h"

#include <algorithm>
#include <array>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "model/model_text.h"
#include "platform/core/env.h"

namespace wrenloft {

namespace {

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
    U16_NEXT(text.data(), i, text.size(), c);
    if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return false;
  }
  return true;
}

}  // namespace

bool isPlaceholderDocumentTitle(std::u16string_view title) {
  const std::u16string_view trimmed = trimmedWhitespaceAndNewlines(title);
  if (trimmed == u"Untitled") return true;
  constexpr std::u16string_view kNewPrefix = u"New ";
  return trimmed.starts_with(kNewPrefix) && isAllDecimalDigits(trimmed.substr(kNewPrefix.size()));
}

bool isTestFixtureSessionDocument(std::u16string_view, std::u16string_view body, std::u16string_view notes,
                                  const std::vector<WrenloftDocumentSnapshot>& snapshots) {
  if (!trimmedWhitespaceAndNewlines(notes).empty()) return false;
  if (isSampleText(body)) return true;
  if (!trimmedWhitespaceAndNewlines(body).empty()) return false;
  if (snapshots.empty()) return false;
  return std::all_of(snapshots.begin(), snapshots.end(),
                     [](const WrenloftDocumentSnapshot& snapshot) { return isSampleText(snapshot.body); });
}

bool isRunningUnitTests() { return platform::Env::isUnitTest(); }

}  // namespace wrenloft
