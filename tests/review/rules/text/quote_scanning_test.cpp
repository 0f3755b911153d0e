/*
 * Checks the helpers that read double quotes and the text around them: which quote is still open,
 * whether one opens speech, whether a speech tag stands beside it, and where the current sentence
 * starts. Locations count UTF-16 units, and the tests pass some outside the text on purpose.
 * Speech is judged from the neighbouring units and words, so most cases vary one of these at a
 * time. The last test changes the process locale and has to restore it.
 */
#include "review/rules/text/quote_scanning.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <optional>
#include <string>
#include <vector>

#include "review/rules/text/review_text_units.h"

namespace wrenloft::QuoteScanning {
namespace {

// Offset of the first occurrence of `needle`, so cases read as text rather than numbers.
int64_t at(std::u16string_view text, std::u16string_view needle) {
  // A needle that does not occur gives npos, which turns into -1, so each needle must be part of
  // its text.
  return static_cast<int64_t>(text.find(needle));
}

TEST(QuoteScanning, LastUnclosedQuoteReportsTheInnermostOpenCharacter) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::optional<int64_t> expected;
  };
  // Code is left out when deciding whether a quote is open, yet the reported place is the last
  // occurrence of that character in the full text. That is why the last row gives 5, inside the
  // code span, and not 0. With two opening curly quotes and one closing, the answer is likewise
  // the later one, at 3.
  const std::vector<Case> cases = {
      {"an open curly quote", u"He said \u201Cgo.", 8},
      {"balanced quotes", u"\u201CGo,\u201D he said. \"Now.\"", std::nullopt},
      {"quotes only inside a fenced block", u"```\n\u201Cgo\n```\nplain", std::nullopt},
      {"quotes only inside a code span", u"use `\"` here", std::nullopt},
      {"three straight quotes report the third", u"\"a\" and \"b", 8},
      {"two opening and one closing report the second opening", u"\u201Ca \u201Cb\u201D c", 3},
      {"a stray closing quote is ignored", u"a\u201D b", std::nullopt},
      {"the last occurrence is found even inside code",
       u"\u201Cgo `\u201C`", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lastUnclosedQuoteLocation(c.text), c.expected) << c.behaviour;
  }
}

TEST(QuoteScanning, QuoteNestingStepKeepsTheOpenQuotesInnermostLast) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string open;
  };
  const std::vector<Case> cases = {
      {"a straight quote inside a curly one", u"\u201Ca \"b", u"\u201C\""},
      {"a second straight quote closes the first", u"\"a\" b", u""},
      {"a curly closing quote does not close a straight one", u"\"a\u201D", u"\""},
      {"a stray curly closing quote changes nothing", u"a\u201D \u201Cb", u"\u201C"},
      {"a curly closing quote closes only the innermost curly one", u"\u201Ca \u201Cb\u201D", u"\u201C"},
      {"single quotes are not double quotes", u"\u2018a' b", u""},
  };
  for (const Case& c : cases) {
    std::vector<char16_t> open;
    for (char16_t unit : c.text) {
      // The result says whether the unit is a double quote, not whether the stack changed, so a
      // stray closing quote still gives true.
      EXPECT_EQ(stepQuoteNesting(open, unit), review_text::isDoubleQuote(unit)) << c.behaviour;
    }
    EXPECT_EQ(std::u16string(open.begin(), open.end()), c.open) << c.behaviour;
  }
}

TEST(QuoteScanning, PreviousNonBlankAndTrimmedEnd) {
  // The search begins before the location: from 5 it passes the blank at 3 and the line break at 4
  // and stops at the full stop at 2.
  EXPECT_EQ(previousNonBlankCharacter(5, u"ab. \n x"), std::optional<char16_t>(u'.'));
  EXPECT_EQ(previousNonBlankCharacter(0, u"ab"), std::nullopt);
  EXPECT_EQ(previousNonBlankCharacter(3, u" \t\n"), std::nullopt);
  EXPECT_EQ(previousNonBlankCharacter(99, u"ab "), std::optional<char16_t>(u'b'));
  // A surrogate half counts as non-blank and is returned.
  EXPECT_EQ(previousNonBlankCharacter(3, u"\U0001F600 "), std::optional<char16_t>(u'\xDE00'));

  // The result is an exclusive end, so it equals the length of the text without its trailing
  // blanks and is 0 when nothing else is there.
  EXPECT_EQ(trimmedEndLocation(u"Hi.\n\n"), 3);
  EXPECT_EQ(trimmedEndLocation(u""), 0);
  EXPECT_EQ(trimmedEndLocation(u" \u00A0\t"), 0);
  // The emoji takes two units, which makes the end 3 and not 2.
  EXPECT_EQ(trimmedEndLocation(u"x\U0001F600"), 3);
}

TEST(QuoteScanning, SpeechOpeningQuote) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    bool expected;
  };
  // Both sides must fit. Before the quote may stand the start of the text, a sentence end, or a
  // speech tag with its comma; after it must come a letter, a digit or an ellipsis. In "she
  // whispered softly," the adverb separates the verb from the comma, and the answer is false.
  const std::vector<Case> cases = {
      {"at the start of the text", u"\u201CGo now", true},
      {"after a sentence end", u"He left. \u201CGo now", true},
      {"after 'she said,'", u"she said, \u201CGo", true},
      {"blanks around the comma", u"she said , \u201CGo", true},
      {"after 'she whispered softly,'", u"she whispered softly, \u201CGo", false},
      {"after a colon", u"Note: \u201CGo", false},
      {"after a letter", u"word \u201CGo", false},
      {"an ellipsis may open speech", u"\u201C\u2026wait", true},
      {"a digit may open speech", u"\u201C42 more", true},
      {"nothing after the quote", u"Then \u201C  ", false},
      {"punctuation after the quote", u"\u201C(aside)", false},
      {"a closing curly quote never opens", u"\u201DGo", false},
  };
  for (const Case& c : cases) {
    // Takes the first double quote of whichever kind, so that the row with a closing curly quote
    // tests that quote itself.
    const int64_t quote = static_cast<int64_t>(c.text.find_first_of(u"\u201C\u201D\""));
    EXPECT_EQ(isSpeechOpeningQuote(quote, c.text), c.expected) << c.behaviour;
  }
  EXPECT_FALSE(isSpeechOpeningQuote(-1, u"\u201CGo"));
  // The text has three units, so 3 is the first location past its end.
  EXPECT_FALSE(isSpeechOpeningQuote(3, u"\u201CGo"));
}

TEST(QuoteScanning, SpeechTagsAroundAQuote) {
  const std::u16string tagged = u"\u201CGo,\u201D she said.";
  EXPECT_TRUE(isQuoteFollowedBySpeechTag(at(tagged, u"\u201D"), tagged));
  const std::u16string noStop = u"\u201CGo\u201D she said.";
  // The words after the quote match the passing case; the missing comma before the closing quote
  // alone changes the answer.
  EXPECT_FALSE(isQuoteFollowedBySpeechTag(at(noStop, u"\u201D"), noStop));
  const std::u16string beat = u"\u201CGo,\u201D she turned.";
  // Here the comma is present, but "turned" is not a verb of speaking.
  EXPECT_FALSE(isQuoteFollowedBySpeechTag(at(beat, u"\u201D"), beat));
  const std::u16string oneWord = u"\u201CGo,\u201D said";
  // A speaking verb alone after the quote is not enough for a tag.
  EXPECT_FALSE(isQuoteFollowedBySpeechTag(at(oneWord, u"\u201D"), oneWord));

  const std::u16string afterTag = u"He said.\u201CGo";
  // This check looks the other way, at the sentence that ends just before an opening quote.
  EXPECT_TRUE(followsSpeechTagSentence(at(afterTag, u"\u201C"), afterTag));
  const std::u16string afterBeat = u"He turned.\u201CGo";
  EXPECT_FALSE(followsSpeechTagSentence(at(afterBeat, u"\u201C"), afterBeat));
  // The window starts after the nearest boundary before the unit just before the quote.
  const std::u16string earlier = u"He said. Then she left.\u201CGo";
  // The sentence judged is "Then she left.", so the earlier "He said." must not count.
  EXPECT_FALSE(followsSpeechTagSentence(at(earlier, u"\u201C"), earlier));
  EXPECT_FALSE(followsSpeechTagSentence(0, u"\u201CGo"));
}

TEST(QuoteScanning, SentenceStartSkipsIndexZeroAndTheUnitBeforeTheLocation) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    int64_t location;
    int64_t expected;
  };
  // Boundaries are looked for from index 1 up to two units before the location. For location 7 in
  // "One. Two" that is 1 to 5, which finds the full stop at 3 and gives 4. Location 2 leaves
  // nothing to look at, so the start is 0.
  const std::vector<Case> cases = {
      {"the closing quote right after a stop is skipped", u"Go.\u201D Then", 3, 0},
      {"a boundary then a closing quote starts after the quote", u"A. B.\u201D C", 7, 6},
      {"a plain boundary", u"One. Two", 7, 4},
      {"index 0 is never a boundary", u".abc", 3, 0},
      {"locations below 3 give 0", u"a.b", 2, 0},
      {"a location past the end reads from the end", u"a. b", 40, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sentenceStartBefore(c.location, c.text), c.expected) << c.behaviour;
  }
}

TEST(QuoteScanning, QuoteCharactersKeepsOnlyDoubleQuotes) {
  // The kept marks stay in text order, and the curly single quotes are dropped.
  EXPECT_EQ(quoteCharacters(u"a \u201Cb\u201D \"c\" \u2018d\u2019"), u"\u201C\u201D\"\"");
  EXPECT_EQ(quoteCharacters(u"none"), u"");
}

TEST(QuoteScanning, ClosesQuotedSpanInSentence) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    int64_t length;
    bool expected;
  };
  // The length is that of the hit, and of the two lengths tried on the same text just 1 passes.
  // The final two rows differ only in the case of "Exit": four capitals make it a label, which
  // lifts the objection to earlier quotes.
  const std::vector<Case> cases = {
      {"a short quoted sentence", u"She said \u201CGo.\u201D now", 1, true},
      {"a hit of length 2", u"She said \u201CGo.\u201D now", 2, false},
      {"a quote after a comma", u"\u201CGo,\u201D she said", 1, false},
      {"content starting with a blank", u"She said \u201C Go.\u201D", 1, false},
      {"content without letters", u"She said \u201C42.\u201D", 1, false},
      {"another quote earlier in the sentence", u"A \"b\" c \u201CExit.\u201D", 1, false},
      {"an all-caps label passes despite earlier quotes", u"A \"b\" c \u201CEXIT.\u201D", 1, true},
  };
  for (const Case& c : cases) {
    // Searches from the end, so that the quote tested is the last closing one.
    const int64_t closing = static_cast<int64_t>(c.text.rfind(u'\u201D'));
    EXPECT_EQ(closesQuotedSpanInSentence(closing, c.length, c.text), c.expected) << c.behaviour;
  }
}

// Case mapping ignores the process locale: under Turkish rules "SAID" would lower-case to
// "saıd" and the tag would be missed.
TEST(QuoteScanning, LowerCasingIgnoresATurkishProcessLocale) {
  // The default locale belongs to the whole process, so the old one is kept here to be put back
  // for the tests that follow.
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  // The tag is in capitals and its verb contains an I, the letter that Turkish rules map to a
  // dotless one. The two checks each get such a text.
  const std::u16string text = u"SHE SAID, \u201CGo";
  const bool opens = isSpeechOpeningQuote(at(text, u"\u201C"), text);
  const std::u16string tagSentence = u"HE SAID.\u201CGo";
  const bool follows = followsSpeechTagSentence(at(tagSentence, u"\u201C"), tagSentence);
  // Restored before the expectations run, so that nothing after the two calls works under Turkish
  // rules.
  icu::Locale::setDefault(previous, status);
  EXPECT_TRUE(opens);
  EXPECT_TRUE(follows);
}

}  // namespace
}  // namespace wrenloft::QuoteScanning
