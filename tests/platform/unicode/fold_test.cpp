/*
 * Checks two ways of finding text: a folded search that ignores case and accents, and a literal
 * search that ignores only case. Folding may drop or add units, so folded text can carry a map
 * back to the original, and hits are given as ranges of the original text. Hits do not overlap,
 * and an empty query finds nothing.
 */
#include "platform/unicode/fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/search.h"

namespace wrenloft::platform {
namespace {

TEST(Fold, CaseAndDiacriticsFoldAway) {
  struct Case {
    std::u16string text, folded;
  };
  const Case cases[] = {
      {u"", u""},
      {u"HÉLLO World", u"hello world"},
      {u"He\u0301llo", u"hello"},
      {u"Straße", u"strasse"},
      {u"İ", u"i"},
      {u"Ångström", u"angstrom"},
      {u"ПРИВЕТ Ёж", u"привет еж"},
      {u"\u0301abc", u"abc"},
      {u"— …", u"— …"},
      {u"\U0001F600", u"\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldCaseAndDiacritics(c.text), c.folded);
    // The fold that also keeps a source map must produce the same text as the plain one.
    EXPECT_EQ(foldWithSourceMap(c.text).text, c.folded);
  }
}

TEST(Fold, SourceMapLeadsBackToTheOriginalUnits) {
  // Original units are X 0, e 1, accent 2, ß 3 and the emoji 4 to 5; folded ones are x 0, e 1, s
  // 2, s 3 and the emoji 4 to 5.
  const FoldedText folded = foldWithSourceMap(u"Xe\u0301ß\U0001F600");
  ASSERT_EQ(folded.text, u"xess\U0001F600");
  EXPECT_EQ(folded.sourceRange({1, 1}), (Range16{1, 2}));  // the e takes its dropped accent along
  EXPECT_EQ(folded.sourceRange({2, 2}), (Range16{3, 1}));  // both s come from one ß
  EXPECT_EQ(folded.sourceRange({3, 1}), (Range16{3, 1}));
  EXPECT_EQ(folded.sourceRange({4, 2}), (Range16{4, 2}));
  EXPECT_EQ(folded.sourceRange({0, 99}), (Range16{0, 6}));
  EXPECT_EQ(folded.sourceRange({6, 0}), (Range16{6, 0}));
}

TEST(Fold, OccurrencesIgnoreCaseAndAccentsAndNeverOverlap) {
  struct Case {
    const char* name;
    std::u16string text, query;
    std::vector<Range16> hits;
  };
  // Hits are measured in the original, so "cafe" finds five units where the accent is a separate
  // mark. A query that folds to nothing counts as empty.
  const Case cases[] = {
      {"accent and case", u"Café CAFE cafe\u0301!", u"cafe", {{0, 4}, {5, 4}, {10, 5}}},
      {"accented query", u"resume résumé", u"RÉSUMÉ", {{0, 6}, {7, 6}}},
      {"inside words", u"Приветпривет", u"привет", {{0, 6}, {6, 6}}},
      {"after a hit the search goes on at its end", u"aaaa", u"aa", {{0, 2}, {2, 2}}},
      {"em dash", u"a—b — c", u"—", {{1, 1}, {4, 1}}},
      {"expansion matches whole", u"Straße STRASSE", u"strasse", {{0, 6}, {7, 7}}},
      {"half of an expansion does not match", u"ß", u"s", {}},
      {"empty query", u"abc", u"", {}},
      {"query of only marks", u"abc", u"\u0301", {}},
      {"astral", u"x\U0001F600y\U0001F600", u"\U0001F600", {{1, 2}, {4, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(foldedRanges(c.text, c.query), c.hits) << c.name;
}

TEST(Search, CaseInsensitiveLiteralOccurrences) {
  EXPECT_EQ(caseInsensitiveRanges(u"The THE the. a+b", u"the"), (std::vector<Range16>{{0, 3}, {4, 3}, {8, 3}}));
  EXPECT_EQ(caseInsensitiveRanges(u"a+b A+B", u"a+b"), (std::vector<Range16>{{0, 3}, {4, 3}}));  // literal
  EXPECT_EQ(caseInsensitiveRanges(u"café cafe", u"CAFÉ"), (std::vector<Range16>{{0, 4}}));  // accents count
  EXPECT_EQ(caseInsensitiveRanges(u"aaa", u"aa"), (std::vector<Range16>{{0, 2}}));
  // The range covers units 3 to 8, so the first "the", which starts at 2, is not a hit.
  EXPECT_EQ(caseInsensitiveRanges(u"x the the", u"the", {3, 6}), (std::vector<Range16>{{6, 3}}));
  EXPECT_TRUE(caseInsensitiveRanges(u"abc", u"").empty());
  // The hit is seven units long for a query of six, since ß matches SS.
  EXPECT_EQ(firstCaseInsensitiveRange(u"STRASSE", u"straße"), (Range16{0, 7}));
  EXPECT_EQ(firstCaseInsensitiveRange(u"abc", u"d"), std::nullopt);
  EXPECT_TRUE(containsCaseInsensitive(u"Hello, World", u"WORLD"));
  EXPECT_FALSE(containsCaseInsensitive(u"Hello", u"\\E"));
}

}  // namespace
}  // namespace wrenloft::platform
