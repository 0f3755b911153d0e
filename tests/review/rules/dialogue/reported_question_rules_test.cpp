/*
 * Checks two rules for questions told as statements. One swaps the question mark for a period
 * after verbs such as "wondered"; the other rewrites one fixed question into statement order. The
 * same sentence appears in both tables, with a card from the second rule and none from the first,
 * so its mark is not reported twice.
 */
#include "review/rules/dialogue/reported_question_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

TEST(ReportedQuestionRules, ReportedQuestionTakesAPeriod) {
  // The 181 filler units alone exceed the 180 allowed, so the row holds wherever after the verb
  // the counting starts.
  const std::u16string tooLong = u"She wondered why " + std::u16string(181, u'x') + u"?";
  expectRuleCards(
      reportedQuestionPeriodSuggestions, u"Use period",
      {
          {"a question reported after wondered",
           u"She wondered why the door was open?",
           {{.original = u"?", .replacement = u"."}}},
          {"any capitalised subject, a need to decide",
           u"Marta need to decide whether it stays?",
           {{.original = u"?", .replacement = u"."}}},
          {"the question word is followed by did", u"She asked what did he want?", {}},
          {"a sentence end between verb and mark", u"They asked. Why?", {}},
          {"more than 180 units to the mark", tooLong, {}},
          {"the fixed question in question order", u"I still do not know why did I trust it?", {}},
          {"a label a sign reads out",
           u"The sign said we wondered why \u201CWHO ARE YOU?\u201D",
           {}},
          {"inside a code span", u"`She wondered why the door was open?`", {}},
      });
}

TEST(ReportedQuestionRules, FixedIndirectQuestionTakesStatementOrder) {
  expectRuleCards(fixedIndirectQuestionSuggestions, u"Fix indirect question",
                  {
                      {"after still do not know",
                       u"I still do not know why did I trust it?",
                       {{.original = u"why did I trust it?", .replacement = u"why I trusted it."}}},
                      {"after do not know, any case",
                       u"We DO NOT KNOW why did i trust it? Fine.",
                       {{.original = u"why did i trust it?", .replacement = u"why I trusted it."}}},
                      {"another question", u"I do not know why did he leave?", {}},
                  });
}

}  // namespace
}  // namespace wrenloft
