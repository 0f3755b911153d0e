/*
 * Tests the small helpers behind the word rules directly, without building cards: the homophone
 * swap, the checks that excuse a correct phrase or doubling, the sentence lookup and the carrying
 * over of capitals. Inputs are a match or a range plus the full text, because many of these
 * answers depend on the words around the match. Ranges are found by searching the text for the
 * matched words, so a case stays readable and needs no counted offsets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/regex_word_rules.h"
#include "review/rules/words/word_rule_cards.h"

namespace wrenloft {
namespace {

using platform::Range16;

std::int64_t at(std::u16string_view text, std::u16string_view part) {
  return static_cast<std::int64_t>(text.find(part));
}

// The length is that of the part itself, and the location is its first occurrence, so the wanted
// part must not appear earlier in the text.
Range16 rangeOf(std::u16string_view text, std::u16string_view part) {
  return {at(text, part), static_cast<std::int64_t>(part.size())};
}

TEST(RegexWordRuleHelpers, HomophoneSwapKeepsTypedCaseAndApostrophes) {
  struct Case {
    std::u16string match;
    std::optional<std::u16string> expected;
  };
  // An empty optional means the match has no fix. "apart  of" with two blanks and "everyday" with
  // a tab end that way: these phrases are recognised only with a single blank.
  for (const Case& c : std::vector<Case>{{u"could loose", u"could lose"},
                                         {u"Don\u2019t breath", u"Don\u2019t breathe"},
                                         {u"Breath", u"Breathe"},
                                         {u"apart of", u"a part of"},
                                         {u"Apart of", u"A part of"},
                                         {u"apart  of", std::nullopt},
                                         {u"Everyday she", u"Every day she"},
                                         {u"everyday\tshe", std::nullopt},
                                         {u"anything else", std::nullopt}}) {
    EXPECT_EQ(WordCleanupRules::homophoneSwapReplacement(c.match), c.expected)
        << std::string(c.match.begin(), c.match.end());
  }
  // Every whole-word occurrence is swapped; the first one decides the capital.
  EXPECT_EQ(WordCleanupRules::replaceWholeWordKeepingCase(u"loose", u"lose", u"Loose loose loosely"),
            u"Lose Lose loosely");
  // The word is taken literally. Read as a pattern, the dot in "a.b" would also match "acb", and
  // both words would be replaced.
  EXPECT_EQ(WordCleanupRules::replaceWholeWordKeepingCase(u"a.b", u"x", u"acb a.b"), u"acb x");
  EXPECT_EQ(WordCleanupRules::replaceWholeWordKeepingCase(u"none", u"x", u"text"), u"text");
}

TEST(RegexWordRuleHelpers, CloseFollowedByObject) {
  const std::u16string door = u"a way to close the door";
  const std::u16string edge = u"way to close to the edge";
  // The range covers the whole phrase, and the answer depends on what follows it. "the door" is
  // something to close, so the phrase is correct as typed; "to the edge" is not, so "too close"
  // can still be suggested.
  EXPECT_TRUE(WordCleanupRules::isCloseFollowedByObject(u"Close", rangeOf(door, u"way to close"), door));
  EXPECT_FALSE(WordCleanupRules::isCloseFollowedByObject(u"close", rangeOf(edge, u"way to close"), edge));
  EXPECT_FALSE(WordCleanupRules::isCloseFollowedByObject(u"loud", rangeOf(door, u"way to close"), door));
  // Nothing follows the match here, so there is no object.
  EXPECT_FALSE(WordCleanupRules::isCloseFollowedByObject(u"close", {0, 5}, u"close"));
}

TEST(MissingToHelpers, SentenceOpeningAboutSeries) {
  struct Case {
    std::u16string text;
    std::u16string match;
    bool expected;
  };
  // The match must open a sentence and be followed by a comma and another "about"; a blank before
  // the comma is allowed. The second "about" of a series fails because it does not open the
  // sentence, and "and" in place of the comma fails too.
  for (const Case& c : std::vector<Case>{{u"about ask, about answer", u"about ask", true},
                                         {u"No. about ask , about it", u"about ask", true},
                                         {u"about ask, about answer", u"about answer", false},
                                         {u"She was about ask, about it", u"about ask", false},
                                         {u"about ask and about it", u"about ask", false}}) {
    const Range16 match = rangeOf(c.text, c.match);
    EXPECT_EQ(ProofreadEngine::isSentenceOpeningAboutSeries(match.location, match.length, c.text),
              c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(DoubledWordHelpers, AllowedDoublings) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string doubling;  // as written; the word is its first copy in lower case
    bool expected;
  };
  // The surroundings decide, not the word alone. "had had" is correct before "enough" but not
  // before "dinner" or at the end, and "to To" needs a capitalised word next. A quotation excuses
  // a doubling only when a label word leads into it, the quotation is closed, and the doubling
  // lies inside it.
  const std::vector<Case> cases = {
      {"that that", u"I know that that works.", u"that that", true},
      {"read read", u"He read read it.", u"read read", true},
      {"had had enough", u"She had had enough.", u"had had", true},
      {"had had at the end", u"She had had", u"had had", false},
      {"had had dinner", u"She had had dinner.", u"had had", false},
      {"to To + capital", u"Go to To Kill", u"to To", true},
      {"to To + small word", u"Go to To kill", u"to To", false},
      {"the the", u"Pass the the salt.", u"the the", false},
      {"quote after a label word", u"The menu line \u201Cthe the\u201D stays.", u"the the", true},
      {"quote without a label word", u"He said \u201Cthe the\u201D twice.", u"the the", false},
      {"curly quote closed before the match", u"The sign \u201Cx\u201D the the.", u"the the", false},
      {"straight quote never closed", u"The label \"the the", u"the the", false},
      {"the phrase + word", u"Write the phrase the the out.", u"the the", true},
      {"called in quotes", u"A dog called \u201Cbo\u201D bo bo.", u"bo bo", true},
      {"the line alone", u"Keep the line as as written.", u"as as", true},
      {"the fixed job sentence", u"Every had had a different job.", u"had had", true},
  };
  for (const Case& c : cases) {
    // The helper expects the bare word in lower case, so "to To" is passed as "to" while the range
    // still covers both copies.
    std::u16string word = c.doubling.substr(0, c.doubling.find(u' '));
    for (char16_t& unit : word) {
      if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    // Searches from the end, so the last copy of the doubling is the one tested.
    const Range16 match{static_cast<std::int64_t>(c.text.rfind(c.doubling)),
                        static_cast<std::int64_t>(c.doubling.size())};
    EXPECT_EQ(WordCleanupRules::isAllowedDoubling(word, match, c.text), c.expected) << c.behaviour;
  }
}

TEST(DoubledWordHelpers, SentenceAroundAndPreviousNonSpace) {
  const std::u16string text = u"One. Two three\nFour? Five";
  // The sentence runs from just after the previous break through its own closing mark, so the
  // leading blank and the final line break are both part of it.
  EXPECT_EQ(WordCleanupRules::sentenceTextAroundRange(rangeOf(text, u"three"), text), u" Two three\n");
  EXPECT_EQ(WordCleanupRules::sentenceTextAroundRange(rangeOf(text, u"Five"), text), u" Five");
  EXPECT_EQ(WordCleanupRules::sentenceTextAroundRange({0, 3}, text), u"One.");
  EXPECT_EQ(WordCleanupRules::previousNonSpaceUnit(at(text, u"Four"), text), u'e');
  // Location 3 is the line feed itself, and only the three units before it are looked at. All are
  // blanks, so there is no answer.
  EXPECT_EQ(WordCleanupRules::previousNonSpaceUnit(3, u" \t\r\nabc"), std::nullopt);
  EXPECT_EQ(WordCleanupRules::previousNonSpaceUnit(0, text), std::nullopt);
}

TEST(WordRuleCards, CarryingTypedCase) {
  struct Case {
    std::u16string typed;
    std::u16string fix;
    std::u16string expected;
  };
  for (const Case& c : std::vector<Case>{{u"dogs", u"dog's", u"dog's"},
                                         {u"Dogs", u"dog's", u"Dog's"},
                                         {u"DOGS", u"dog's", u"DOG'S"},
                                         {u"everyones badge", u"Everyone\u2019s badge", u"everyone\u2019s badge"},
                                         {u"Everyones", u"everyone\u2019s", u"Everyone\u2019s"},
                                         {u"\u00E9l", u"\u00C9l", u"\u00E9l"},
                                         {u"x", u"", u""}}) {
    EXPECT_EQ(WordRuleCards::carryingTypedCase(c.typed, c.fix), c.expected)
        << std::string(c.typed.begin(), c.typed.end());
  }
}

}  // namespace
}  // namespace wrenloft
