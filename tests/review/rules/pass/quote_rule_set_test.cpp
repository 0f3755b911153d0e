/*
 * Runs the list of quote and dialogue rules over generated and hand-written text and checks
 * properties that must hold whatever the rules find. One test feeds random mixes at random bases
 * through each rule and then through the finishing pass, and checks that each card quotes its own
 * range. The other runs each rule on one text with LF and with CRLF line ends and maps each LF
 * result to where it must lie in the CRLF form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "review/rules/pass/quote_dialogue_rule_set.h"
#include "review/rules/pass/random_quote_mix.h"
#include "review/rules/quotes/punctuation_post_filter.h"
#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::utf8;

// Every card lies inside the text it was made from and describes its own range.
void expectCardsInsideText(const std::vector<WritingReviewSuggestion>& cards,
                           std::u16string_view text, std::int64_t base, std::string_view rule) {
  for (const WritingReviewSuggestion& card : cards) {
    // The checks go from bounds to content: substr() throws when its start lies past the end, and
    // a negative start or length turns into a huge unsigned value. ASSERT leaves only this
    // function, so a caller that loops must ask for fatal failures itself.
    const std::int64_t local = card.targetRange.location - base;
    ASSERT_GE(local, 0) << rule << " in " << utf8(text);
    ASSERT_GE(card.targetRange.length, 0) << rule;
    ASSERT_LE(local + card.targetRange.length, static_cast<std::int64_t>(text.size()))
        << rule << " in " << utf8(text);
    EXPECT_EQ(card.originalText, text.substr(local, card.targetRange.length)) << rule;
    ASSERT_EQ(card.options.size(), 1u) << rule;
  }
}

TEST(QuoteRuleSet, RandomMixesGiveCardsInsideTheText) {
  std::mt19937 random(20260611u);
  std::uniform_int_distribution<std::int64_t> bases(0, 5000);
  for (int round = 0; round < 10000; ++round) {
    // Text and base come from one engine, text first; swapping the two draws would change the
    // later mixes.
    const std::u16string text = random_mix::quoteMix(random);
    const std::int64_t base = bases(random);
    const ProofreadRuleScan scan(text, base);
    std::vector<WritingReviewSuggestion> all;
    for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
      std::vector<WritingReviewSuggestion> cards = rule.run(scan);
      expectCardsInsideText(cards, text, base, rule.name);
      all.insert(all.end(), cards.begin(), cards.end());
    }
    const std::vector<WritingReviewSuggestion> finished = finishPunctuationPass(all, text, base);
    expectCardsInsideText(finished, text, base, "the finished pass");
    // A fatal failure inside the helper does not end this test, so without this line a broken rule
    // could repeat its message for up to 10000 rounds.
    if (HasFatalFailure()) return;
  }
}

// The text with every line feed preceded by a carriage return.
std::u16string withCRLF(std::u16string_view text) {
  std::u16string out;
  for (char16_t unit : text) {
    // Expects LF-only input, as a line end that is already CRLF would get a second carriage
    // return.
    if (unit == u'\n') out += u'\r';
    out += unit;
  }
  return out;
}

// Where a location of the LF text lies in its CRLF form.
std::int64_t crlfLocation(std::u16string_view lf, std::int64_t location) {
  // Each line feed before the location adds one unit. In "a\nb", location 2 becomes 3, while
  // location 1, the line feed itself, stays 1 and so points at the carriage return in front of it.
  // The location must lie between 0 and the length of the text.
  return location + std::count(lf.begin(), lf.begin() + location, u'\n');
}

TEST(QuoteRuleSet, CRLFLineEndsGiveTheSameCardsAsLF) {
  const std::u16string text =
      u"She nodded.\u201D He checked the lock.\n"
      u"She said, \u201CWe leave at dawn, she said.\n"
      u"\u201CWait\u2026,\u201D she said.\n"
      u"She said \u201Cstop\u201D.   \n"
      u"\u201CWait\u201D, she said.\n"
      u"\u201CStop. you're scaring me.\u201D\n"
      u"\u201CWait,\u201D \u201Cthen go.\u201D\n"
      u"She stopped. \u201Cwhy now?\u201D\n"
      u"\u201CHello,\u201D she said.\u201D\n"
      u"He left\u201D and ran.\n"
      u"The status said \u201COffline\u201D but the light stayed green.\n"
      u"\u201CI don't know... she looked away, \u201Cmaybe later.\u201D\n"
      u"\u201CCome here Petra.\u201D\n"
      u"\u201CWait Petra you forgot this.\u201D\n"
      u"\u201CTell me Oskar why you left.\u201D\n"
      u"\u201CWhere are you going Petra?\u201D\n"
      u"\u201CDid you lock the door Oskar.\u201D\n"
      u"\u201CIt has mud on the hem Petra.\u201D\n"
      u"\u201CYou are safe now Petra.\u201D\n"
      u"\u201CI'm fine,\u201D she shrugged.\n"
      u"Petras phone buzzed. Petra ignored it.\n"
      u"\u201CWhere are you going,\u201D she asked.\n"
      u"She asked, \u201CWhere did it go,\u201D and looked away.\n"
      u"\u201CYou're leaving\u201D she asked.\u201D\n"
      u"\u201CWhere are you going\u201D he asked.\n"
      u"\u201CWhere are you going\u201D he asked\n"
      u"\u201CWhere are you going\u201D he asked?\n"
      u"She wondered why the door was open?\n"
      u"I still do not know why did I trust it?\n"
      u"\u201CI'm leaving,\u201D she said, which surprised everyone?\n"
      u"Where did you go.\n"
      u"Did you see it.\n"
      u"\u201CWhat are you doing\u201D she asked.\n"
      u"You saw it, didn't you.\n"
      u"\u201COkay yes, I will.\u201D\n"
      u"Truth, what scares you?\n"
      u"\u201CNo it didn\u2019t.\u201D\n"
      u"Mrs. Hale said with her voice breaking.\n"
      u"She said, \u201CWe leave at dawn.\n";
  const std::u16string crlf = withCRLF(text);
  const ProofreadRuleScan lfScan(text, 0);
  const ProofreadRuleScan crlfScan(crlf, 0);
  // Counts rules, not cards, for the floor at the end: with 20 rules, at least 15 must give a
  // card. Multiplying instead of dividing there keeps the ratio exact.
  size_t rulesWithCards = 0;
  for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
    SCOPED_TRACE(rule.name);
    const std::vector<WritingReviewSuggestion> lf = rule.run(lfScan);
    const std::vector<WritingReviewSuggestion> cr = rule.run(crlfScan);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(lf.size(), cr.size());
    rulesWithCards += lf.empty() ? 0 : 1;
    for (size_t i = 0; i < lf.size(); ++i) {
      // The same card, its line feeds led by carriage returns, and no other carriage return.
      EXPECT_EQ(cr[i].targetRange.location, crlfLocation(text, lf[i].targetRange.location))
          << utf8(lf[i].originalText);
      // The end is mapped on its own instead of comparing lengths, since a range grows by one unit
      // in the CRLF text for each line feed it spans.
      EXPECT_EQ(cr[i].targetRange.end(), crlfLocation(text, lf[i].targetRange.end()))
          << utf8(lf[i].originalText);
      EXPECT_EQ(cr[i].options[0].replacement, withCRLF(lf[i].options[0].replacement))
          << utf8(lf[i].options[0].replacement);
      EXPECT_EQ(cr[i].title, lf[i].title);
    }
  }
  // The fixture gives most rules something to compare.
  EXPECT_GE(rulesWithCards * 4, quoteAndDialogueRules().size() * 3);
}

}  // namespace
}  // namespace wrenloft
