/*
 * Tests rules that repair quotations: one adds a closing quote at the end of a text, one rewrites
 * a malformed ellipsis before a speech tag, and one closes a fragment that trails off before a
 * pronoun beat. Table rows hold the edits each rule must offer and the similar texts it must leave
 * alone. Separate assertions pin card details such as range, importance and confidence.
 */
#include "review/rules/quotes/closing_quote_rules.h"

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

// An insertion of `quote` right after the first occurrence of `after`.
ExpectedCard insertionAfter(std::u16string_view text, std::u16string_view after,
                            std::u16string_view quote) {
  // An empty original matches at every position, so the place has to be given as a number. For the
  // plain curly text below, "dawn." starts at 23 and is 5 units long, which puts the insertion at
  // 28, the end of the text.
  return {.original = u"",
          .replacement = std::u16string(quote),
          .at = at(text, after) + static_cast<std::int64_t>(after.size())};
}

// The closer copies the style of the opening quote and goes directly after the end mark, before
// any trailing blanks or line ends. In the CRLF text the first line takes 10 units, so the
// insertion lands at 38 with "\r\n" still behind it. The silent rows show what blocks the rule: no
// end mark, a blank line, a quote inside code, a quote that does not open speech, or narration
// that follows within the same line.
TEST(ClosingQuoteAtEnd, InsertsTheMatchingQuoteAfterTheFinalMark) {
  const std::u16string curly = u"She said, \u201CWe leave at dawn.";
  const std::u16string straight = u"She said, \"We leave at dawn.";
  const std::u16string trailing = u"She said, \u201CWe leave at dawn.  \n";
  const std::u16string crlf = u"He left.\r\nShe said, \u201CWe leave at dawn.\r\n";
  const std::u16string ellipsis = u"He said, \u201CWait\u2026";
  expectRuleCards(
      closingQuoteAtEndSuggestions, u"Add closing quote",
      {
          {"a curly quote gets a curly closer",
           curly,
           {insertionAfter(curly, u"dawn.", u"\u201D")}},
          {"a straight quote gets a straight closer",
           straight,
           {insertionAfter(straight, u"dawn.", u"\"")}},
          {"trailing blanks stay after the insertion",
           trailing,
           {insertionAfter(trailing, u"dawn.", u"\u201D")}},
          {"CRLF line ends stay after the insertion",
           crlf,
           {insertionAfter(crlf, u"dawn.", u"\u201D")}},
          {"an ellipsis ends the text", ellipsis, {insertionAfter(ellipsis, u"\u2026", u"\u201D")}},
          {"no end mark", u"She said, \u201CWe leave at dawn", {}},
          {"a blank line", u"She said, \u201CWe leave.\n\nThen we go.", {}},
          {"a blank line between CRLF line ends",
           u"She said, \u201CWe leave.\r\n\r\nThen we go.",
           {}},
          {"the unclosed quote lies in a code span", u"She said, \u201CWe `\u201C` leave now.", {}},
          {"the only quote lies in a fenced block", u"```\nShe said, \u201CWe leave.\n```", {}},
          {"the quote does not open speech", u"The word \u201Cdawn is here.", {}},
          {"a stray quote before an action beat comes first",
           u"She nodded.\u201D He checked it. \u201CWe leave at dawn.",
           {}},
          {"a quoted sentence before an action beat", u"\u201CWe leave at dawn. She nodded.", {}},
          {"a tag trapped at the line end", u"\u201CWe leave at dawn, she said.", {}},
          {"every quote closes", u"\u201CWe leave.\u201D", {}},
      });
}

// The text is 9 units long and starts at document location 7, so the card must point to 16 with
// length 0. A result of 9 would mean the base was not added.
TEST(ClosingQuoteAtEnd, CardIsAnImportantHighConfidenceInsertion) {
  const auto cards = closingQuoteAtEndSuggestions(u"\u201CGo home.", 7);
  // Stops the test when the count is wrong, because the lines below index the first card and would
  // read past an empty vector.
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].targetRange, (platform::Range16{16, 0}));
  EXPECT_EQ(cards[0].explanation, u"This quoted line opens but does not close.");
  EXPECT_EQ(cards[0].importance, ReviewImportance::important);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::high);
  // Only the first 15 characters are compared, which is exactly the length of "proofread-16-0-":
  // location and length are pinned, and the rest of the id is left open.
  EXPECT_EQ(cards[0].id.substr(0, 15), u"proofread-16-0-");
}

// The replaced range runs from the opening quote through the speech verb and leaves the final
// period outside, so the expected strings end in "said" or "asked". The verb is a condition as
// well: the same quotation followed by "she smiled" gives no card.
TEST(MalformedEllipsis, EveryFormBecomesThreePeriodsWithoutTheComma) {
  // Three different inputs must converge on this one result: an ellipsis character, two periods,
  // or three periods with a blank, each followed by a comma.
  const std::u16string fixed = u"\u201CWait...\u201D she said";
  expectRuleCards(
      malformedEllipsisSuggestions, u"Fix malformed ellipsis",
      {
          {"an ellipsis character and a comma",
           u"\u201CWait\u2026,\u201D she said.",
           {{.original = u"\u201CWait\u2026,\u201D she said", .replacement = fixed}}},
          {"two periods and a comma",
           u"\u201CWait..,\u201D she said.",
           {{.original = u"\u201CWait..,\u201D she said", .replacement = fixed}}},
          {"three periods, a blank and a comma",
           u"\u201CWait... ,\u201D she said.",
           {{.original = u"\u201CWait... ,\u201D she said", .replacement = fixed}}},
          {"any name of three letters as the speaker",
           u"\"So..,\" Mara asked.",
           {{.original = u"\"So..,\" Mara asked", .replacement = u"\"So...\" Mara asked"}}},
          {"no speech verb after the quote", u"\u201CWait\u2026,\u201D she smiled.", {}},
          {"inside a code span", u"`\u201CWait\u2026,\u201D she said`", {}},
      });
  // Uses the text of the first row again to pin importance and confidence, both one step more
  // cautious here than the values expected of the closing-quote card above.
  const auto cards = malformedEllipsisSuggestions(u"\u201CWait\u2026,\u201D she said.", 0);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].importance, ReviewImportance::worthALook);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::medium);
}

// The original includes the blank after the ellipsis, so the replacement can put the new quote
// between the two and keep the blank outside the quotation. Both the pronoun and the comma before
// the second quotation are required: replacing "she" with "Mara", or dropping that comma, must
// silence the rule.
TEST(EllipsisClosingQuote, ClosesTheFragmentBeforeAPronounBeat) {
  // The first quotation is still open when the second one starts, since the only closing mark
  // belongs to "maybe later."
  const std::u16string text = u"\u201CI don't know... she looked away, \u201Cmaybe later.\u201D";
  const std::u16string capital = u"\"So\u2026 He turned, \"fine then.\"";
  expectRuleCards(ellipsisClosingQuoteSuggestions, u"Add closing quote",
                  {
                      {"a pronoun and an action verb lead into a lower-case quote",
                       text,
                       {{.original = u"\u201CI don't know... ",
                         .replacement = u"\u201CI don't know...\u201D "}}},
                      {"the pronoun in any case, a straight quote",
                       capital,
                       {{.original = u"\"So\u2026 ", .replacement = u"\"So\u2026\" "}}},
                      {"a name instead of a pronoun",
                       u"\u201CI don't know... Mara looked away, \u201Cmaybe later.\u201D",
                       {}},
                      {"no comma before the second quotation",
                       u"\u201CI don't know... she looked away \u201Cmaybe later.\u201D",
                       {}},
                  });
}

}  // namespace
}  // namespace wrenloft
