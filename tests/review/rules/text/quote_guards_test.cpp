/*
 * Checks the guards that decide whether a hit sits inside a quotation and whether that quotation
 * is a label, sign or title instead of speech. The enclosing quotation is sought on one line; the
 * words before and after it then show what kind it is. The lead-in check has a shortened search
 * and a whole one, which are compared on generated texts. Two smaller checks cover open double
 * quotes before a location and phrases short enough for a label.
 */
#include "review/rules/text/quote_guards.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using platform::Range16;

TEST(QuoteGuards, EnclosingQuoteRangeStaysOnOneLine) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    int64_t location;
    std::optional<Range16> expected;
  };
  // Ranges include both quote marks: in the straight-quote row the marks stand at units 2 and 6,
  // giving {2, 5}. A location on the opening mark counts as inside, while one equal to the text's
  // length does not.
  const std::vector<Case> cases = {
      {"inside a curly quotation", u"\u201CGo.\u201D she", 2, Range16{0, 5}},
      {"at the opening quote itself", u"\u201CGo.\u201D she", 0, Range16{0, 5}},
      {"straight quotes open and close", u"x \"Hi.\" he", 5, Range16{2, 5}},
      {"an opening quote on the line before never pairs", u"\u201Ca\nb.\u201D x", 3, std::nullopt},
      {"no closing quote before the line ends", u"\u201Cab\ncd\u201D", 1, std::nullopt},
      {"outside any quotation", u"plain text", 3, std::nullopt},
      {"location at the end", u"\u201Cab\u201D", 4, std::nullopt},
      {"negative location", u"\u201Cab\u201D", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enclosingQuoteRange(c.location, c.text), c.expected) << c.behaviour;
  }
}

TEST(QuoteGuards, ArtifactLabelContext) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string_view hit;
    bool expected;
  };
  // The evidence may stand on either side of the quotation, as in "The sign read" before it or "is
  // the title" after it. The two "Dune" rows with a closing quote and further words differ just in
  // those words.
  const std::vector<Case> cases = {
      {"a sign that reads the quotation",
       u"The sign read \u201CClosed for repairs.\u201D Grandma said nothing.", u".", true},
      {"plain speech", u"\u201CFine.\u201D Grandma said.", u".", false},
      {"a quotation named after a document word", u"Read the essay \u201CFire.\u201D", u"\u201C", true},
      {"called a title after the closing quote",
       u"\u201CDune\u201D is the title of the book.", u"Dune", true},
      {"quoted exactly as printed", u"\u201CSALE\u201D was exactly as printed.", u"SALE", true},
      {"spoken, then a tag", u"\u201CDune\u201D he said.", u"Dune", false},
      {"no closing quote on the line", u"\u201CDune\nis the title", u"Dune", false},
      {"nothing after the closing quote", u"\u201CDune\u201D", u"Dune", false},
  };
  for (const Case& c : cases) {
    // The first occurrence is the hit, so in the sign row it is the full stop inside the
    // quotation. A hit missing from its text would turn into location -1.
    const auto location = static_cast<int64_t>(c.text.find(c.hit));
    EXPECT_EQ(isArtifactLabelContext(location, static_cast<int64_t>(c.hit.size()), c.text),
              c.expected)
        << c.behaviour;
  }
}

// The lead-in search skips what comes before the last sentence stop or line break: generated
// lead-ins of the patterns' words, stops, line breaks, colons and blanks (ASCII and not) give the
// same answer either way.
TEST(QuoteGuards, ScreenedLeadInTestAnswersAsTheWholeSearch) {
  const std::u16string_view pieces[] = {
      u"The sign", u"screen", u"label", u"book", u"chapter", u"read", u"said", u"changed to", u"titled", u"called",
      u"named", u"is", u"quoted", u"aloud:", u"essay", u"poem", u"Marta", u"the door", u"slowly", u" ", u" ", u"  ",
      u".", u"?", u"!", u"\n", u"\n\n", u":", u"\t", u"\u2003", u"\u2028", u"\u0301", u"\u00E9", u"\u201C", u"x"};
  std::mt19937 random(5u);
  int introduced = 0;
  for (int round = 0; round < 5000; ++round) {
    std::u16string leadIn;
    // Each lead-in joins one to nine pieces.
    for (int i = 1 + static_cast<int>(random() % 9); i > 0; --i) {
      leadIn += pieces[random() % std::size(pieces)];
      // A blank follows about half of the pieces, so words also run together and stops stand
      // directly against the next word.
      if (random() % 2) leadIn += u' ';
    }
    // Passing false searches the whole lead-in, which makes this the reference for the shortened
    // search.
    const bool whole = introducesQuotedArtifact(leadIn, false);
    EXPECT_EQ(introducesQuotedArtifact(leadIn), whole) << platform::utf16ToUtf8(leadIn);
    introduced += whole ? 1 : 0;
  }
  // Both answers must turn up in more than 5 percent of the 5000 rounds. Otherwise two searches
  // that hardly ever differ in their answer would agree without being tested.
  EXPECT_GT(introduced, 250);
  EXPECT_LT(introduced, 4750);
}

TEST(QuoteGuards, InsideDoubleQuotesCountsAllThreeKinds) {
  // The curly pair fills units 0 to 2 and the straight quote at unit 4 stays open. The units
  // before the location decide, so location 1 is inside, 3 is outside again, and 100 reads as the
  // end of the text.
  const std::u16string text = u"\u201Ca\u201D \"b c";
  EXPECT_FALSE(isInsideDoubleQuotes(0, text));
  EXPECT_FALSE(isInsideDoubleQuotes(-5, text));
  EXPECT_TRUE(isInsideDoubleQuotes(1, text));
  EXPECT_FALSE(isInsideDoubleQuotes(3, text));
  EXPECT_TRUE(isInsideDoubleQuotes(6, text));
  EXPECT_TRUE(isInsideDoubleQuotes(100, text));
}

TEST(QuoteGuards, ShortLabelPhrase) {
  struct Case {
    std::u16string phrase;
    bool expected;
  };
  // Eight words pass and nine do not. Length is not the sole test: "it looks like rain" has four
  // words and still fails. A number may serve as a word, but marks alone do not make a phrase.
  const std::vector<Case> cases = {
      {u"Back soon", true},
      {u"Taxes 2024", true},
      {u"one two three four five six seven eight", true},
      {u"one two three four five six seven eight nine", false},
      {u"it looks like rain", false},
      {u"call me because why", false},
      {u"", false},
      {u"...", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isShortLabelPhrase(c.phrase), c.expected);
  }
}

}  // namespace
}  // namespace wrenloft
