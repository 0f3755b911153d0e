/*
 * Checks the rules that remove a quotation mark with no partner, and then the scanners that decide
 * whether a quote is matched or open. The rule tables expect cards with an empty replacement over
 * exactly one quote, built by removalAt or removalOfLast. Many rows come in pairs, a text with the
 * extra quote and a near twin where the quote closes something, because removing a quote that is
 * needed would damage the text. Protected Markdown, such as inline code and fenced blocks, must
 * give no cards.
 */
#include "review/rules/quotes/stray_quote_rules.h"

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
using rule_tables::RuleCase;

constexpr std::u16string_view kTitle = u"Remove stray quote";

// A removal of the quote at `location`.
ExpectedCard removalAt(std::u16string_view text, std::int64_t location) {
  // The explicit offset is needed because the table helper would otherwise look for the first such
  // quote in the text, which is often the one that must stay. The empty replacement makes the
  // helper expect the label Remove.
  return {.original = std::u16string(text.substr(location, 1)), .replacement = u"", .at = location};
}

ExpectedCard removalOfLast(std::u16string_view text, std::u16string_view quote) {
  // The quote must occur in the text: a failed rfind becomes -1 here, and substr then throws.
  return removalAt(text, static_cast<std::int64_t>(text.rfind(quote)));
}

TEST(StrayQuoteRules, ActionBeatQuote) {
  const std::u16string beat = u"She nodded.\u201D He checked the lock.";
  // The quote at 4 closes the opener at 0, so the card belongs on the quote at 5.
  const std::u16string doubled = u"\u201CGo.\u201D\u201D He turned.";
  // An opener in an earlier sentence still counts for the first closing quote after it. In the
  // last two rows the quote after laughed closes the opener before It, and a further quote after
  // away has nothing left to close.
  expectRuleCards(
      actionBeatStrayQuoteSuggestions, kTitle,
      {
          {"a closing quote with no opener in its sentence",
           beat,
           {removalOfLast(beat, u"\u201D")}},
          {"a quote that closes a span of its sentence", u"\u201CStop.\u201D She turned.", {}},
          {"a doubled closing quote moves to the second",
           doubled,
           {removalOfLast(doubled, u"\u201D")}},
          {"no action verb after the subject", u"She nodded.\u201D He said so.", {}},
          {"inside an inline code span", u"`She nodded.\u201D He checked it.`", {}},
          {"the one closing quote of a quotation of several sentences",
           u"\u201CIt was fine. He laughed.\u201D She looked away.",
           {}},
          {"a second closing quote after such a quotation is still extra",
           u"\u201CIt was fine. He laughed.\u201D She looked away.\u201D He turned.",
           {removalOfLast(u"\u201CIt was fine. He laughed.\u201D She looked away.\u201D He turned.", u"\u201D")}},
      });
}

TEST(StrayQuoteRules, ArtifactQuotes) {
  // OPEN has both its quotes, so the closing quote after red is the extra one. The last row keeps
  // these quotes but drops the word sign, and the card goes away with it.
  const std::u16string balanced = u"The sign read \u201COPEN\u201D in red.\u201D Then he left.";
  expectRuleCards(
      balancedArtifactStrayQuoteSuggestions, kTitle,
      {
          {"one closing quote too many after a balanced sign quote",
           balanced,
           {removalOfLast(balanced, u"\u201D")}},
          {"a balanced sign quote alone", u"The sign read \u201COPEN\u201D in red. Then.", {}},
          {"no artifact word", u"He read \u201COPEN\u201D in red.\u201D Then he left.", {}},
      });
  // Here the screen text has no opening quote at all, unlike the balanced case above, so the
  // single closing quote is the stray one.
  const std::u16string complete = u"The screen said ERROR 404.\u201D He sighed.";
  // The fence lines are the sole difference from the text above, so the missing card is due to the
  // fenced block.
  const std::u16string fenced = u"```\nThe screen said ERROR 404.\u201D He sighed.\n```";
  expectRuleCards(completeArtifactStrayQuoteSuggestions, kTitle,
                  {
                      {"a closing quote after unquoted screen text",
                       complete,
                       {removalOfLast(complete, u"\u201D")}},
                      {"the same in a fenced block", fenced, {}},
                      {"a quote that closes a quoted label",
                       u"The screen said \u201CERROR 404.\u201D He sighed.",
                       {}},
                  });
}

TEST(StrayQuoteRules, DoubledQuotes) {
  const std::u16string extra = u"He said \u201Cgo.\u201D\u201D Then left.";
  // Neither quote has an opener, yet one card is expected, and it removes the second of the two.
  const std::u16string early = u"She left.\u201D\u201D Then he went.";
  const std::u16string atEnd = u"He said \u201Cgo.\u201D\u201D";
  // Two closing quotes in a row are not enough for a card. Both may close nested openers, the
  // second may be straight, or a lower-case word may follow, and each of these keeps the rule
  // silent.
  expectRuleCards(
      doubledClosingQuoteSuggestions, kTitle,
      {
          {"a second curly closing quote with nothing left to close",
           extra,
           {removalOfLast(extra, u"\u201D")}},
          {"an earlier unmatched closing quote decides", early, {removalOfLast(early, u"\u201D")}},
          {"at the end of the text", atEnd, {removalOfLast(atEnd, u"\u201D")}},
          {"a straight second quote is never reported",
           u"He said \u201Cgo.\u201D\" Then left.",
           {}},
          {"nested quotes that all close", u"\u201C\u201CGo\u201D\u201D Then he left.", {}},
          {"a lower-case word after the quotes", u"He said \u201Cgo.\u201D\u201D then left.", {}},
      });
  // The second of the two opening quotes is removed, so the offset is given as 1. A search for the
  // curly quote in the first row would find the one at 0.
  expectRuleCards(doubledOpeningQuoteSuggestions, kTitle,
                  {
                      {"two opening quotes before a capital",
                       u"\u201C\u201CHello,\u201D she said.",
                       {{.original = u"\u201C", .replacement = u"", .at = 1}}},
                      {"a straight and a curly opening quote",
                       u"\"\u201C42 of them\"",
                       {{.original = u"\u201C", .replacement = u"", .at = 1}}},
                      {"before a lower-case letter", u"\u201C\u201Chello\u201D", {}},
                      {"inside a code span", u"`\u201C\u201CHello`", {}},
                  });
}

TEST(StrayQuoteRules, UnmatchedClosingQuote) {
  const std::u16string stray = u"He left\u201D and ran.";
  // Two rows compute the offset by hand: He left has 7 units, so its quote is at 7, and in the
  // code span row the quote after x is at 5. An opener inside a code span cannot match a quote
  // outside it.
  expectRuleCards(
      unmatchedClosingQuoteSuggestions, kTitle,
      {
          {"a curly closing quote without an opener", stray, {removalOfLast(stray, u"\u201D")}},
          {"it ends text that a sign says", u"The sign says Keep Out\u201D and more.", {}},
          {"a balanced quotation", u"\u201CHi\u201D she said.", {}},
          {"one stray quote leaves later pairs alone",
           u"He left\u201D now. \u201CGo,\u201D she said. \u201CNo.\u201D",
           {removalAt(u"He left\u201D now.", 7)}},
          {"a straight quote is never reported", u"He left\" and ran.", {}},
          {"the opener hides in a code span",
           u"`\u201C` x\u201D and `y`",
           {removalAt(u"`\u201C` x\u201D and `y`", 5)}},
      });
}

TEST(StrayQuoteRules, NarrationParagraphAndCompleteTag) {
  const std::u16string tagged = u"\u201CHello,\u201D she said.\u201D";
  // The stray quotes are at 9 and 21. The second search starts at 12, past the first quote, and
  // the line it finds ends with two blanks and a CRLF.
  const std::u16string lines = u"She left.\u201D\nHe stayed.\u201D  \r\nEnd.";
  expectRuleCards(
      narrationParagraphStrayQuoteSuggestions, kTitle,
      {
          {"a line of narration ends with a closing quote",
           tagged,
           {removalOfLast(tagged, u"\u201D")}},
          {"every line end is examined, trailing blanks allowed",
           lines,
           {removalAt(lines, at(lines, u"\u201D")), removalAt(lines, at(lines, u"\u201D", 12))}},
          {"the quote closes one opened before", u"He said \u201CGo home.\u201D", {}},
          {"more text after the quote on its line", u"She left.\u201D He ran", {}},
      });
  // The tagged text is also the first row of the narration table, so two rules report the same
  // quote, each with its own card.
  expectRuleCards(
      completeTagStrayQuoteSuggestions, kTitle,
      {
          {"a quote after a finished dialogue tag", tagged, {removalOfLast(tagged, u"\u201D")}},
          {"the tag without the extra quote", u"\u201CHello,\u201D she said.", {}},
          {"the whole match in a code span", u"`\u201CHello,\u201D she said.\u201D`", {}},
      });
}

TEST(StrayQuoteScanners, UnmatchedCurlyClosingQuote) {
  // The quotes are at 1, 5 and 7: a stray closer, an opener and the closer that matches it.
  const std::u16string text = u"a\u201D b \u201Cc\u201D";
  EXPECT_TRUE(QuoteScanning::isUnmatchedCurlyClosingQuote(1, text));
  // A stray quote leaves the count at zero: the pair after it still matches.
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(7, text));
  // The first stray quote does not use up the second: both are unmatched.
  EXPECT_TRUE(QuoteScanning::isUnmatchedCurlyClosingQuote(2, u"a\u201D\u201D"));
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(5, text)) << "not a closing quote";
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(2, u"\u201Ca\u201D"));
  // Offsets outside the text answer false, so a caller need not check the range first.
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(99, text));
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(-1, text));
  // A closing quote inside protected Markdown is not counted.
  EXPECT_FALSE(QuoteScanning::isUnmatchedCurlyClosingQuote(6, u"`\u201D` \u201Ca\u201D"));
}

TEST(StrayQuoteScanners, OpenQuoteBefore) {
  // The curly pair is at 0 and 3, the straight opener at 9 and the straight quote in code at 14.
  const std::u16string text = u"\u201CGo\u201D and \"on `\"` x";
  // The quote at the asked offset is not counted, so offset 0 is still outside and offset 1 is
  // inside.
  EXPECT_FALSE(QuoteScanning::hasOpenQuoteBefore(0, text));
  EXPECT_TRUE(QuoteScanning::hasOpenQuoteBefore(1, text));
  EXPECT_FALSE(QuoteScanning::hasOpenQuoteBefore(4, text));
  EXPECT_TRUE(QuoteScanning::hasOpenQuoteBefore(at(text, u"on"), text));
  // The straight quote in the code span does not close the open one.
  EXPECT_TRUE(QuoteScanning::hasOpenQuoteBefore(at(text, u"x"), text));
}

TEST(StrayQuoteScanners, PresenceChecksForTheClosingQuoteRule) {
  // These scanners answer yes or no where the rules above give cards. The inputs repeat the
  // situations of the tables, so the two sides are held to the same answers.
  EXPECT_TRUE(QuoteScanning::hasStrayQuoteBeforeActionBeat(u"She nodded.\u201D He checked it."));
  EXPECT_FALSE(QuoteScanning::hasStrayQuoteBeforeActionBeat(u"\u201CStop.\u201D She turned."));
  EXPECT_FALSE(QuoteScanning::hasStrayQuoteBeforeActionBeat(u"`She nodded.\u201D He checked`"));
  // Both artifact forms must be recognized by the one function: a closing quote after a balanced
  // label, and a closing quote after text that was never opened.
  EXPECT_TRUE(QuoteScanning::hasStrayQuoteAfterArtifactText(
      u"The sign read \u201COPEN\u201D in red.\u201D Then he left."));
  EXPECT_TRUE(
      QuoteScanning::hasStrayQuoteAfterArtifactText(u"The screen said ERROR 404.\u201D He"));
  EXPECT_FALSE(
      QuoteScanning::hasStrayQuoteAfterArtifactText(u"The sign read \u201COPEN.\u201D He"));
}

}  // namespace
}  // namespace wrenloft
