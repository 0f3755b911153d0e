/*
 * Folds the text once on construction and answers each word test by plain substring search in that
 * folded copy.
 */
#include "review/rules/splits_gate.h"

#include <algorithm>

#include "platform/unicode/fold.h"

namespace wrenloft {

SplitsGate::SplitsGate(std::u16string_view text) : folded_(platform::foldCaseAndDiacritics(text)) {}

bool SplitsGate::contains(std::u16string_view word) const { return folded_.find(word) != std::u16string::npos; }

// An empty list gives true, so a pattern with no required words is let through.
bool SplitsGate::containsAll(const std::vector<std::u16string_view>& words) const {
  return std::all_of(words.begin(), words.end(), [&](std::u16string_view word) { return contains(word); });
}

}  // namespace wrenloft
