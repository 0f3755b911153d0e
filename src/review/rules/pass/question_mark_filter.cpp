/*
 * Decides card by card whether a suggestion may stay, looking at the sentence the card points
 * into. keepsQuestionMarkSuggestion runs its tests in a fixed order and the first one that decides
 * ends the matter: cards it cannot judge pass, read-outs lose their question-mark cards, a speech
 * tag with a "which" clause settles it either way, and the opening word is tested last.
 */
#include "review/rules/pass/question_mark_filter.h"

#include <algorithm>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

// Titles are compared letter for letter, so a rule that renames its card needs the same change
// here.
constexpr std::u16string_view kUseQuestionMark = u"Use question mark";
constexpr std::u16string_view kMoveQuestionMark = u"Move question mark";

// A quoted line ending in a comma, a speaker, a speech verb, a comma and "which": narration
// goes on after the tag, so nothing here is a question.
const platform::BuiltinRegex kTagWhichClause{
    uR"([“"][^”"\n]{1,180},[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\s*,\s+which\b)",
    platform::RegexOptions{.caseInsensitive = true}};

// Reads options.front() unchecked, so callers must rule out empty options first. A "Move question
// mark" title alone does not count here, unlike in isQuestionMarkSuggestion.
bool addsQuestionMark(const WritingReviewSuggestion& suggestion) {
  return suggestion.options.front().replacement.find(u'?') != std::u16string::npos ||
         suggestion.title == kUseQuestionMark;
}

// The original text without blanks and double quotes at its ends, lower-cased.
std::u16string openingWords(std::u16string_view original) {
  std::u16string_view trimmed = review_text::trimmedBlanks(original);
  while (!trimmed.empty() && review_text::isDoubleQuote(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && review_text::isDoubleQuote(trimmed.back())) trimmed.remove_suffix(1);
  return review_text::lowercased(trimmed);
}

}  // namespace

bool isQuestionMarkSuggestion(const WritingReviewSuggestion& suggestion) {
  if (!suggestion.options.empty() &&
      suggestion.options.front().replacement.find(u'?') != std::u16string::npos) {
    return true;
  }
  return suggestion.title == kUseQuestionMark || suggestion.title == kMoveQuestionMark;
}

bool keepsQuestionMarkSuggestion(const WritingReviewSuggestion& suggestion, std::int64_t base,
                                 std::u16string_view text) {
  if (suggestion.category != WritingReviewSuggestionCategory::punctuation) return true;
  if (suggestion.options.empty()) return true;
  const std::int64_t local = suggestion.targetRange.location - base;
  // With base 100, a card at 104 has local 4. The bounds are checked before the tests below use
  // local as a place in the text.
  if (local < 0 || local >= static_cast<std::int64_t>(text.size())) return true;

  const bool questionMark = isQuestionMarkSuggestion(suggestion);
  if (questionMark && isDisplayReadoutContext(local, text)) return false;

  const platform::Range16 span = sentenceSpanAround(local, suggestion.targetRange.length, text);
  // A sentence such as "Fine," she said, which was a lie. matches: question-mark cards go, and
  // other cards stay without the opening-word test.
  if (kTagWhichClause->hasMatch(text.substr(span.location, span.length))) return !questionMark;

  if (!openingWords(suggestion.originalText).starts_with(u"which")) return true;
  return !addsQuestionMark(suggestion);
}

std::vector<WritingReviewSuggestion> filterQuestionMarkSuggestions(
    std::vector<WritingReviewSuggestion> suggestions, std::u16string_view text, std::int64_t base) {
  std::erase_if(suggestions, [&](const WritingReviewSuggestion& suggestion) {
    return !keepsQuestionMarkSuggestion(suggestion, base, text);
  });
  return suggestions;
}

}  // namespace wrenloft::ProofreadEngine
