/*
 * Tests a text cheaply before a costly split pattern is tried on it; a pass only means that the
 * pattern may match. SplitsGate holds the folded text, the last sentence start and a cache of word
 * lookups, and RowGate::admits moves one position forward through the start and the anchors before
 * it looks for the boundary. The text and the words given to contains are kept as views, so their
 * storage must outlive the gate.
 */
#include "review/rules/splits/splits_gate.h"

#include <algorithm>

#include "platform/unicode/fold.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft {
namespace {

// Marks this close to the end may be the tail's own final mark (before a line break).
constexpr std::int64_t kFinalMarkReach = 3;

using review_text::isSentenceMark;

}  // namespace

SplitsGate::SplitsGate(std::u16string_view text) : text_(text), folded_(platform::foldCaseAndDiacritics(text)) {
  const auto size = static_cast<std::int64_t>(text.size());
  // With 10 units the scan begins at index 6, so a mark at 7, 8 or 9 is passed over. A text of
  // three units or fewer never enters the loop and keeps the start at 0.
  for (std::int64_t i = size - kFinalMarkReach - 1; i >= 0; --i) {
    if (isSentenceMark(text[static_cast<std::size_t>(i)])) {
      lastSentenceStart_ = i + 1;
      break;
    }
  }
}

bool SplitsGate::contains(std::u16string_view word) const {
  const auto [at, inserted] = found_.try_emplace(word, false);
  if (inserted) at->second = splits_text::containsPlain(folded_, word);
  return at->second;
}

bool SplitsGate::containsAll(const std::vector<std::u16string_view>& words) const {
  return std::all_of(words.begin(), words.end(), [&](std::u16string_view word) { return contains(word); });
}

bool RowGate::admits(const SplitsGate& gate) const {
  if (boundary == nullptr) return true;
  if (!anyOfWords.empty() &&
      std::none_of(anyOfWords.begin(), anyOfWords.end(), [&](std::u16string_view word) { return gate.contains(word); })) {
    return false;
  }
  const std::u16string_view text = gate.text();
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t position = 0;
  if (start != nullptr) {
    const auto match = makeModelsRegularExpression(*start).firstMatch(text);
    if (!match) return false;
    position = match->range().end();
  }
  for (const platform::BuiltinRegex* anchor : anchors) {
    // Each anchor is searched from the end of the one before it, so the same words in another
    // order do not pass.
    const auto match = makeModelsRegularExpression(*anchor).firstMatch(text, {position, size - position});
    if (!match) return false;
    position = match->range().end();
  }
  // One unit earlier, for boundaries that look at the character before their white space.
  const std::int64_t from =
      std::max<std::int64_t>(0, (boundaryInLastSentence ? std::max(position, gate.lastSentenceStart()) : position) - 1);
  const platform::Regex& boundaryPattern = makeModelsRegularExpression(*boundary);
  if (commasBeforeBoundary == 0) return boundaryPattern.hasMatch(text, {from, size - from});
  // The commas must stand before the boundary; the last boundary leaves the most room for them.
  std::int64_t lastBoundary = -1;
  boundaryPattern.forEachMatch(text, {from, size - from}, [&](const platform::RegexMatch& match) {
    // Overwritten by each match, so the last one stays; returning true keeps the scan going.
    lastBoundary = match.range().location;
    return true;
  });
  if (lastBoundary < 0) return false;
  const auto commas = std::count(text.begin() + position, text.begin() + lastBoundary, u',');
  return commas >= commasBeforeBoundary;
}

}  // namespace wrenloft
