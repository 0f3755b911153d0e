#include "review/rules/dialogue/direct_question_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::at;
using rule_tables::ExpectedCard;
using rule_tables::expectRuleCards;

constexpr std::u16string_view kTitle = u"Use question mark";

// The final period of the first occurrence of `question` becomes a question mark.
ExpectedCard periodOf(std::u16string_view text, std::u16string_view question) {
  return {.original = u".",
          .replacement = u"?",
          .at = at(text, question) + static_cast<std::int64_t>(question.size()) - 1};
}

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

TEST(DirectQuestionRules, WordTests) {
  struct Case {
    std::u16string question;
    bool expected;
  };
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
  EXPECT_TRUE(isEllipsisPeriod(1, u"a.."));
  EXPECT_TRUE(isEllipsisPeriod(1, u"..a"));
  EXPECT_FALSE(isEllipsisPeriod(1, u"a.b"));
  EXPECT_FALSE(isEllipsisPeriod(5, u"a.."));
  EXPECT_TRUE(isTitleAbbreviationPeriod(7, u"Hi PROF. Lee"));
  EXPECT_TRUE(isTitleAbbreviationPeriod(2, u"Mr."));
  EXPECT_TRUE(isTitleAbbreviationPeriod(3, u"Mrs. X"));
  EXPECT_FALSE(isTitleAbbreviationPeriod(0, u". Dr"));
  EXPECT_FALSE(isTitleAbbreviationPeriod(4, u"Drew."));
}

}  // namespace
}  // namespace wrenloft
