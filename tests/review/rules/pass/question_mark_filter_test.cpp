/*
 * Checks which suggestion cards a question mark filter keeps, first one card at a time and then as
 * a whole list. Each table row names a snippet of text, and make() turns it into a suggestion by
 * searching for that snippet and adding a nonzero base, so text positions and card locations
 * differ. Many rows vary just the title, the replacement or the surrounding words of a neighbour,
 * which shows what tips the decision.
 */
#include "review/rules/pass/question_mark_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/text/review_suggestion.h"

namespace wrenloft {
namespace {

constexpr std::int64_t kBase = 40;

struct Card {
  std::u16string title;
  std::u16string_view anchor;  // where the card starts in the text
  std::u16string original;
  std::u16string replacement;
  WritingReviewSuggestionCategory category = WritingReviewSuggestionCategory::punctuation;
};

WritingReviewSuggestion make(const Card& c, std::u16string_view text) {
  // find() gives the first occurrence, so a repeated anchor places the card at the earliest one.
  // When the anchor is absent, npos becomes -1 in the cast and the next line reports it. ONLY in
  // the sign text is found at 34, which gives location 74.
  const auto location = static_cast<std::int64_t>(text.find(c.anchor));
  EXPECT_GE(location, 0) << "anchor missing";
  const ReviewRuleText rule{.title = c.title, .explanation = u"", .category = c.category};
  return makeProofreadSuggestion(rule,
                                 {location + kBase, static_cast<std::int64_t>(c.original.size())},
                                 c.original, c.replacement, u"");
}

TEST(QuestionMarkFilter, KeepsOnlyRealQuestions) {
  const std::u16string sign = u"The sign over the door read \u201CEXIT ONLY\u201D today.";
  const std::u16string whisper = u"She whispered \u201CEXIT ONLY\u201D today.";
  const std::u16string which = u"\u201CIt was late,\u201D she said, which was true?";
  const std::u16string opener = u"\u201CWhich one.\u201D She pointed.";
  // The one row with this category is kept although its replacement ends in a question mark; the
  // punctuation row for the same word and text is dropped.
  const auto word = WritingReviewSuggestionCategory::wordCleanup;
  struct Case {
    const char* name;
    std::u16string text;
    Card card;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"word card with a question mark",
       which,
       {u"Fix word", u"true", u"true", u"true?", word},
       true},
      {"question mark in a read-out label",
       sign,
       {u"Use question mark", u"ONLY", u"ONLY", u"ONLY?"},
       false},
      {"moved question mark in a read-out label",
       sign,
       {u"Move question mark", u"ONLY", u"ONLY", u"ONLY"},
       false},
      {"period in a read-out label", sign, {u"Use period", u"ONLY", u"ONLY", u"ONLY."}, true},
      {"whispered, not read out",
       whisper,
       {u"Use question mark", u"ONLY", u"ONLY", u"ONLY?"},
       true},
      {"tag and which clause", which, {u"Use question mark", u"true", u"true", u"true?"}, false},
      {"any question mark after a which clause",
       which,
       {u"Add small comma", u"was", u"was", u"was?"},
       false},
      {"period after a which clause", which, {u"Use period", u"?", u"?", u"."}, true},
      {"question opening with which",
       opener,
       {u"Use question mark", u"\u201CWhich", u"\u201CWhich one.", u"\u201CWhich one?"},
       false},
      {"moved question mark opening with which",
       opener,
       {u"Move question mark", u"\u201CWhich", u"\u201CWhich one.", u"\u201CWhich one"},
       true},
      {"other question opening", opener, {u"Use question mark", u"one", u"one.", u"one?"}, true},
  };
  for (const Case& c : cases) {
    const WritingReviewSuggestion suggestion = make(c.card, c.text);
    EXPECT_EQ(ProofreadEngine::keepsQuestionMarkSuggestion(suggestion, kBase, c.text), c.kept)
        << c.name;
  }
}

TEST(QuestionMarkFilter, CardsOutsideTheTextOrWithoutOptionsPass) {
  const std::u16string text = u"The sign read \u201CEXIT ONLY\u201D now.";
  WritingReviewSuggestion before = make({u"Use question mark", u"The", u"The", u"?"}, text);
  // Three units before the base with a length of 3, so the range ends at 40, just where the text
  // starts, and covers none of it.
  before.targetRange.location = kBase - 3;
  WritingReviewSuggestion after = before;
  // The first position past the end: the text is 30 units long, so this is 70.
  after.targetRange.location = kBase + static_cast<std::int64_t>(text.size());
  WritingReviewSuggestion bare = make({u"Use question mark", u"ONLY", u"ONLY", u"?"}, text);
  bare.options.clear();
  const std::vector<WritingReviewSuggestion> list = {before, after, bare};
  // Comparing whole lists also catches a card that is reordered or altered, not just one that is
  // dropped.
  EXPECT_EQ(ProofreadEngine::filterQuestionMarkSuggestions(list, text, kBase), list);
}

}  // namespace
}  // namespace wrenloft
