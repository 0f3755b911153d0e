/*
 * Feeds short texts to three quote-punctuation rules and compares the cards they return with the
 * expected edits. Each table row pairs a behaviour with a text and its cards, and an empty list
 * means the rule must stay silent. The silent rows are near misses of the matching ones, so
 * loosening a rule shows up as an unexpected card.
 */
#include "review/rules/quotes/closing_quote_punctuation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

constexpr std::u16string_view kMoveInside = u"Move punctuation inside quote";

// The edit covers two units, the closing quote and the mark, and swaps them, so the text keeps its
// length. The two question rows differ in who asks: in "She asked “why”?" the mark belongs to the
// quotation and moves, while in "Did she say “no”?" it belongs to the narration and stays.
TEST(TerminalPunctuationInsideQuote, MovesTheMarkInsideUnlessTheQuotationHasOne) {
  expectRuleCards(
      terminalPunctuationInsideQuoteSuggestions, kMoveInside,
      {
          {"a period after the closing quote",
           u"She said \u201Cstop\u201D.",
           {{.original = u"\u201D.", .replacement = u".\u201D"}}},
          {"a question mark that belongs to the quote",
           u"She asked \u201Cwhy\u201D?",
           {{.original = u"\u201D?", .replacement = u"?\u201D"}}},
          {"straight quotes", u"He said \"go\"!", {{.original = u"\"!", .replacement = u"!\""}}},
          {"the quotation already ends with '!'", u"\u201CStop!\u201D.", {}},
          {"the quotation already ends with an ellipsis", u"\u201CWait\u2026\u201D.", {}},
          {"a straight quote that opens a quotation", u"He typed \".md\" now.", {}},
          {"the narration asks the question", u"Did she say \u201Cno\u201D?", {}},
          {"a code-like span with an extension", u"Open \u201Cnotes.txt\u201D.", {}},
          {"sign text", u"The sign said \u201COPEN\u201D.", {}},
          {"a quote at the very start", u"\u201D. Then", {}},
          {"inside a code span", u"`She said \u201Cstop\u201D.`", {}},
      });
}

// The exclamation row also has a blank between quote and comma, and the rule must stay silent
// there too.
TEST(CommaInsideQuote, MovesTheCommaInsideUnlessTheQuotationEndsWithAMark) {
  expectRuleCards(
      commaInsideQuoteSuggestions, kMoveInside,
      {
          {"a comma after the closing quote",
           u"\u201CWait\u201D, she said.",
           {{.original = u"\u201D,", .replacement = u",\u201D"}}},
          {"a period already ends the quotation", u"\u201CStop.\u201D, he said.", {}},
          {"a question already ends the quotation", u"\u201CWhy?\u201D, she asked.", {}},
          {"an exclamation already ends it", u"\u201CStop!\u201D , he said.", {}},
          {"an ellipsis already ends it", u"\u201CWait\u2026\u201D, she said.", {}},
          {"sign text", u"The sign said \u201COPEN\u201D, so we went.", {}},
          {"a code-like span with a flag", u"Run \u201Cnpm i --save\u201D, then go.", {}},
          {"an opening straight quote followed by a comma", u"Say \", \" twice", {}},
      });
}

// Only the quote mark is replaced, by a comma plus the same mark. In the straight-quote row both
// marks look alike: the opening one is at 16 and the closing one at 23, so `from = 20` picks out
// the closing one.
TEST(CommaAfterQuotedLabel, PutsACommaInsideTheQuoteBeforeBut) {
  // The code span lies inside the quoted label but does not cover the closing quote, so a card is
  // still expected.
  const std::u16string codeWord = u"The status said \u201COff `x` line\u201D but it";
  expectRuleCards(
      commaAfterQuotedLabelSuggestions, u"Add comma after quote",
      {
          {"a status message followed by but",
           u"The status said \u201COffline\u201D but the light stayed green.",
           {{.original = u"\u201D", .replacement = u",\u201D"}}},
          {"an error that reads, straight quotes",
           u"The error reads \"Denied\" but I",
           {{.original = u"\"", .replacement = u",\"", .from = 20}}},
          {"only the quote mark is tested against code spans",
           codeWord,
           {{.original = u"\u201D", .replacement = u",\u201D"}}},
          {"the quote itself in a code span", u"The error says `\u201CNo\u201D` but fine.", {}},
          {"the message spread over two lines",
           u"The status said \u201COff\nline\u201D but the light",
           {}},
      });
}

}  // namespace
}  // namespace wrenloft
