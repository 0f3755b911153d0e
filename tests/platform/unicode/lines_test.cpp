/*
 * Checks how text divides into lines and paragraphs, both by looking up the bounds around a range
 * and by walking the text from its start. CRLF counts as one break, and U+2028 ends a line but not
 * a paragraph. The two ways differ on a text that ends in a break: the lookup finds an empty last
 * line there, while the walk yields none.
 */
#include "platform/unicode/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::platform {
namespace {

TEST(Lines, BoundsOfTheLinesARangeTouches) {
  const std::u16string text = u"ab\r\ncd\ref\u2028gh\u2029\nij\u0085";
  //                           0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
  struct Case {
    const char* name;
    Range16 range;
    // Holds the start, the end without the break and the end with it: "ab" and CRLF give {0, 2,
    // 4}.
    LineBounds line;
    LineBounds paragraph;
  };
  // The end of a range is exclusive: {0, 4} stops where the second line starts and stays on the
  // first, while {1, 4} includes unit 4 and takes in both.
  const Case cases[] = {
      {"first line", {1, 0}, {0, 2, 4}, {0, 2, 4}},
      {"on the CR of a CRLF", {2, 0}, {0, 2, 4}, {0, 2, 4}},
      {"between the CR and the LF", {3, 0}, {0, 2, 4}, {0, 2, 4}},
      {"lone CR", {5, 0}, {4, 6, 7}, {4, 6, 7}},
      {"line separator breaks the line but not the paragraph", {8, 0}, {7, 9, 10}, {7, 12, 13}},
      {"paragraph separator then LF are two breaks", {13, 0}, {13, 13, 14}, {13, 13, 14}},
      {"NEL at the end", {15, 0}, {14, 16, 17}, {14, 16, 17}},
      {"empty range at the very end after a break", {17, 0}, {17, 17, 17}, {17, 17, 17}},
      {"range ending right after a break stays on its line", {0, 4}, {0, 2, 4}, {0, 2, 4}},
      {"range ending inside a CRLF takes the whole break", {1, 2}, {0, 2, 4}, {0, 2, 4}},
      {"range over two lines", {1, 4}, {0, 6, 7}, {0, 6, 7}},
      {"range beyond the text is clamped", {15, 100}, {14, 16, 17}, {14, 16, 17}},
      {"negative location is clamped", {-4, 1}, {0, 2, 4}, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineBounds(text, c.range), c.line) << c.name;
    EXPECT_EQ(paragraphBounds(text, c.range), c.paragraph) << c.name;
  }
  EXPECT_EQ(lineRange(u"abc", {3, 0}), (Range16{0, 3}));  // end of a text without a final break
  EXPECT_EQ(lineRange(u"", {0, 0}), (Range16{0, 0}));
}

TEST(Lines, EnumerationKeepsEveryBreakAsRead) {
  struct Case {
    std::u16string text;
    std::vector<LineBounds> lines;
  };
  // Each line starts where the one before ended, break included, so no unit is lost or counted
  // twice.
  const Case cases[] = {
      {u"", {}},
      {u"\n", {{0, 0, 1}}},
      {u"a", {{0, 1, 1}}},
      {u"a\r\n", {{0, 1, 3}}},
      {u"a\n\nb", {{0, 1, 2}, {2, 2, 3}, {3, 4, 4}}},
      {u"\r\r\n\n", {{0, 0, 1}, {1, 1, 3}, {3, 3, 4}}},
      {u"x\u2028y", {{0, 1, 2}, {2, 3, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.text), c.lines);
  EXPECT_EQ(paragraphs(u"x\u2028y\u2029z"), (std::vector<LineBounds>{{0, 3, 4}, {4, 5, 5}}));

  int visited = 0;
  // Returning false ends the walk: the second call gives 2 < 2, so the third line is not visited.
  forEachLine(u"1\n2\n3\n", [&](const LineBounds&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(lineBreakLengthAt(u"a\r\nb", 1), 2);
  EXPECT_EQ(lineBreakLengthAt(u"a\r\nb", 0), 0);
}

}  // namespace
}  // namespace wrenloft::platform
