/*
 * Checks how text is split into user-perceived characters and into words, both given as UTF-16
 * ranges. Hand-made cases pin down single rules, a long random text is compared with ICU's own
 * character iterator, and lookups are tried inside and outside the text. One test segments other
 * text from within a callback, where the inner walk must leave the position of the outer one
 * alone.
 */
#include "platform/unicode/graphemes.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/words.h"

namespace wrenloft::platform {
namespace {

TEST(Graphemes, CountsUserPerceivedCharacters) {
  struct Case {
    const char* name;
    std::u16string text;
    size_t count;
  };
  const Case cases[] = {
      {"empty", u"", 0},
      {"ASCII", u"word,word", 9},
      {"CRLF is one", u"a\r\nb", 3},
      {"LF CR are two", u"\n\r", 2},
      {"combining marks join their base", u"e\u0301\u0302x", 2},
      {"mark after ASCII punctuation", u"-\u0301", 1},
      {"family emoji with joiners", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
      {"skin tone modifier", u"\U0001F44D\U0001F3FD!", 2},
      {"two flags", u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
      {"Hangul jamo", u"\u1100\u1161\u11A8", 1},
      {"lone surrogates count one each", std::u16string{char16_t(0xD800), u'a', char16_t(0xDC00)}, 3},
      {"Devanagari with a spacing mark", u"\u0915\u093F", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.name;
}

TEST(Graphemes, AgreesWithIcuOnMixedText) {
  // The ASCII shortcut must never change a boundary: compare against ICU on random mixes.
  const std::u16string pieces[] = {u"a", u" ", u"\r", u"\n", u"\r\n", u"\u0301", u"\u200D", u"é", u"\U0001F600",
                                   u"\U0001F1E9", u"\u1100", u"\u1161", u"\u0915", u"\u093F", u".", u"\t",
                                   u"’", u"—", u"©", u"\u203C", u"\u200C", u"\u2028", u"\u0600", u"\u02B0"};
  // The C++ standard fixes the output of mt19937, so this seed and the plain remainder below give
  // the same text on every run, and a failure can be repeated.
  std::mt19937 random(7);
  std::u16string text;
  for (int i = 0; i < 4000; ++i) text += pieces[random() % std::size(pieces)];

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> icu(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  ASSERT_TRUE(U_SUCCESS(status));
  // Refers to the units of text without copying them, and the iterator in turn reads from input,
  // so both must stay alive and unchanged through the loop.
  const icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
  icu->setText(input);
  std::vector<Range16> expected;
  // Each boundary closes one character and opens the next, so end moves into start until DONE.
  for (int32_t start = icu->first(), end = icu->next(); end != icu::BreakIterator::DONE; start = end, end = icu->next()) {
    expected.push_back({start, end - start});
  }
  EXPECT_EQ(graphemeRanges(text), expected);
  EXPECT_EQ(graphemeCount(text), expected.size());
  // Looked up by its last unit, which may be an LF or a combining mark, a character must still
  // give its full range.
  for (const Range16& r : {expected[10], expected[777], expected.back()}) {
    EXPECT_EQ(graphemeRangeAt(text, r.end() - 1), r);
  }
}

TEST(Graphemes, RangeAtAndNestedIteration) {
  // Nine units in four characters: a at 0, CRLF at 1, the emoji with its skin tone at 3, e with
  // its accent at 7.
  const std::u16string text = u"a\r\n\U0001F44D\U0001F3FDe\u0301";
  EXPECT_EQ(graphemeRangeAt(text, 0), (Range16{0, 1}));
  EXPECT_EQ(graphemeRangeAt(text, 2), (Range16{1, 2}));  // the LF of a CRLF
  EXPECT_EQ(graphemeRangeAt(text, 4), (Range16{3, 4}));  // inside an emoji sequence
  EXPECT_EQ(graphemeRangeAt(text, 7), (Range16{7, 2}));
  // Past the end the answer is an empty range at the end; a negative location counts as the start.
  EXPECT_EQ(graphemeRangeAt(text, 99), (Range16{9, 0}));
  EXPECT_EQ(graphemeRangeAt(text, -3), (Range16{0, 1}));
  EXPECT_EQ(graphemeRangeAt(u"", 0), (Range16{0, 0}));

  // A callback that segments other text on the same thread must not disturb the outer walk.
  std::vector<Range16> outer;
  forEachGrapheme(text, [&](Range16 r) {
    outer.push_back(r);
    EXPECT_EQ(graphemeCount(u"x\u0301y\U0001F600"), 3u);
    EXPECT_EQ(wordCount(u"two words"), 2u);
    return true;
  });
  EXPECT_EQ(outer, graphemeRanges(text));
  EXPECT_EQ(outer.size(), 4u);
}

TEST(Words, LocalisedWordsSkipSpacesAndPunctuation) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Range16> words;
  };
  // "3.5" is one word and its percent sign belongs to none. The word with the astral letter has
  // three letters but four units.
  const Case cases[] = {
      {"empty", u"", {}},
      {"punctuation only", u" — … !", {}},
      {"apostrophes stay inside a word", u"Don't say Hello’s", {{0, 5}, {6, 3}, {10, 7}}},
      {"numbers are words", u"in 2024, 3.5%", {{0, 2}, {3, 4}, {9, 3}}},
      {"hyphen splits", u"well-known", {{0, 4}, {5, 5}}},
      {"accented and astral text", u"café \U0001D400bc", {{0, 4}, {5, 4}}},
      {"Cyrillic", u"мир, друг", {{0, 3}, {5, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(wordRanges(c.text), c.words) << c.name;
  EXPECT_EQ(wordCount(u"one two\nthree"), 3u);
}

}  // namespace
}  // namespace wrenloft::platform
