/*
 * Checks reviewExcerpt with one table of passages and expected excerpts. Tabs and line feeds turn
 * into spaces, the ends are trimmed, and a passage of more than 150 user-perceived characters is
 * cut and gets three dots. The long passages repeat one letter, so each sits exactly at the limit
 * or just past it.
 */
#include "review/rules/text/review_excerpt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

std::u16string repeated(char16_t unit, size_t count) { return std::u16string(count, unit); }

TEST(ReviewExcerpt, FlattensTrimsAndCutsByUserPerceivedCharacters) {
  const std::u16string emoji = u"\U0001F600";      // two UTF-16 units, one character
  const std::u16string accented = u"e\u0301";      // two code points, one character
  struct Case {
    const char* behaviour;
    std::u16string passage;
    std::u16string expected;
  };
  // In the accent row, 148 letters, the accented letter and the emoji make 150 characters in 152
  // UTF-16 units, so only the final b is cut. In the last row the cut falls after the blank, which
  // is then trimmed before the dots are added.
  const std::vector<Case> cases = {
      {"tab and line feed become single spaces", u"a\tb\nc", u"a b c"},
      {"carriage return stays", u"a\rb", u"a\rb"},
      {"blanks and breaks trimmed at both ends", u"  \n hi \t\r\n", u"hi"},
      {"exactly 150 characters come back whole", repeated(u'a', 150), repeated(u'a', 150)},
      {"151 characters are cut to 150 plus dots", repeated(u'a', 151),
       repeated(u'a', 150) + u"..."},
      {"an emoji is one character", repeated(u'a', 149) + emoji, repeated(u'a', 149) + emoji},
      {"an emoji past 150 is cut", repeated(u'a', 150) + emoji, repeated(u'a', 150) + u"..."},
      {"a combining accent stays with its letter",
       repeated(u'a', 148) + accented + emoji + u"b",
       repeated(u'a', 148) + accented + emoji + u"..."},
      {"the cut text is trimmed again", repeated(u'a', 149) + u" b", repeated(u'a', 149) + u"..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reviewExcerpt(c.passage), c.expected) << c.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft
