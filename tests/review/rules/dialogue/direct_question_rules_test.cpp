/*
 * Checks the rules that turn the period of a direct question into a question mark, for
 * wh-questions and for yes/no questions. Since the cards replace a single period, a helper works
 * out which period in the text is meant. The test for a wh-question is also compared with a slow,
 * plain search over thousands of assembled questions. Direct calls then cover that test and the
 * two that recognise periods of ellipses and title abbreviations.
 */
#include "review/rules/dialogue/direct_question_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/quotes/rule_card_tables.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::at;
using rule_tables::ExpectedCard;
using rule_tables::expectRuleCards;

// Both period tables expect this title.
constexpr std::u16string_view kTitle = u"Use question mark";

// The final period of the first occurrence of `question` becomes a question mark.
ExpectedCard periodOf(std::u16string_view text, std::u16string_view question) {
  return {.original = u".",
          .replacement = u"?",
          .at = at(text, question) + static_cast<std::int64_t>(question.size()) - 1};
}

// The silent rows each take away one condition. "What he wanted" has no auxiliary after the
// wh-word, the sole period in "Where is Dr. Hale" belongs to the title, and in the asked-tag row
// the period closes the narration instead of the question. The rows with labels and sign text keep
// quoted signs from being read as questions.
TEST(DirectQuestionRules, WhQuestionsThatEndWithAPeriod) {
  const std::u16string whole = u"Where did you go.";
  const std::u16string then = u"Then who is coming.";
  const std::u16string whose = u"Whose coat is this.";
  const std::u16string but = u"I know, but what is this.";
  const std::u16string quoted = u"He paused. \u201CHow do we fix it.\u201D";
  expectRuleCards(
      whQuestionPeriodSuggestions, kTitle,
      {
          {"a whole text", whole, {periodOf(whole, whole)}},
          {"a leading then", then, {periodOf(then, then)}},
          {"whose", whose, {periodOf(whose, whose)}},
          {"after a comma and but", but, {periodOf(but, u"what is this.")}},
          {"inside a quotation after a sentence", quoted, {periodOf(quoted, u"fix it.")}},
          {"no auxiliary after the wh-word", u"What he wanted was unclear.", {}},
          {"the period of a title abbreviation", u"Where is Dr. Hale", {}},
          {"the period of an ellipsis", u"Where did he go..", {}},
          {"no opening context before the wh-word", u"She asked what time it was.", {}},
          {"an asked tag follows the quote", u"\u201CWhere did you go\u201D she asked.", {}},
          {"an all-caps label in the question", u"Where is \u201CEXIT ONLY\u201D now.", {}},
          {"a quoted command, a tag and a which clause",
           u"\u201CStay here,\u201D she said, which made me ask, but where is he.",
           {}},
          {"sign text", u"He left. Where is the sign that said \u201CExit\u201D.", {}},
      });
}

// A question counts here at the start of a line or of a quotation: "Did you see it." matches after
// a line break but not after "He left." on the same line. Opening with an auxiliary is not enough,
// because "Do not move" and "Have him come in" are commands. "Have you" still asks, since "you" is
// its subject.
TEST(DirectQuestionRules, YesNoQuestionsThatEndWithAPeriod) {
  const std::u16string line = u"He left.\nDid you see it.";
  const std::u16string quoted = u"\u201CCan you hear me.\u201D";
  expectRuleCards(yesNoQuestionPeriodSuggestions, kTitle,
                  {
                      {"at the start of a line", line, {periodOf(line, u"see it.")}},
                      {"at the start of a quotation", quoted, {periodOf(quoted, u"me.")}},
                      {"after another sentence on the line", u"He left. Did you see it.", {}},
                      {"a quoted command", u"\u201CDo not move.\u201D", {}},
                      {"a sentence about a sign that reads", u"Did the sign read OPEN.", {}},
                      {"have with an object pronoun is a command", u"\u201CHave him come in.\u201D", {}},
                      {"have with its subject still asks",
                       u"\u201CHave you seen him.\u201D",
                       {periodOf(u"\u201CHave you seen him.\u201D", u"him.")}},
                  });
}

// The wh-question test reads the two words at the start and after each " but " once; it answers
// as a search for every wh-word and auxiliary pair does, over questions assembled from both lists,
// near misses, doubled blanks, curly apostrophes and several "but"s.
TEST(DirectQuestionRules, WhQuestionTestAnswersAsTheSearchForEveryPair) {
  static constexpr std::u16string_view kWh[] = {u"who", u"what", u"when", u"where", u"why", u"how"};
  // Forms without the apostrophe are listed for "doesnt" and "wont" but not for the other
  // negatives, so "isn't" among the tokens below is a near miss.
  static constexpr std::u16string_view kAux[] = {u"are", u"can", u"could", u"did", u"do", u"does", u"doesnt", u"doesn't",
                                                  u"is", u"should", u"was", u"were", u"will", u"wont", u"won't", u"would"};
  const auto searchedForEveryPair = [&](std::u16string_view question) {
    std::u16string q(QuoteRuleSupport::trimmedBlanksAndQuotes(question));
    std::replace(q.begin(), q.end(), u'\u2019', u'\'');
    q = review_text::lowercased(q);
    // One leading "then " is dropped, five units including its blank. A second "then" would remain
    // and block the openings tested at the start.
    if (q.starts_with(u"then ")) q.erase(0, 5);
    // These two openings need no auxiliary. "what now" has no trailing blank, so "What now?"
    // matches too.
    if (q.starts_with(u"whose ") || q.starts_with(u"what now")) return true;
    for (std::u16string_view wh : kWh) {
      for (std::u16string_view auxiliary : kAux) {
        // The final blank makes the auxiliary a whole word with something after it, which is why
        // "Where did" alone is no question. Single blanks also mean that "what  is" with two does
        // not match.
        const std::u16string opening = std::u16string(wh) + u" " + std::u16string(auxiliary) + u" ";
        if (q.starts_with(opening) || q.find(u" but " + opening) != std::u16string::npos) return true;
      }
    }
    return false;
  };
  static constexpr std::u16string_view kTokens[] = {
      u"Who", u"what", u"WHERE", u"why", u"how", u"whose", u"whom", u"then", u"but", u"But", u"is", u"did", u"won\u2019t",
      u"doesn't", u"does", u"isn't", u"you", u"go", u"now", u"\u201C", u"\"", u"x", u"butt"};
  // The single blank is listed three times, so it is drawn in about three of seven gaps. With the
  // other gaps as likely as it, few rounds would assemble a real opening.
  static constexpr std::u16string_view kGaps[] = {u" ", u" ", u" ", u"  ", u"\t", u",", u""};
  // The fixed seed gives the same questions in each run, so a mismatch can be repeated.
  std::mt19937 random(5150);
  for (int round = 0; round < 4000; ++round) {
    std::u16string question;
    const int words = 1 + static_cast<int>(random() % 8);
    for (int w = 0; w < words; ++w) {
      question += kTokens[random() % std::size(kTokens)];
      question += kGaps[random() % std::size(kGaps)];
    }
    // The assertion ends the test at the first mismatch and prints the question that caused it.
    ASSERT_EQ(isDirectWhQuestion(question), searchedForEveryPair(question)) << rule_tables::utf8(question);
  }
}

TEST(DirectQuestionRules, WordTests) {
  struct Case {
    std::u16string question;
    bool expected;
  };
  // "Whatever is there" begins with the letters of "what" but not with the word, and "Where did"
  // stops before anything is asked.
  const std::vector<Case> cases = {
      {u"  \u201CWhere did you go", true},
      {u"Then who is here", true},
      {u"whose turn", true},
      {u"What now?", true},
      {u"I know, but what is this", true},
      {u"Why won\u2019t it stop", true},
      {u"Where did", false},
      {u"What he wanted", false},
      {u"Whatever is there", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDirectWhQuestion(c.question), c.expected) << rule_tables::utf8(c.question);
  }
  // Either neighbour may be the second period: index 1 has one after it in "a.." and one before it
  // in "..a". Index 5 lies beyond the three units and must give false instead of a read past the
  // end.
  EXPECT_TRUE(isEllipsisPeriod(1, u"a.."));
  EXPECT_TRUE(isEllipsisPeriod(1, u"..a"));
  EXPECT_FALSE(isEllipsisPeriod(1, u"a.b"));
  EXPECT_FALSE(isEllipsisPeriod(5, u"a.."));
  // The index is that of the period, 7 in "Hi PROF. Lee", and the word before it is compared whole
  // and in any case. "Drew." begins with "Dr" and still fails; a period at index 0 has no word
  // before it.
  EXPECT_TRUE(isTitleAbbreviationPeriod(7, u"Hi PROF. Lee"));
  EXPECT_TRUE(isTitleAbbreviationPeriod(2, u"Mr."));
  EXPECT_TRUE(isTitleAbbreviationPeriod(3, u"Mrs. X"));
  EXPECT_FALSE(isTitleAbbreviationPeriod(0, u". Dr"));
  EXPECT_FALSE(isTitleAbbreviationPeriod(4, u"Drew."));
}

}  // namespace
}  // namespace wrenloft
