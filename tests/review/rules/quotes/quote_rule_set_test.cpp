/*
 * Holds the whole set of quote and dialogue rules to properties that do not depend on one rule's
 * wording. The built-in patterns must compile, cards made from random quote mixes must lie inside
 * their text, and a text with CRLF line ends must give the same cards as its LF twin. The last two
 * tests build a ProofreadRuleScan once per text and run each rule over that scan, so a rule added
 * to quoteAndDialogueRules is covered without a change here.
 */
#include "review/rules/quote_dialogue_rule_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/punctuation_post_filter.h"
#include "review/rules/quotes/random_quote_mix.h"
#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::utf8;

TEST(QuoteRuleSet, EveryBuiltInPatternCompiles) {
  for (const platform::BuiltinRegexFailure& failure : platform::compileAllBuiltinRegexes()) {
    ADD_FAILURE() << failure.source << ": " << failure.error;
  }
}

// Every card lies inside the text it was made from and describes its own range.
void expectCardsInsideText(const std::vector<WritingReviewSuggestion>& cards,
                           std::u16string_view text, std::int64_t base, std::string_view rule) {
  // The order of the checks matters: substr throws when its start lies past the end, so the range
  // is asserted before the original text is compared. With base 1000, a card at 1004 of length 2
  // must describe units 4 and 5 of the text.
  for (const WritingReviewSuggestion& card : cards) {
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
  // The fixed seed repeats the same sequence on each run, so a failing round can be reached again.
  std::mt19937 random(20260611u);
  // A varying base shows up a rule that reports offsets in the text instead of offsets in the
  // document.
  std::uniform_int_distribution<std::int64_t> bases(0, 5000);
  for (int round = 0; round < 10000; ++round) {
    const std::u16string text = random_mix::quoteMix(random);
    const std::int64_t base = bases(random);
    const ProofreadRuleScan scan(text, base);
    std::vector<WritingReviewSuggestion> all;
    for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
      std::vector<WritingReviewSuggestion> cards = rule.run(scan);
      expectCardsInsideText(cards, text, base, rule.name);
      all.insert(all.end(), cards.begin(), cards.end());
    }
    // The cards of all the rules go through the final pass together, and what comes out must still
    // fit the text and carry one option each.
    const std::vector<WritingReviewSuggestion> finished = finishPunctuationPass(all, text, base);
    expectCardsInsideText(finished, text, base, "the finished pass");
    // A failed ASSERT in the helper returns from the helper alone, so the test has to stop itself
    // here or go on through the remaining rounds.
    if (HasFatalFailure()) return;
  }
}

// The text with every line feed preceded by a carriage return.
std::u16string withCRLF(std::u16string_view text) {
  std::u16string out;
  for (char16_t unit : text) {
    if (unit == u'\n') out += u'\r';
    out += unit;
  }
  return out;
}

// A CRLF location moved back to the LF text.
std::int64_t lfLocation(std::u16string_view crlf, std::int64_t location) {
  // Subtracts the carriage returns before the location. In a, CR, LF, b the letter b is at 3 and
  // maps to 2. Offsets 1 and 2, on either side of the carriage return, both map to 1.
  std::int64_t carriageReturns = 0;
  for (std::int64_t i = 0; i < location; ++i) carriageReturns += crlf[i] == u'\r' ? 1 : 0;
  return location - carriageReturns;
}

std::u16string withoutCR(std::u16string_view text) {
  std::u16string out;
  for (char16_t unit : text) {
    if (unit != u'\r') out += unit;
  }
  return out;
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
      u"She said, \u201CWe leave at dawn.\n";
  const std::u16string crlf = withCRLF(text);
  const ProofreadRuleScan lfScan(text, 0);
  const ProofreadRuleScan crlfScan(crlf, 0);
  // A total over all the rules, not a count for each. It keeps the test from passing on empty card
  // lists alone.
  size_t compared = 0;
  for (const NamedPunctuationRule& rule : quoteAndDialogueRules()) {
    SCOPED_TRACE(rule.name);
    const std::vector<WritingReviewSuggestion> lf = rule.run(lfScan);
    const std::vector<WritingReviewSuggestion> cr = rule.run(crlfScan);
    // Equal sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(lf.size(), cr.size());
    compared += lf.size();
    for (size_t i = 0; i < lf.size(); ++i) {
      const std::int64_t start = lfLocation(crlf, cr[i].targetRange.location);
      const std::int64_t end = lfLocation(crlf, cr[i].targetRange.end());
      EXPECT_EQ(start, lf[i].targetRange.location) << utf8(lf[i].originalText);
      EXPECT_EQ(end, lf[i].targetRange.end()) << utf8(lf[i].originalText);
      // A replacement may carry a line end over from its text, so the carriage returns are taken
      // out before the comparison.
      EXPECT_EQ(withoutCR(cr[i].options[0].replacement), lf[i].options[0].replacement);
      EXPECT_EQ(cr[i].title, lf[i].title);
    }
  }
  // The fixture gives most rules something to compare.
  EXPECT_GE(compared, quoteAndDialogueRules().size());
}

}  // namespace
}  // namespace wrenloft
