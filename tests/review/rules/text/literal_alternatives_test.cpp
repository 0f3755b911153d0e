/*
 * Checks a search that tells whether at least one of a set of literals occurs in a text, comparing
 * units exactly and ignoring word borders.
 */
#include "review/rules/text/literal_alternatives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

TEST(LiteralAlternatives, FindsAnyLiteralAnywhere) {
  // The literals start with different kinds of unit, and "help " ends in a blank that has to match
  // too, so "helpful" does not count.
  const LiteralAlternatives words{u"fix", u"help ", u".md", u"~/", u"\u2019s", u"\u00e9t\u00e9"};
  struct Case {
    const char* behaviour;
    std::u16string text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"a literal at the start", u"fix it", true},
      {"a literal at the very end", u"notes.md", true},
      {"a literal inside a word", u"prefixed", true},
      {"a literal cut off by the end", u"the hel", false},
      {"the space a literal holds is needed", u"helpful", false},
      {"a literal starting with a non-ASCII unit", u"Mara\u2019s", true},
      {"non-ASCII units inside a literal", u"l\u2019\u00e9t\u00e9", true},
      {"comparison is exact: no case folding", u"FIX", false},
      {"a partial match followed by the full one", u"~ ~/home", true},
      {"an empty text", u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(words.occursIn(c.text), c.expected) << c.behaviour;

  // A set without literals finds nothing, while an empty literal occurs even in an empty text.
  EXPECT_FALSE(LiteralAlternatives{}.occursIn(u"anything"));
  EXPECT_TRUE(LiteralAlternatives{u""}.occursIn(u""));
}

}  // namespace
}  // namespace wrenloft
