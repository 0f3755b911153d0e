/*
 * Finds "the" standing where a question needs a pronoun and offers the pronoun in place of that
 * one word. A pattern row recognises the question, a capture group locates the word, and a
 * comparison with the exact text decides whether a card is made. The longer questions use all
 * matches of five rows and share one list of used locations; the short ones use the first match of
 * two rows. The overloads taking text and base build a scan and pass it to the overloads that do
 * the work.
 */
#include "review/rules/pass/draft_speed_typos.h"

#include <algorithm>
#include <optional>

#include "review/rules/text/review_orderings.h"

namespace wrenloft::ProofreadEngine {
namespace {

constexpr std::u16string_view kTitle = u"Fix \u201Cthe\u201D typo";

constexpr ReviewRuleText kQuestionRule{
    .title = kTitle,
    .explanation = u"This question appears to need the pronoun \u201Cthey.\u201D",
    .category = WritingReviewSuggestionCategory::wordCleanup,
};
// Serves both replacements, "that" and "they", so the explanation names neither.
constexpr ReviewRuleText kShortQuestionRule{
    .title = kTitle,
    .explanation = u"This short question appears to need a pronoun.",
    .category = WritingReviewSuggestionCategory::wordCleanup,
};

// The first capture group that took part in the match.
std::optional<platform::Range16> firstParticipatingGroup(const platform::RegexMatch& match) {
  // Group 0 is the whole match, so the search starts at 1. A group on an alternative that was not
  // taken has no range and is passed over.
  for (std::size_t group = 1; group < match.groups.size(); ++group) {
    if (match.groups[group]) return match.groups[group];
  }
  return std::nullopt;
}

}  // namespace

std::vector<WritingReviewSuggestion> theTypoQuestionSuggestions(const ProofreadRuleScan& scan) {
  const ProofreadPatternRow* const rows[] = {
      &ProofreadPatterns::questionDidTheRegex, &ProofreadPatterns::questionAreTheRegex,
      &ProofreadPatterns::areTheMovingRegex, &ProofreadPatterns::didTheGoRegex,
      &ProofreadPatterns::modalTheSeeRegex};
  // Shared by all five rows, since one question can fit more than one pattern. The row listed
  // first makes the card, and a later row that captures the same word adds nothing.
  std::vector<std::int64_t> usedLocations;
  std::vector<WritingReviewSuggestion> suggestions;
  for (const ProofreadPatternRow* row : rows) {
    for (const platform::RegexMatch& match : scan.matches(*row)) {
      const std::optional<platform::Range16> word = firstParticipatingGroup(match);
      // The comparison is exact, so a capitalised "The" gives no card even if the pattern accepted
      // it.
      if (!word || scan.textAt(*word) != u"the") continue;
      if (std::find(usedLocations.begin(), usedLocations.end(), word->location) !=
          usedLocations.end()) {
        continue;
      }
      usedLocations.push_back(word->location);
      suggestions.push_back(scan.suggestion(kQuestionRule, *word, u"they"));
    }
  }
  // Cards were gathered row by row, so a match late in the text may stand before an early one
  // until this sort.
  sortSuggestionsByLocation(suggestions);
  return suggestions;
}

std::vector<WritingReviewSuggestion> theTypoShortQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  const std::pair<const ProofreadPatternRow*, std::u16string_view> pairs[] = {
      {&ProofreadPatterns::whatWasTheRegex, u"that"},
      {&ProofreadPatterns::whyDidTheRegex, u"they"}};
  std::vector<WritingReviewSuggestion> suggestions;
  for (const auto& [row, pronoun] : pairs) {
    // Only the first match of the row is tried. If its word is not exactly "the", the row gives no
    // card and the loop goes on to the next pair.
    const std::optional<platform::RegexMatch> match = scan.firstMatch(*row);
    if (!match) continue;
    const std::optional<platform::Range16> word = match->group(1);
    if (!word || scan.textAt(*word) != u"the") continue;
    suggestions.push_back(scan.suggestion(kShortQuestionRule, *word, pronoun));
  }
  sortSuggestionsByLocation(suggestions);
  return suggestions;
}

// The scan lives for this call alone; a caller that already has one can use the other overload and
// avoid building it again.
std::vector<WritingReviewSuggestion> theTypoQuestionSuggestions(std::u16string_view text,
                                                                std::int64_t base) {
  return theTypoQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> theTypoShortQuestionSuggestions(std::u16string_view text,
                                                                     std::int64_t base) {
  return theTypoShortQuestionSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
