/*
 * Exercises six rules that repair a quoted question whose question mark is missing, replaced by
 * another mark or placed after the asked tag. Each call gives expectRuleCards one rule, its card
 * title and a table of texts with the replacements expected; an empty list means no suggestion.
 * The rules divide the work by what surrounds the tag: the mark before it, the quote after it, or
 * the period, stray quote, line end or question mark that closes it. Several texts recur to show
 * which rule takes them and which leaves them alone.
 */
#include "review/rules/dialogue/asked_tag_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// Title shared by the five rules that add a mark; the sixth moves an existing one and has its own
// title.
constexpr std::u16string_view kUseQuestionMark = u"Use question mark";

TEST(AskedTagRules, QuestionBeforeAskedTag) {
  // The card replaces the single mark inside the quote and leaves the tag untouched. An ellipsis
  // is not taken for a closing period, so its last dot stays.
  expectRuleCards(questionBeforeAskedTagSuggestions, kUseQuestionMark,
                  {
                      {"a comma before the tag",
                       u"\u201CWhere are you going,\u201D she asked.",
                       {{.original = u",", .replacement = u"?"}}},
                      {"a period before the tag",
                       u"\u201CWhere are you going.\u201D she asked.",
                       {{.original = u".", .replacement = u"?"}}},
                      {"a title and a name in the tag",
                       u"\"Can we go,\" Mr. Hale asks.",
                       {{.original = u",", .replacement = u"?"}}},
                      {"an ellipsis", u"\u201CWhat now...\u201D he asked.", {}},
                      {"the tag before the quote",
                       u"She asked, \u201CWhere did it go,\u201D and looked away.",
                       {}},
                      {"inside a code span", u"`\u201CWhere are you going,\u201D she asked.`", {}},
                  });
  // Handles the text that the rule above leaves alone, where the tag comes first. Its first comma,
  // at 9, belongs to the tag; .from = 12 points past it to the comma that closes the question.
  expectRuleCards(askedCommaQuestionSuggestions, kUseQuestionMark,
                  {
                      {"asked, a quoted question and a comma before and",
                       u"She asked, \u201CWhere did it go,\u201D and looked away.",
                       {{.original = u",", .replacement = u"?", .from = 12}}},
                      {"no conjunction after the quote",
                       u"She asked, \u201CWhere did it go,\u201D she said.",
                       {}},
                  });
}

TEST(AskedTagRules, MissingQuestionMarks) {
  // With no mark to replace, the card covers everything from the opening quote to the period of
  // the tag. That period has to close the tag: the dot in a file name does not qualify.
  expectRuleCards(
      askedTagPeriodQuestionSuggestions, kUseQuestionMark,
      {
          {"no mark before a tag that ends with a period",
           u"\u201CWhere are you going\u201D he asked.",
           {{.original = u"\u201CWhere are you going\u201D he asked.",
             .replacement = u"\u201CWhere are you going?\u201D he asked."}}},
          {"the stray quote after the period stays out of this range",
           u"\u201CWhere are you going\u201D he asked.\u201D",
           {{.original = u"\u201CWhere are you going\u201D he asked.",
             .replacement = u"\u201CWhere are you going?\u201D he asked."}}},
          {"the period of a file name", u"\u201CWhere is it\u201D she asked about config.json", {}},
          {"inside a fenced block", u"```\n\u201CWhere are you going\u201D he asked.\n```", {}},
      });
  // Takes the stray closing quote into its range and drops it, where the rule above ends its range
  // before that quote.
  expectRuleCards(askedTagStrayQuoteQuestionSuggestions, kUseQuestionMark,
                  {
                      {"no question word is needed",
                       u"\u201CYou're leaving\u201D she asked.\u201D",
                       {{.original = u"\u201CYou're leaving\u201D she asked.\u201D",
                         .replacement = u"\u201CYou're leaving?\u201D she asked."}}},
                      {"a command in quoted speech", u"\u201CCome here\u201D she asked.\u201D", {}},
                      {"a which question", u"\u201CWhich one\u201D she asked.\u201D", {}},
                  });
}

TEST(AskedTagRules, TheLineEndTagGetsItsPeriodAfterItsLastVisibleCharacter) {
  // One replacement serves the first four texts, because the line end and trailing blanks stay
  // outside the card.
  const std::u16string replacement = u"\u201CWhere are you going?\u201D he asked.";
  const std::u16string original = u"\u201CWhere are you going\u201D he asked";
  // The range must stop before the carriage return as well; otherwise the added period would land
  // between the two characters of a CRLF. A tag that already has its period is the same text the
  // period rule handles, so this rule stays silent and the two do not overlap.
  expectRuleCards(askedTagLineEndQuestionSuggestions, kUseQuestionMark,
                  {
                      {"at the end of the text",
                       original,
                       {{.original = original, .replacement = replacement}}},
                      {"before a line feed",
                       original + u"\nNext.",
                       {{.original = original, .replacement = replacement}}},
                      {"trailing blanks stay after the period",
                       original + u"  \t\nNext.",
                       {{.original = original, .replacement = replacement}}},
                      {"a CRLF line end stays after the period",
                       original + u"\r\nNext.",
                       {{.original = original, .replacement = replacement}}},
                      {"more words of the tag",
                       u"\u201CWhat now\u201D she asked quietly \r\n",
                       {{.original = u"\u201CWhat now\u201D she asked quietly",
                         .replacement = u"\u201CWhat now?\u201D she asked quietly."}}},
                      {"the tag ends with a period", original + u".", {}},
                  });
}

TEST(AskedTagRules, MoveQuestionMark) {
  // Both edits come in one card: the question mark moves inside the closing quote, and a period
  // takes its place after the tag.
  expectRuleCards(
      questionMarkAfterAskedTagSuggestions, u"Move question mark",
      {
          {"the mark after the tag",
           u"\u201CWhere are you going\u201D he asked?",
           {{.original = u"\u201CWhere are you going\u201D he asked?",
             .replacement = u"\u201CWhere are you going?\u201D he asked."}}},
          {"a which question is no direct question", u"\u201CWhich way\u201D he asked?", {}},
      });
}

}  // namespace
}  // namespace wrenloft
