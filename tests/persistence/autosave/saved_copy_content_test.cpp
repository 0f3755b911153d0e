/*
 * Checks how document text is judged for saved copies: counting words and characters, spotting
 * text with little information, deciding whether content is worth keeping, comparing two versions
 * for shrinkage or growth, and cutting previews. The helpers build documents and texts of a known
 * size, so many limits are tested from both sides, one word or character apart.
 */
#include "persistence/saved_copy_content.h"

#include <vector>

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

WrenloftDocument document(std::u16string body, std::u16string notes = u"") {
  WrenloftDocument document;
  document.body = std::move(body);
  document.notes = std::move(notes);
  return document;
}

// Joins the words with single blanks and leaves none at the end, so words(100, u"abab") has 400 +
// 99 = 499 characters. A count of 0 gives an empty text.
std::u16string words(int count, std::u16string_view word = u"word") {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += u' ';
    text += word;
  }
  return text;
}

const std::u16string kProse =
    u"The harbour lights came on one by one while Mara counted the boats that had not returned. "
    u"She knew the names of every crew, and the names of their children, and what each of them "
    u"would say when the last mooring stayed empty through the night and into the grey morning.";

TEST(SavedCopyContentTest, WordsAndSignalCharactersCountScalarsBetweenBlanks) {
  EXPECT_EQ(wordCount(u"  one\ttwo\n\nthree\u00A0four "), 4) << "a no-break space separates words too";
  EXPECT_EQ(documentWordCount(document(u"one two", u"three")), 3);
  EXPECT_EQ(removingWhitespaceScalars(u" a b\u2028c\n"), u"abc");
  EXPECT_EQ(savedCopySignalCharacterCount(document(u"ab \U0001F600", u"c")), 4) << "an emoji is one scalar";
}

TEST(SavedCopyContentTest, LowInformationTexts) {
  EXPECT_FALSE(isLowInformationText(std::u16string(199, u'a'))) << "too short to judge";
  EXPECT_TRUE(isLowInformationText(std::u16string(200, u'a')));
  EXPECT_TRUE(isLowInformationText(words(100, u"abab"))) << "fewer than four distinct characters";
  std::u16string dominant(190, u'z');
  dominant += u"abcdefghij";
  EXPECT_TRUE(isLowInformationText(dominant)) << "one character is 95% of the text";
  EXPECT_FALSE(isLowInformationText(kProse.substr(0, 300)));
  // Four distinct letters get past the distinct-character rule, so with 1,300 characters the
  // entropy decides. The first 900 have the same mix and differ only in length.
  std::u16string lowEntropy;
  for (int i = 0; i < 130; ++i) lowEntropy += u"aaaaaaabcd";  // 70% one letter, entropy about 1.36
  EXPECT_TRUE(isLowInformationText(lowEntropy));
  EXPECT_FALSE(isLowInformationText(lowEntropy.substr(0, 900))) << "entropy is only judged from 1,000 on";
}

TEST(SavedCopyContentTest, MeaningfulContent) {
  struct Case {
    const char* name;
    WrenloftDocument document;
    bool meaningful;
  };
  // The long words mix two letters and stay below 200 characters, so the low-information check
  // does not decide them. The 300 k's are long enough for a single word but fail that check.
  const std::vector<Case> cases = {
      {"blank", document(u"  \n", u"\t"), false},
      {"two short words", document(u"Hi there!"), true},
      {"seven signal characters", document(u"Hi there"), false},
      {"one short word", document(u"Hellothere"), false},
      {"one word of 79 characters", document(std::u16string(40, u'a') + std::u16string(39, u'b')), false},
      {"one word of 80 characters", document(std::u16string(40, u'a') + std::u16string(40, u'b')), true},
      {"fewer than eight signal characters", document(u"a b c"), false},
      {"keyboard mashing", document(std::u16string(300, u'k')), false},
      {"prose in the notes only", document(u"", kProse), true},
  };
  for (const auto& test : cases) EXPECT_EQ(isMeaningfulSavedCopyContent(test.document), test.meaningful) << test.name;
}

TEST(SavedCopyContentTest, ShrinkAndGrowth) {
  // A drop to exactly a quarter counts, 25 words of 100, but 26 does not. With only 99 words
  // before, even losing everything does not count.
  EXPECT_TRUE(savedCopyIsSharpShrink(document(words(100)), document(words(25))));
  EXPECT_FALSE(savedCopyIsSharpShrink(document(words(100)), document(words(26))));
  EXPECT_FALSE(savedCopyIsSharpShrink(document(words(99)), document(u"")));

  // Either limit is enough by itself: 500 one-letter words come to only 999 characters with their
  // blanks, and 3,000 x's are a single word.
  EXPECT_TRUE(savedCopyIsSignificantGrowth(document(u""), document(words(500, u"a"))));
  EXPECT_FALSE(savedCopyIsSignificantGrowth(document(u""), document(words(499, u"a"))));
  EXPECT_TRUE(savedCopyIsSignificantGrowth(document(u""), document(std::u16string(3000, u'x'))));
  EXPECT_FALSE(savedCopyIsSignificantGrowth(document(u""), document(std::u16string(2999, u'x'))));
}

TEST(SavedCopyContentTest, PreviewsCollapseBlanksAndKeep220Characters) {
  EXPECT_EQ(savedCopyPreviewText(u"  # Title\n\n  First   line\t"), u"# Title First line");
  // Each round adds two UTF-16 units, 460 in all, so a limit counted in units would stop at 220
  // and keep only 110 letters.
  std::u16string accented;
  for (int i = 0; i < 230; ++i) accented += u"e\u0301";
  const std::u16string preview = savedCopyPreviewText(accented);
  EXPECT_EQ(preview.size(), 440u) << "220 characters, each a letter with its mark";
}

}  // namespace
}  // namespace wrenloft
