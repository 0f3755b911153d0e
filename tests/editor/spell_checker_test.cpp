// The words spelling checks, and the dictionary's answers, kept per word, following what the
// writer adds.
#include <gtest/gtest.h>

#include "editor/spell_checker.h"

#include "platform/unicode/scripts.h"

namespace wrenloft {
namespace {

using platform::Range16;

// The words the ranges of `text` hold.
std::vector<std::u16string> wordsOf(std::u16string_view text, const std::vector<Range16>& ranges) {
  std::vector<std::u16string> out;
  for (const Range16& word : ranges) {
    // substr throws when the location is past the end, so a range outside the text fails the test
    // instead of giving an empty word.
    out.emplace_back(text.substr(static_cast<std::size_t>(word.location), static_cast<std::size_t>(word.length)));
  }
  return out;
}

std::vector<std::u16string> checkedWords(std::u16string_view text, Range16 range) {
  return wordsOf(text, spellingWords(text, range));
}

TEST(SpellCheckerTest, EmphasisAndStrongMarkersAreNeverPartOfTheCheckedWord) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> words;
  };
  using W = std::vector<std::u16string>;
  // An underscore separates words even where it marks no emphasis, so snake_case gives two, while
  // an apostrophe between letters does not split. A part with a digit is left out whole: 2nd gives
  // nothing, and of place_4 only place remains.
  const std::vector<Case> cases = {
      {"underscore emphasis", u"_You_ did _not_ go.", W{u"You", u"did", u"not", u"go"}},
      {"asterisk emphasis", u"*You* did *not* go.", W{u"You", u"did", u"not", u"go"}},
      {"strong of either kind", u"__Never__ and **ever**", W{u"Never", u"and", u"ever"}},
      {"strong emphasis of either kind", u"___this___ ***that***", W{u"this", u"that"}},
      {"markers nested", u"*_both_* _**ways**_", W{u"both", u"ways"}},
      {"emphasis over several words", u"_quite a few words_", W{u"quite", u"a", u"few", u"words"}},
      {"an apostrophe stays inside", u"_don't_ and __can't__", W{u"don't", u"and", u"can't"}},
      {"an underscore joining two parts", u"snake_case", W{u"snake", u"case"}},
      {"emphasis inside a word", u"un_frigging_believable", W{u"un", u"frigging", u"believable"}},
      {"underscores alone", u"___ and __ _", W{u"and"}},
      {"digits keep a part out", u"_2nd_ place_4 again", W{u"place", u"again"}},
      {"letters beyond ASCII", u"_caf\u00e9_ na\u00efve", W{u"caf\u00e9", u"na\u00efve"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkedWords(c.text, {0, static_cast<int64_t>(c.text.size())}), c.words) << c.name;
  }

  // Ranges are offsets into the whole text, also for a part of it.
  const std::u16string text = u"One line.\nThe _second_ line.";
  // The range asks for 100 units from 10, but the text ends at 28, so it is cut there. The marker
  // at 14 is left out, which puts "second" at 15 with length 6.
  EXPECT_EQ(spellingWords(text, {10, 100}), (std::vector<Range16>{{10, 3}, {15, 6}, {23, 4}}));
}

TEST(SpellCheckerTest, UnderscoreEmphasisIsCheckedWithoutItsMarkers) {
  SpellChecker checker;
  // Whether a dictionary exists depends on the machine, so its absence skips the test rather than
  // failing it.
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  const std::u16string text = u"_You_ did __not__ see the _zorbleflick_.";
  // The invented word starts at 27, behind its marker at 26. The other words must stay unmarked
  // although underscores surround two of them.
  EXPECT_EQ(checker.misspelledRanges(text, {0, static_cast<int64_t>(text.size())}),
            (std::vector<Range16>{{27, 11}}));
}

TEST(SpellCheckerTest, AWordTheWriterAddsIsNoLongerMisspelled) {
  SpellChecker checker;
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  const std::u16string text = u"The zorbleflick and the blimquade sat by the sea.";
  // The range is one unit longer than the 49-unit text, which must do no harm. This first call
  // also gets both words judged, so the later calls show whether an answer already given is
  // replaced.
  ASSERT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{4, 11}, {24, 9}}));
  EXPECT_TRUE(checker.isCorrect(u"sea"));

  // Ignoring and learning follow each other on the same checker: the first must clear one word and
  // leave the other marked, the second must clear what remains.
  checker.ignoreWord(u"zorbleflick");
  EXPECT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{24, 9}}));
  checker.learnWord(u"blimquade");
  EXPECT_TRUE(checker.misspelledRanges(text, {0, 50}).empty());
}

// A dictionary judges the words of its own language's scripts only: an English one calls no
// Hebrew, Arabic or Chinese word misspelled, and still finds the Latin misspellings beside them.
TEST(SpellCheckerTest, WordsInAScriptTheDictionaryDoesNotCoverAreNotMarked) {
  SpellChecker checker;
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  // The expected words hold for English only; a dictionary for another language covers other
  // scripts and would judge these rows differently.
  if (checker.language() != "en_US") GTEST_SKIP() << "the cases are written for an English dictionary";
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> marked;
  };
  using W = std::vector<std::u16string>;
  // Scripts are judged word by word, not for the whole text, so Hebrew on both sides does not hide
  // "quibbrell". In the last row emphasis markers surround both words, and neither they nor the
  // Hebrew may be marked.
  const std::vector<Case> cases = {
      {"a Latin misspelling", u"The keeper climbd the stairs.", W{u"climbd"}},
      {"Hebrew", u"\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4 \u05D1\u05DE\u05D3\u05E8\u05D2\u05D5\u05EA.", W{}},
      {"Arabic", u"\u0635\u0639\u062F \u0627\u0644\u062D\u0627\u0631\u0633 \u0627\u0644\u062F\u0631\u062C.", W{}},
      {"Han", u"\u5B88\u706F\u4EBA\u722C\u4E0A\u4E86\u697C\u68AF\u3002", W{}},
      {"Hebrew beside a Latin misspelling", u"\u05E9\u05DC\u05D5\u05DD quibbrell \u05E2\u05D5\u05DC\u05DD", W{u"quibbrell"}},
      {"Arabic and Han beside correct English", u"The \u0643\u062A\u0627\u0628 and \u4E66 are here.", W{}},
      {"emphasised Hebrew", u"_\u05E9\u05DC\u05D5\u05DD_ and *glorpwhistle*", W{u"glorpwhistle"}},
  };
  for (const Case& c : cases) {
    // Ranges are turned back into words so that a failure shows text rather than offsets.
    EXPECT_EQ(wordsOf(c.text, checker.misspelledRanges(c.text, {0, static_cast<int64_t>(c.text.size())})), c.marked)
        << c.name;
  }
}

TEST(SpellCheckerTest, ADictionaryCoversTheScriptsOfItsLanguage) {
  // Works from the language name alone, with no SpellChecker, so this test also runs where no
  // dictionary is installed.
  const auto covers = [](const char* language, std::u16string_view word) {
    return platform::isWrittenInScripts(word, platform::scriptsOfLanguage(language));
  };
  EXPECT_TRUE(covers("en_US", u"na\u00EFve"));
  // An apostrophe is shared between scripts and must not make a Latin word count as foreign.
  EXPECT_TRUE(covers("en_US", u"don't"));
  EXPECT_FALSE(covers("en_US", u"\u05E9\u05DC\u05D5\u05DD"));
  EXPECT_FALSE(covers("en_US", u"\u043C\u0438\u0440"));  // Cyrillic
  EXPECT_TRUE(covers("he_IL", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"));  // with its points
  EXPECT_FALSE(covers("he_IL", u"hello"));
  EXPECT_TRUE(covers("ar", u"\u0643\u062A\u0627\u0628"));
  EXPECT_TRUE(covers("ru_RU", u"\u043C\u0438\u0440"));
  // A language can need several scripts: this word mixes Han, Hiragana and Katakana, and all three
  // have to be covered.
  EXPECT_TRUE(covers("ja", u"\u65E5\u672C\u3072\u3089\u30AB\u30BF"));
  // A language ICU does not know leaves every word to the dictionary.
  EXPECT_TRUE(platform::scriptsOfLanguage("").empty());
  // An empty set means no restriction. If it meant that nothing is covered, an unknown language
  // would leave no word to be checked.
  EXPECT_TRUE(platform::isWrittenInScripts(u"\u05E9\u05DC\u05D5\u05DD", {}));
}

}  // namespace
}  // namespace wrenloft
