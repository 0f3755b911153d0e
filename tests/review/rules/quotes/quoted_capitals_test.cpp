/*
 * Checks three rules that capitalize quoted speech: one for a sentence that starts inside a
 * quotation, one for a second quotation that follows a first, and one for a quotation that opens
 * after a finished sentence. The tables go through expectRuleCards, which runs the rule at a base
 * offset and compares the cards in order, so an empty list means that the rule must stay silent.
 * The first rule replaces a single letter, while the other two replace a stretch that runs from
 * the punctuation to the letter.
 */
#include "review/rules/quotes/quoted_capitals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// Two of the rules share this title, so the title alone does not tell which of them made a card.
constexpr std::u16string_view kCapitalize = u"Capitalize quoted sentence";

TEST(QuotedSentenceCapitalScan, CapitalizesASentenceThatStartsInsideAQuotation) {
  // A straight quote has no direction, so each one flips between inside and outside. In A "b. c"
  // d. e the c is inside and gets a card, while the e comes after the second quote and gets none.
  // Without that second quote both letters count as inside.
  expectRuleCards(
      quotedSentenceCapitalScanSuggestions, kCapitalize,
      {
          {"a lower-case sentence after a period",
           u"\u201CStop. you're scaring me.\u201D",
           {{.original = u"y", .replacement = u"Y"}}},
          {"after a question mark with no blank",
           u"\u201CWhy?no way.\u201D",
           {{.original = u"n", .replacement = u"N"}}},
          {"a contraction without its apostrophe", u"\u201CStop. dont move.\u201D", {}},
          {"three periods are an ellipsis", u"\u201CWait... then go.\u201D", {}},
          {"the ellipsis character is no sentence end", u"\u201CWait\u2026 then go.\u201D", {}},
          {"outside any quotation", u"She stopped. then she ran.", {}},
          {"straight quotes toggle", u"A \"b. c\" d. e", {{.original = u"c", .replacement = u"C"}}},
          {"an unbalanced straight quote keeps the rest inside",
           u"A \"b. c d. e",
           {{.original = u"c", .replacement = u"C"}, {.original = u"e", .replacement = u"E"}}},
          {"a code-like span", u"\u201COpen notes.txt now.\u201D", {}},
          {"a quote after the sentence end", u"\u201CWait.\u201D \u201Cthen go.\u201D", {}},
          {"a sentence end at the text end", u"\u201CWait.  ", {}},
          {"dotted abbreviations end no sentence",
           u"\u201CBetween eleven p.m. and one a.m. the night you arrive.", {}},
          {"capital initials end no sentence", u"\u201CIt is in D. and C. somewhere, I think.", {}},
          {"a word before the period still ends its sentence",
           u"\u201CStop. and then go, e.g. this one.",
           {{.original = u"a", .replacement = u"A"}}},
      });
}

TEST(QuoteContinuation, CapitalizesTheSecondQuotationAfterACommaQuote) {
  // The card runs from the punctuation to the first letter of the second quotation, so it can also
  // rewrite the gap. Three blanks or a line feed between the quotations become one space, which
  // makes the replacement shorter than the original when there were three.
  expectRuleCards(quoteContinuationSuggestions, u"Fix quote continuation",
                  {
                      {"a comma quote and a lower-case quotation",
                       u"\u201CWait,\u201D \u201Cthen go.\u201D",
                       {{.original = u",\u201D \u201Ct", .replacement = u",\u201D \u201CT"}}},
                      {"the blanks between become one space",
                       u"\u201CWait,\u201D   \u201Cthen go.\u201D",
                       {{.original = u",\u201D   \u201Ct", .replacement = u",\u201D \u201CT"}}},
                      {"after a question mark, straight quotes",
                       u"\"Why?\"\n\"because.\"",
                       {{.original = u"?\"\n\"b", .replacement = u"?\" \"B"}}},
                      {"a period does not continue", u"\u201CWait.\u201D \u201Cthen go.\u201D", {}},
                  });
  // The table helper does not look at importance or confidence, so they are checked on a card of
  // their own.
  const auto cards = quoteContinuationSuggestions(u"\u201CWait,\u201D \u201Cthen go.\u201D", 0);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].importance, ReviewImportance::worthALook);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::medium);
}

TEST(QuotedSentenceCapital, CapitalizesAQuotationThatOpensAfterASentenceEnd) {
  // A blank between the sentence end and the opening quote is required, and the card includes
  // both.
  expectRuleCards(
      quotedSentenceCapitalSuggestions, kCapitalize,
      {
          {"a quotation after a sentence end",
           u"She stopped. \u201Cwhy now?\u201D",
           {{.original = u". \u201Cw", .replacement = u". \u201CW"}}},
          {"a contraction without its apostrophe", u"She stopped. \u201Cdont.\u201D", {}},
          {"a code-like quotation", u"He paused. \u201Cnotes.txt is open.\u201D", {}},
          {"no blank after the sentence end", u"She stopped.\u201Cwhy now?\u201D", {}},
      });
}

}  // namespace
}  // namespace wrenloft
