/*
 * Checks small string routines with fixed inputs: splitters that cut a text into pieces, a routine
 * that capitalizes the first character, and a search for the last occurrence of a character. The
 * splitter tests send the same text through several variants, so the results show which characters
 * each one treats as separators.
 */
#include "review/rules/text/review_string_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using Pieces = std::vector<std::u16string>;

TEST(ReviewStringRoutines, SplittersDifferOnlyInWhatSeparates) {
  const std::u16string dontStop = u"don\u2019t-stop";
  EXPECT_EQ(stringSplitIntoWordsWithApostrophesAndHyphens(dontStop), Pieces{dontStop});
  EXPECT_EQ(stringSplitIntoWordsWithApostrophes(dontStop), (Pieces{u"don\u2019t", u"stop"}));
  EXPECT_EQ(stringSplitOnNonLetters(dontStop), (Pieces{u"don", u"t", u"stop"}));

  // Three stops in a row leave no empty pieces between them. The blank before "what" stays,
  // because pieces aren't trimmed.
  EXPECT_EQ(stringSplitOnSentenceMarks(u"Wait... what?"), (Pieces{u"Wait", u" what"}));
  EXPECT_EQ(stringSplitOnNonAlphanumerics(u"Room 101"), (Pieces{u"Room", u"101"}));
  EXPECT_EQ(stringSplitOnNonLetters(u"Room 101"), Pieces{u"Room"});

  // Letters of any script, with their combining marks, stay whole.
  EXPECT_EQ(stringSplitOnNonLetters(u"Cre\u0300me br\u00fbl\u00e9e"),
            (Pieces{u"Cre\u0300me", u"br\u00fbl\u00e9e"}));
  EXPECT_EQ(stringSplitOnNonLetters(u""), Pieces{});
  EXPECT_EQ(stringSplitOnNonLetters(u" ,.- "), Pieces{});
  EXPECT_EQ(stringSplitIntoWordsWithApostrophes(u"it's 'quoted'"), (Pieces{u"it's", u"'quoted'"}));
}

TEST(ReviewStringRoutines, CapitalizedFirstLetterMapsOneCharacter) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {u"", u""},
      {u"\u00e9lan", u"\u00c9lan"},
      {u"\u00dfa", u"SSa"},
      {u"e\u0301lan", u"E\u0301lan"},
      {u"already Capital", u"Already Capital"},
      {u"\u201Cquoted", u"\u201Cquoted"},
      {u"istanbul", u"Istanbul"},  // root locale: no dotted capital I
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capitalizedFirstLetter(c.text), c.expected);
  }
}

TEST(ReviewStringRoutines, LastIndexOfCharacter) {
  // The quotes are at 2 and 4, and the later index is returned.
  EXPECT_EQ(stringLastIndexOfCharacter(u'"', u"a \"b\" c"), std::optional<int64_t>(4));
  EXPECT_EQ(stringLastIndexOfCharacter(u'"', u"none"), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
