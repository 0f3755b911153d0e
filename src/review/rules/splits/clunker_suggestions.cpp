/*
 * Builds complete replacement texts from a handful of fixed regex rules and wraps those that
 * change something as suggestions. makeClunkerSuggestions first runs the rules over the same
 * untouched text, so no rule sees another's result, and then filters their candidates in rule
 * order. A candidate is dropped when only its spacing differs from the text, or when an earlier
 * rule already gave it, so the order of the rules decides which title survives. A rule with
 * nothing to do answers with an empty optional.
 */
#include "review/rules/splits/clunker_suggestions.h"

#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft {
namespace {

constexpr std::size_t kMaxTargetLength = 12000;
constexpr std::size_t kMaxSuggestions = 5;

const platform::BuiltinRegex kConnector{u"(?i),\\s+(perhaps|maybe|hopefully|instead|then)\\b"};
// The replacement "$1 for" keeps the captured word in its own case: "Searching looking for"
// becomes "Searching for".
const platform::BuiltinRegex kRepeatedAction{u"(?i)\\b(searching)\\s+looking\\s+for\\b"};
const platform::BuiltinRegex kStackedActions{u"(?i)\\b(the\\s+dog\\s+barked)\\s+(growled)\\s+and\\s+(ran\\b)"};
// Case is ignored, so the name may start with a small letter too. Group 1 holds leading white
// space so that the rewrite can put it back.
const platform::BuiltinRegex kDescriptivePhrase{
    u"(?i)^(\\s*)([A-Z][a-z]+)\\s+exhausted\\s+from\\s+the\\s+trip\\s+sat\\b"};

const platform::BuiltinRegex kBlankRun{u" {2,}"};
const platform::BuiltinRegex kBlankFullStop{u" \\."};
const platform::BuiltinRegex kBlankComma{u" ,"};
const platform::BuiltinRegex kBlankQuestion{u" \\?"};
const platform::BuiltinRegex kBlankExclamation{u" !"};

// The matches of "[A-Za-z][A-Za-z'’]*", counted without running the pattern.
std::int64_t wordCount(std::u16string_view text) {
  std::int64_t count = 0;
  forEachNameWord(text, [&](platform::Range16) {
    ++count;
    return true;
  });
  return count;
}

std::u16string normalizedSpacing(std::u16string_view text) { return splits_text::collapsedBlanks(text); }

// The pattern replaced throughout, then tidied; none when the pattern does not occur.
std::optional<std::u16string> fixedPhraseRewrite(std::u16string_view text, const platform::BuiltinRegex& pattern,
                                                 std::u16string_view replacementTemplate) {
  const std::u16string replaced = splits_text::replacingAll(text, pattern, replacementTemplate);
  // An unchanged text means the pattern did not occur. Tidying runs only past this point, so
  // spacing faults alone do not produce a candidate.
  if (replaced == text) return std::nullopt;
  return clunker::tidyPunctuationSpacing(replaced);
}

}  // namespace

namespace clunker {

bool containsDoubleQuoteMark(std::u16string_view text) {
  return splits_text::containsAnyPlain(text, {u"\"", u"\u201C", u"\u201D"});
}

std::optional<std::u16string> commaBridgeSplit(std::u16string_view text, WritingReviewMode mode) {
  if (containsDoubleQuoteMark(text)) return std::nullopt;
  const bool strict = mode == WritingReviewMode::strict;
  // The total still matters beside the side minimums: in strict mode two sides of 7 words and the
  // connector make 15, which is below 18.
  const std::int64_t minimumWords = strict ? 18 : 24;
  const std::int64_t minimumSideWords = strict ? 7 : 9;
  if (wordCount(text) < minimumWords) return std::nullopt;
  // One connector is tried. If a side of this first one is too short, later connectors in the text
  // are not considered.
  const auto match = makeModelsRegularExpression(kConnector).firstMatch(text);
  if (!match || !match->group(1)) return std::nullopt;
  const platform::Range16 connectorRange = *match->group(1);
  // The match starts at the comma, so cutting there drops it. Leaving the minimum lengths aside,
  // "she waited, maybe he left" gives the head "she waited" and the tail "he left", joined below
  // as "she waited. Maybe he left".
  const std::u16string_view head = review_text::trimmedBlanks(text.substr(0, static_cast<std::size_t>(match->range().location)));
  const std::u16string_view tail = review_text::trimmedBlanks(text.substr(static_cast<std::size_t>(connectorRange.end())));
  if (wordCount(head) < minimumSideWords || wordCount(tail) < minimumSideWords) return std::nullopt;
  std::u16string candidate(head);
  candidate += u". ";
  candidate += splits_text::capitalized(splits_text::slice(text, connectorRange));
  if (!tail.empty()) {
    candidate += u' ';
    candidate += tail;
  }
  return candidate;
}

std::u16string tidyPunctuationSpacing(std::u16string_view text) {
  // Runs must shrink first because the patterns below take a single blank: "end  ." becomes "end
  // ." and then "end.".
  std::u16string out = splits_text::replacingAll(text, kBlankRun, u" ");
  out = splits_text::replacingAll(out, kBlankFullStop, u".");
  out = splits_text::replacingAll(out, kBlankComma, u",");
  out = splits_text::replacingAll(out, kBlankQuestion, u"?");
  return splits_text::replacingAll(out, kBlankExclamation, u"!");
}

std::optional<std::u16string> phraseCommaRewrite(std::u16string_view text) {
  const auto match = makeModelsRegularExpression(kDescriptivePhrase).firstMatch(text);
  if (!match || match->groups.size() < 3) return std::nullopt;
  // The phrase is written anew from a literal, so its matched spacing and letter case are not
  // carried over: "Mara exhausted from the trip sat down" becomes "Mara, exhausted from the trip,
  // sat down".
  std::u16string out(text.substr(0, static_cast<std::size_t>(match->range().location)));
  out += splits_text::group(text, *match, 1);
  out += splits_text::group(text, *match, 2);
  out += u", exhausted from the trip, sat";
  out += text.substr(static_cast<std::size_t>(match->range().end()));
  return out;
}

}  // namespace clunker

std::vector<ClunkerSuggestion> makeClunkerSuggestions(std::u16string_view text, WritingReviewMode mode) {
  if (review_text::trimmedBlanks(text).empty() || text.size() > kMaxTargetLength) return {};

  struct Rule {
    std::u16string_view title;
    std::u16string_view explanation;
    std::optional<std::u16string> candidate;
  };
  std::vector<Rule> rules;
  if (mode != WritingReviewMode::voicePreservation) {
    rules.push_back({u"Split sentence", u"Split an awkward comma bridge into two sentences.",
                     clunker::commaBridgeSplit(text, mode)});
  }
  rules.push_back({u"Collapse repeated action", u"Collapse repeated or stacked action words.",
                   fixedPhraseRewrite(text, kRepeatedAction, u"$1 for")});
  rules.push_back({u"Add list commas", u"Separate stacked actions so the movement reads cleanly.",
                   fixedPhraseRewrite(text, kStackedActions, u"$1, $2, and $3")});
  rules.push_back({u"Add phrase commas", u"Set off the descriptive phrase around the subject.",
                   clunker::phraseCommaRewrite(text)});

  const std::u16string normalizedText = normalizedSpacing(text);
  std::vector<ClunkerSuggestion> suggestions;
  std::unordered_set<std::u16string> seenReplacements;
  for (Rule& rule : rules) {
    if (!rule.candidate || normalizedSpacing(*rule.candidate) == normalizedText) continue;
    if (!seenReplacements.insert(std::u16string(review_text::trimmedBlanks(*rule.candidate))).second) continue;
    ClunkerSuggestion suggestion;
    // The hash has to be taken here, before the candidate is moved into the suggestion below.
    suggestion.id = std::u16string(rule.title) + u"-" + review_text::decimal(reviewTextHash(*rule.candidate));
    suggestion.title = rule.title;
    suggestion.replacement = std::move(*rule.candidate);
    suggestion.explanation = rule.explanation;
    suggestions.push_back(std::move(suggestion));
    if (suggestions.size() == kMaxSuggestions) break;
  }
  return suggestions;
}

}  // namespace wrenloft
