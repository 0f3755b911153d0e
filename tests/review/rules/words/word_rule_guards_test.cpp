/*
 * Pins the guards that word rules ask before they report a hit: whether a word is in capitals,
 * where its sentence starts, which quotation it touches, and whether it belongs to a sign or a
 * product name. Each test passes hand-written sentences with locations counted in UTF-16 units,
 * usually found by searching for the hit's text. The cases mostly come in near pairs, so that one
 * changed detail flips the answer. The final test swaps the process-wide ICU locale and puts it
 * back before it checks the results.
 */
#include "review/rules/words/word_rule_guards.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

// Gives the first occurrence, compared with case. A part that does not occur comes out as -1,
// because npos is cast to a signed number.
std::int64_t at(const std::u16string& text, std::u16string_view part) {
  return static_cast<std::int64_t>(text.find(part));
}

TEST(WordRuleGuards, AllCapsWordLooksOnlyAtLetters) {
  struct Case {
    std::u16string word;
    bool expected;
  };
  // Marks, digits and hyphens neither help nor hurt: "TWENTY-ONE" passes in spite of its hyphen
  // and E with a combining accent passes too. At least one letter is needed, so "42", a lone dash
  // and the empty word fail.
  for (const Case& c : std::vector<Case>{{u"DON'T", true},
                                         {u"OK", true},
                                         {u"I", true},
                                         {u"\u00C9", true},
                                         {u"E\u0301T\u00C9", true},
                                         {u"Don't", false},
                                         {u"42", false},
                                         {u"\u2014", false},
                                         {u"", false},
                                         {u"TWENTY-ONE", true}}) {
    EXPECT_EQ(isAllCapsWord(c.word), c.expected) << std::string(c.word.begin(), c.word.end());
  }
}

TEST(WordRuleGuards, SentenceStartCountsTheUnitJustBefore) {
  const std::u16string text = u"Stop.Go now";
  EXPECT_EQ(sentenceStartForWordRules(5, text), 5);   // right after "Stop."
  EXPECT_EQ(sentenceStartForWordRules(8, text), 5);
  EXPECT_EQ(sentenceStartForWordRules(4, u"no break at all"), 0);
  EXPECT_EQ(sentenceStartForWordRules(0, text), 0);
  // The location is clamped to the text's end. Going back from there, the line break at 4 is met
  // before the full stop at 3, so the sentence starts at 5.
  EXPECT_EQ(sentenceStartForWordRules(99, u"One.\nTwo"), 5);  // past the end reads from the end
  EXPECT_EQ(sentenceStartForWordRules(3, u""), 0);
}

TEST(WordRuleGuards, QuotedSpans) {
  const std::u16string text = u"a \"EXIT NOW\" b \"ok\" c \u201Cdone";
  const std::int64_t first = at(text, u"\"EXIT");
  // The opening quote is at 2 and the closing one at 11, so the span is {2, 10} with both quote
  // marks counted.
  EXPECT_EQ(quotedSpanOverlappingMatch(first, {first + 1, 4}, text), (Range16{first, 10}));
  EXPECT_EQ(quotedSpanOverlappingMatch(first, {first + 11, 2}, text), std::nullopt);  // after it
  EXPECT_EQ(quotedSpanOverlappingMatch(at(text, u"\u201C"), {at(text, u"done"), 4}, text),
            std::nullopt);  // never closed
  EXPECT_EQ(quotedSpanOverlappingMatch(-1, {0, 3}, text), std::nullopt);
  EXPECT_EQ(quotedSpanOverlappingMatch(0, {0, 3}, u"\"a\nb\""), std::nullopt);  // line break

  EXPECT_TRUE(isAllCapsQuotedSpan({first, 10}, text));
  // Four capital letters are the least that count, which keeps short quoted abbreviations from
  // passing as signs.
  EXPECT_FALSE(isAllCapsQuotedSpan({0, 5}, u"\"ABC\""));   // three letters
  EXPECT_TRUE(isAllCapsQuotedSpan({0, 6}, u"\"ABCD\""));
  EXPECT_FALSE(isAllCapsQuotedSpan({0, 6}, u"\"ABcD\""));
  EXPECT_FALSE(isAllCapsQuotedSpan({0, 2}, u"\"\""));
}

TEST(WordRuleGuards, SignOrLabelText) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string hit;
    bool expected;
  };
  // Several rows differ by one detail. After a note, "she read" makes the quotation sign text
  // while "she said" does not, and an earlier quotation on the line counts after "wrote" but not
  // after "said". A sentence end or a line break between the sign word and the hit cuts the link.
  const std::vector<Case> cases = {
      {"a sign said in the hit's clause", u"The sign said dont touch it.", u"dont", true},
      {"the sign's sentence ended before the hit", u"The sign fell. Dont touch it.", u"Dont", false},
      {"written on", u"It was written on the wall: dont", u"dont", true},
      {"filed under", u"She filed under dont", u"dont", true},
      {"quotation of four capitals", u"He yelled \"DONT MOVE\" twice.", u"DONT", true},
      {"quotation of three capitals only", u"He yelled \"DNT\" twice.", u"DNT", false},
      {"read out after a note", u"She found a note. \"dont wait,\" she read.", u"dont", true},
      {"said out after a note", u"She found a note. \"dont wait,\" she said.", u"dont", false},
      {"a quote on an earlier line", u"The sign read \"x\nand dont", u"dont", false},
      {"after a quotation written on the same line", u"She wrote \"hi\" and dont stop.", u"dont", true},
      {"after a quotation said on the same line", u"She said \"hi\" and dont stop.", u"dont", false},
      {"a caption of two words before read", u"\"dont\", the caption read.", u"dont", false},
  };
  for (const Case& c : cases) {
    const std::int64_t location = at(c.text, c.hit);
    EXPECT_EQ(isInSignOrLabelText(location, static_cast<std::int64_t>(c.hit.size()), c.text),
              c.expected)
        << c.behaviour;
  }
  // The sign is named only after the hit here, and that does not count.
  EXPECT_FALSE(isInSignOrLabelText(0, 4, u"dont, the sign said"));
}

TEST(WordRuleGuards, ProductOrLabelNameUsesSubstrings) {
  struct Case {
    std::u16string text;
    std::u16string owner;
    std::u16string next;
    bool expected;
  };
  // "subtitle" holds "title" and "unnamed" holds "name", and both are accepted. The owner and the
  // next word must each begin with a capital, and an empty next word gives false.
  for (const Case& c : std::vector<Case>{{u"the subtitle: Doctors Bag", u"Doctors", u"Bag", true},
                                         {u"an unnamed Doctors Bag", u"Doctors", u"Bag", true},
                                         {u"the product label Dogs Leash", u"Dogs", u"Leash", true},
                                         {u"the product name doctors Bag", u"doctors", u"Bag", false},
                                         {u"the product name Doctors bag", u"Doctors", u"bag", false},
                                         {u"a plain Doctors Bag", u"Doctors", u"Bag", false},
                                         {u"called Doctors", u"Doctors", u"", false}}) {
    const Range16 owner{at(c.text, c.owner), static_cast<std::int64_t>(c.owner.size())};
    EXPECT_EQ(isProductOrLabelName(owner, c.next, c.text), c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

// Under Turkish rules "SIGN SAID" would lower-case to "sıgn saıd" and miss the sign; and a
// dotted capital I before the hit must not move the look-back.
TEST(WordRuleGuards, IgnoreATurkishProcessLocaleAndLongerLowerCaseForms) {
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  // The default locale belongs to the whole process, so it is changed just for the two guard
  // calls.
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  const std::u16string shouted = u"THE SIGN SAID dont touch.";
  const bool signGuard = isInSignOrLabelText(at(shouted, u"dont"), 4, shouted);
  // Each U+0130 becomes two units under language-neutral lower-casing, so the lowered text is
  // three units longer than the original and its offsets no longer line up.
  const std::u16string dotted = u"\u0130\u0130\u0130 The sign said dont touch.";
  const bool dottedGuard = isInSignOrLabelText(at(dotted, u"dont"), 4, dotted);
  // The results were stored first so that the old locale is back before they are checked and
  // before other tests run.
  icu::Locale::setDefault(previous, status);
  EXPECT_TRUE(signGuard);
  EXPECT_TRUE(dottedGuard);
}

}  // namespace
}  // namespace wrenloft
