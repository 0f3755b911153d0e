/*
 * Three private patterns are compiled through one function and handed out by reference, so users
 * of an accessor share one compiled object. Sentence counting reads the boundary pattern through
 * its accessor, while the replacing helper works with whatever pattern its caller passes in.
 */
#include "review/rules/text/rule_patterns.h"

#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

const platform::BuiltinRegex kWordPattern{u"[A-Za-z][A-Za-z'\u2019\\-]*"};
const platform::BuiltinRegex kSentenceBoundaryPattern{u"[.!?][\u201D\\x{22}]?\\s+"};
const platform::BuiltinRegex kPunctuationPairPattern{u"\\.\\?|\\?\\.|!,|\\?,"};

}  // namespace

const platform::Regex& makeModelsRegularExpression(const platform::BuiltinRegex& pattern) {
  return pattern.get();
}

namespace LineEditEngine {

const platform::Regex& wordRegex() { return makeModelsRegularExpression(kWordPattern); }

const platform::Regex& sentenceBoundaryRegex() {
  return makeModelsRegularExpression(kSentenceBoundaryPattern);
}

const platform::Regex& punctuationPairRegex() {
  return makeModelsRegularExpression(kPunctuationPairPattern);
}

std::int64_t sentenceCount(std::u16string_view text) {
  // Starting at one makes a text with no boundary, even an empty one, count as one sentence. "Hi.
  // Go." has one boundary and gives 2; a space after "Go." would add another and give 3.
  std::int64_t count = 1;
  sentenceBoundaryRegex().forEachMatch(text, platform::kEntireText,
                                       [&](const platform::RegexMatch&) {
                                         ++count;
                                         return true;
                                       });
  return count;
}

std::u16string trimmedReplacingMatches(std::u16string_view text, const platform::Regex& pattern,
                                       std::u16string_view replacementTemplate) {
  // Trimming comes before replacing, so blanks that the replacement leaves at either end stay in
  // the result.
  return pattern.replacingMatches(review_text::trimmedBlanks(text), replacementTemplate);
}

}  // namespace LineEditEngine

}  // namespace wrenloft
