/*
 * Builds ids for repeated-word records and tests the words around an occurrence against trigger
 * sets and comparison phrases. The tests read only the context and sets they are given and change
 * nothing.
 */
#include "model/repeated_language.h"

#include <algorithm>
#include <array>

#include "platform/unicode/case_map.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

std::u16string decimal(std::int64_t value) { return platform::asciiToUtf16(std::to_string(value)); }

bool anyWordIn(const std::vector<std::u16string>& words, const std::set<std::u16string>& triggers) {
  // An empty trigger set matches nothing; it does not stand for "any word".
  if (triggers.empty()) return false;
  return std::any_of(words.begin(), words.end(), [&](const auto& word) { return triggers.contains(word); });
}

}  // namespace

// Position and length make the id, so a range at 12 of length 5 gives "12-5", and two occurrences
// with the same range share an id.
std::u16string RepeatedLanguageOccurrence::id() const {
  return decimal(range.location) + u"-" + decimal(range.length);
}

std::u16string RepeatAlternative::id() const { return word + u"-" + decimal(score); }

RepeatedLanguageReport RepeatedLanguageReport::empty() {
  RepeatedLanguageReport report;
  report.sectionTitle = u"Repeats";
  report.sectionSubtitle = u"Open a draft section to check repeated words.";
  return report;
}

bool RepeatAlternativeResource::matchesTriggerAfter(const RepeatOccurrenceContext& context) const {
  return anyWordIn(context.wordsAfter, triggerAfter);
}

bool RepeatAlternativeResource::matchesTriggerBefore(const RepeatOccurrenceContext& context) const {
  return anyWordIn(context.wordsBefore, triggerBefore);
}

bool repeatContextOpensComparison(const RepeatOccurrenceContext& context) {
  static constexpr std::array<std::u16string_view, 17> kComparisonOpeners = {
      u"better", u"worse", u"tired", u"good",   u"bad",      u"awake", u"asleep", u"happy", u"angry",
      u"sad",    u"sick",  u"normal", u"terrible", u"fine", u"weird", u"wrong", u"right"};
  const auto& after = context.wordsAfter;
  if (after.empty()) return false;
  // Only the first following word is looked up, and exactly as it comes, so "Better" with a
  // capital is not found.
  if (std::find(kComparisonOpeners.begin(), kComparisonOpeners.end(), after.front()) != kComparisonOpeners.end()) {
    return true;
  }
  // Covers words outside the list, as in "taller than"; the size test keeps after[1] in range.
  return after.size() >= 2 && after[1] == u"than";
}

bool repeatContextIsComparison(const RepeatOccurrenceContext& context) {
  const auto& after = context.wordsAfter;
  if (std::find(after.begin(), after.end(), u"than") != after.end()) return true;
  // Reached only when no following word is "than". The phrases carry a blank at both ends, so a
  // sentence that begins with "Better than" does not match through them.
  const std::u16string sentence = platform::lowercased(context.sentence);
  return sentence.find(u" better than ") != std::u16string::npos ||
         sentence.find(u" worse than ") != std::u16string::npos;
}

}  // namespace wrenloft
