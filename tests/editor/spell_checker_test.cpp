// The words spelling checks, and the dictionary's answers, kept per word, following what the
// writer adds.
#include <gtest/gtest.h>

#include "editor/spell_checker.h"

namespace wrenloft {
namespace {

using platform::Range16;

std::vector<std::u16string> checkedWords(std::u16string_view text, Range16 range) {
  std::vector<std::u16string> out;
  for (const Range16& word : spellingWords(text, range)) {
    out.emplace_back(text.substr(static_cast<std::size_t>(word.location), static_cast<std::size_t>(word.length)));
  }
  return out;
}

TEST(SpellCheckerTest, EmphasisAndStrongMarkersAreNeverPartOfTheCheckedWord) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> words;
  };
  using W = std::vector<std::u16string>;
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
  EXPECT_EQ(spellingWords(text, {10, 100}), (std::vector<Range16>{{10, 3}, {15, 6}, {23, 4}}));
}

TEST(SpellCheckerTest, UnderscoreEmphasisIsCheckedWithoutItsMarkers) {
  SpellChecker checker;
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  const std::u16string text = u"_You_ did __not__ see the _zorbleflick_.";
  EXPECT_EQ(checker.misspelledRanges(text, {0, static_cast<int64_t>(text.size())}),
            (std::vector<Range16>{{27, 11}}));
}

TEST(SpellCheckerTest, AWordTheWriterAddsIsNoLongerMisspelled) {
  SpellChecker checker;
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  const std::u16string text = u"The zorbleflick and the blimquade sat by the sea.";
  ASSERT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{4, 11}, {24, 9}}));
  EXPECT_TRUE(checker.isCorrect(u"sea"));

  checker.ignoreWord(u"zorbleflick");
  EXPECT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{24, 9}}));
  checker.learnWord(u"blimquade");
  EXPECT_TRUE(checker.misspelledRanges(text, {0, 50}).empty());
}

}  // namespace
}  // namespace wrenloft
