/*
 * Checks three rules about the mark that ends a sentence with speech or a question tag. One turns
 * the question mark after a narrated "which" clause into a period, one adds a question mark to
 * certain quoted questions, and one does so for tags such as "didn't you". Silent rows show where
 * the rules give way to code spans, reported questions and quoted labels.
 */
#include "review/rules/dialogue/tag_question_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// The mark closes the narration, not the quoted words, so it becomes a period. The tag verb
// "asked" does not rule the card out by itself, but "wondered why" later in the sentence does.
TEST(TagQuestionRules, WhichClauseNarrationTakesAPeriod) {
  expectRuleCards(whichClauseQuestionMarkSuggestions, u"Use period",
                  {
                      {"a tag, a comma and a which clause",
                       u"\u201CI'm leaving,\u201D she said, which surprised everyone?",
                       {{.original = u"?", .replacement = u"."}}},
                      {"asked goes through the later tests",
                       u"\u201CFine,\u201D she asked, which was odd?",
                       {{.original = u"?", .replacement = u"."}}},
                      {"inside a code span",
                       u"`\u201CI'm leaving,\u201D she said, which surprised everyone?`",
                       {}},
                      {"a reported question in the sentence",
                       u"\u201CFine,\u201D she asked, which wondered why it was?",
                       {}},
                  });
}

// The card covers the words between the quotes, so the added mark lands inside the closing quote.
// A speech verb after the quotation or the end of the whole text is needed; the end of an inner
// line does not count.
TEST(TagQuestionRules, FixedQuotedQuestions) {
  expectRuleCards(
      fixedQuotedQuestionSuggestions, u"Use question mark",
      {
          {"before a speech verb",
           u"\u201CWhat are you doing\u201D she asked.",
           {{.original = u"What are you doing", .replacement = u"What are you doing?"}}},
          {"at the end of the text",
           u"She turned. \"you coming\"",
           {{.original = u"you coming", .replacement = u"you coming?"}}},
          {"at the end of an inner line", u"\u201CWhere is he\u201D\nShe left.", {}},
          {"no speech verb follows", u"\u201CDid you hear that\u201D and walked away.", {}},
      });
}

// The card replaces the period right after the tag, so in "didnt you. Then." the last period is
// left alone. The match is narrow: "didn't" and "didnt" pass, while the curly apostrophe and
// "doesn't" give no card.
TEST(TagQuestionRules, TagQuestions) {
  expectRuleCards(tagQuestionSuggestions, u"Use question mark",
                  {
                      {"a negative auxiliary and a pronoun",
                       u"You saw it, didn't you.",
                       {{.original = u".", .replacement = u"?"}}},
                      {"without the apostrophe",
                       u"You saw it, didnt you. Then.",
                       {{.original = u".", .replacement = u"?"}}},
                      {"a curly apostrophe", u"You saw it, didn\u2019t you.", {}},
                      {"an auxiliary outside the list", u"It works, doesn't it.", {}},
                      {"the sentence quotes an all-caps label",
                       u"The sign read \u201COPEN\u201D, didn't it.",
                       {}},
                  });
}

}  // namespace
}  // namespace wrenloft
