#include "review/rules/splits/splits_text.h"

#include "platform/unicode/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wrenloft::splits_text {
namespace {

// The skipping phrase search must answer exactly as a plain substring search: phrases at either
// end, overlapping near misses, units that share a low byte with a phrase unit, surrogates.
TEST(SplitsText, PhraseSearchAnswersAsAPlainSubstringSearch) {
  const std::vector<std::u16string> texts = {
      u"", u"a", u"abab", u"the client spreadsheet, but the internal tracker",
      u"aaaaaaaaaaaaaaaaab", u"abcabcabdabcabcabe", u"caf\u00E9 \u0161ign \u2019quoted\u2019 \U0001F600 end",
      u"\u0161\u0161\u0161x\u0161\u0161\u0161", u"name\u0165itle title", u"dates, while the internal"};
  const std::vector<std::u16string> phrases = {
      u"", u"a", u"ab", u"aab", u"abab", u"aaab", u"aaaaab", u"abcabd", u"abcabe", u"abcabf",
      u"internal tracker", u"the client", u"tracker!", u"\u2019quoted\u2019", u"\U0001F600 end",
      u"\u0161\u0161x", u"\u0161\u0161\u0161\u0161", u"s\u0161\u0161", u"\u0165itle", u"eitle", u"dates, while",
      u"abcabcabdabcabcabe", u"abcabcabdabcabcabex"};
  for (std::size_t t = 0; t < texts.size(); ++t) {
    for (std::size_t p = 0; p < phrases.size(); ++p) {
      EXPECT_EQ(containsPlain(texts[t], phrases[p]), texts[t].find(phrases[p]) != std::u16string::npos)
          << "text " << t << ", phrase " << p;
    }
  }
  // Every phrase of a generated text over a small alphabet (many partial matches), and phrases
  // that are not there.
  std::u16string generated;
  std::uint32_t state = 7;
  for (int i = 0; i < 600; ++i) {
    state = state * 1103515245u + 12345u;
    generated += static_cast<char16_t>(u'a' + (state >> 16) % 3);
  }
  for (std::size_t length = 4; length <= 12; ++length) {
    for (std::size_t at = 0; at + length <= 200; at += 3) {
      std::u16string phrase = generated.substr(at, length);
      EXPECT_TRUE(containsPlain(generated, phrase));
      phrase.back() = static_cast<char16_t>(phrase.back() + 0x100);
      EXPECT_FALSE(containsPlain(generated, phrase));
      phrase.back() = u'a' + static_cast<char16_t>((phrase.back() - 0x100 - u'a' + 1) % 3);
      EXPECT_EQ(containsPlain(generated, phrase), generated.find(phrase) != std::u16string::npos);
    }
  }
}

// Where the text holds no unit that folds to an ASCII letter but the letter itself, the ASCII
// search answers as the pattern engine's case-insensitive literal search.
TEST(SplitsText, AsciiCaseInsensitiveSearchAnswersAsTheLiteralSearch) {
  const std::vector<std::u16string> texts = {
      u"", u"He did it In Order To win", u"which Meant that", u"WHICH MEANT THAT", u"which  meant that",
      u"in order\u00A0to", u"caf\u00E9 \u00C9t\u00E9 \u201Cin order to\u201D", u"inorder to in order t",
      u"\u00C0 which meant tha", u"\u2014in ORDER to\u2014"};
  const std::vector<std::u16string> phrases = {u"which meant that", u"in order to", u"e", u"caf", u"t"};
  for (const std::u16string& text : texts) {
    ASSERT_TRUE(foldsAsciiLettersOnlyFromAscii(text));
    for (const std::u16string& phrase : phrases) {
      EXPECT_EQ(containsAsciiCaseInsensitive(text, phrase), platform::containsCaseInsensitive(text, phrase));
    }
  }
  // Units whose case folding gives ASCII letters (or may) keep the text on the pattern engine.
  for (const std::u16string text : {u"\u212Aelvin", u"stra\u00DFe", u"\uFB01ne", u"\u0130stanbul", u"\u017Fo"}) {
    EXPECT_FALSE(foldsAsciiLettersOnlyFromAscii(text));
  }
}

}  // namespace
}  // namespace wrenloft::splits_text
