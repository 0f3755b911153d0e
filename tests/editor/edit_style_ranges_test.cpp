/*
 * Checks the text routines that decide how much of a document to restyle after an edit, along with
 * the helpers for outdenting, style signatures and heading descriptions. Most tests call a routine
 * on a small text and compare exact ranges, counted in UTF-16 units as a start and a length. The
 * fence search is also compared with a slower reference that reads line by line, over random
 * texts. Limits such as the 4,000-unit window and the 40,000-unit look back are built into the
 * texts, so changing a limit means recalculating them.
 */
#include "editor/edit_style_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/lines.h"

namespace wrenloft::editor {
namespace {

std::u16string repeated(char16_t c, size_t n) { return std::u16string(n, c); }

// Structure is the looser test: a heading needs one to six hashes and then a blank, while "#Tag",
// a lone hash or seven hashes count only as structure.
TEST(EditStylePredicatesTest, LinePredicates) {
  struct Case {
    const char* name;
    std::u16string line;
    bool heading;
    bool structure;
  };
  const std::vector<Case> cases = {
      {"six hashes and a blank", u"###### Six", true, true},
      {"seven hashes", u"####### Seven", false, true},
      {"hash then letter", u"#Tag", false, true},
      {"hash alone", u"#", false, true},
      {"plain prose", u"Plain words here.", false, false},
      {"ordered list marker", u"12. item", false, true},
      {"inline emphasis", u"some *word* here", false, true},
      {"link", u"see [x](y)", false, true},
      {"table cell", u"a | b", false, true},
      {"thematic break of underscores", u"___", false, true},
      {"blank line", u"   ", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isHeadingLine(c.line), c.heading) << c.name;
    EXPECT_EQ(lineHasMarkdownStructure(c.line), c.structure) << c.name;
  }
}

TEST(EditStylePredicatesTest, StructuralLineNearLooksOnlyAtTheLineStartForMarkers) {
  struct Case {
    const char* name;
    std::u16string text;
    int64_t location;
    bool expected;
  };
  // The same heading line is found from 3 but not from 12, as its marker must lie within eight
  // units. A fence has no such limit and is found from 20.
  const std::vector<Case> cases = {
      {"heading within eight units", u"# Heading text that is long", 3, true},
      {"heading beyond eight units", u"# Heading text that is long", 12, false},
      {"fence anywhere on its line", u"```swift and more words here", 20, true},
      {"thematic break", u"-----", 4, true},
      {"ordered item", u"3. item", 1, true},
      {"number without blank", u"3.item", 1, false},
      {"plain", u"plain", 0, false},
      {"empty text", u"", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStructuralLineNear(c.text, c.location), c.expected) << c.name;
}

TEST(EditStyleRangesTest, BoundedRangeCapsLongParagraphs) {
  // A 6,000-unit paragraph between two long ones: the 4,000-unit window is re-covered by it.
  const std::u16string six = repeated(u'm', 3000) + u"\n" + repeated(u'a', 5999) + u"\n" + repeated(u'z', 3000);
  const Range16 middle{3001, 6000};
  EXPECT_EQ(boundedEditStyleRange(six, {6000, 1}, false), middle);
  // Inside a 10,000-unit paragraph only the bare window remains.
  const std::u16string ten = repeated(u'm', 3000) + u"\n" + repeated(u'a', 9999) + u"\n" + repeated(u'z', 3000);
  // The paragraph runs from 3001 to 13001, too long to cover whole. The window starts 2,000 units
  // before the edit: 8000 becomes 6000, for a length of 4000.
  EXPECT_EQ(boundedEditStyleRange(ten, {8000, 1}, false), (Range16{6000, 4000}));
  // A short text keeps its widened paragraphs.
  EXPECT_EQ(boundedEditStyleRange(u"one\ntwo\nthree\nfour", {5, 1}, false), (Range16{0, 14}));
  // An empty text has no paragraph to widen to and gives an empty range at 0.
  EXPECT_EQ(boundedEditStyleRange(u"", {0, 0}, false), (Range16{0, 0}));
}

TEST(EditStyleRangesTest, FencedNeighbourhoodLooksBackFortyThousandUnits) {
  const std::u16string text = u"intro\n```\ncode\n~~~\nafter\nmore\nend";
  // The closing "~~~" line (inside the block opened above) widens by two paragraphs each side.
  const std::optional<Range16> fence = fencedCodeStyleRange(text, 16);
  ASSERT_TRUE(fence.has_value());
  // The "~~~" line covers 15 to 19. Two paragraphs back start at 6, the opening fence, and two
  // forward end at 30, which makes {6, 24}.
  EXPECT_EQ(*fence, (Range16{6, 24}));
  EXPECT_FALSE(fencedCodeStyleRange(u"plain\nwords\nonly", 7).has_value());
  // An opening fence further back than 40,000 units is not seen.
  const std::u16string far = u"```\n" + repeated(u'a', 40'010) + u"\ninside";
  // The last line starts at 40,015, so the look back begins at 15, beyond the fence at 0.
  EXPECT_FALSE(fencedCodeStyleRange(far, static_cast<int64_t>(far.size()) - 2).has_value());
}

// The fenced neighbourhood as found by judging every line of the window whole (the window's
// first line cut at its start), to check the search that visits only backticks and tildes.
std::optional<Range16> fencedRangeLineByLine(std::u16string_view text, int64_t location) {
  if (text.empty()) return std::nullopt;
  // Leading blanks and tabs are dropped without limit before the three marks are looked for, so a
  // fence may be indented to any depth.
  const auto isFence = [](std::u16string_view line) {
    while (!line.empty() && (line.front() == u' ' || line.front() == u'\t')) line.remove_prefix(1);
    return line.starts_with(u"```") || line.starts_with(u"~~~");
  };
  const auto n = static_cast<int64_t>(text.size());
  // A location may equal the text's length, so it is clamped to the last unit. The empty text has
  // already returned, which keeps n - 1 from going negative.
  const platform::LineBounds line = platform::lineBounds(text, {std::clamp<int64_t>(location, 0, n - 1), 0});
  // A location on a fence line counts as inside at once, whether that fence opens or closes a
  // block, and needs no scan.
  bool inside = isFence(text.substr(size_t(line.start), size_t(line.contentsEnd - line.start)));
  if (!inside) {
    const int64_t scanStart = std::max<int64_t>(0, line.start - 40'000);
    // Each fence line flips the state, and the two kinds aren't told apart: "```" followed by
    // "~~~" ends outside. An odd count before the line means inside.
    for (int64_t at = scanStart; at < line.start;) {
      const platform::LineBounds l = platform::lineBounds(text, {at, 0});
      // The window may start in the middle of a line. Only the part from the window's start is
      // judged, so a fence cut off by it doesn't count.
      const int64_t from = std::max(l.start, scanStart);
      if (isFence(text.substr(size_t(from), size_t(l.contentsEnd - from)))) inside = !inside;
      at = l.end;
    }
  }
  if (!inside) return std::nullopt;
  return paragraphRangeExpanded(text, line.range(), 2);
}

// Random texts of fences (opening, indented, tabbed, too short, mid-line), inline backticks and
// tildes and every kind of line break, some long enough that the window starts inside a line.
TEST(EditStyleRangesTest, TheFenceSearchJudgesEveryLineAsReadingItWholeWould) {
  // The line feed is listed twice and so is drawn twice as often as any other piece, which gives
  // more line starts.
  const std::vector<std::u16string> pieces = {
      u"```", u"~~~", u"``", u"`", u"~", u"~~~~", u"```md", u"  ", u"\t", u" ", u"word", u"a`b", u"\n", u"\n",
      u"\r\n", u"\r", u"\u2028", u"\u2029", u"\u0085", u"\u000B", u"\u000C", u"x~~y", u"#",
  };
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(20261217);
  // Gives a number from 0 to limit - 1, so limit must not be 0.
  const auto below = [&](size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); };
  for (int round = 0; round < 600; ++round) {
    std::u16string text;
    const size_t count = 1 + below(60);
    for (size_t i = 0; i < count; ++i) {
      // A stretch is at most 34,999 units, so it takes at least two to push earlier lines out of
      // the 40,000-unit window. A stretch of blanks can put the window's start within a line's
      // indentation.
      text += pieces[below(pieces.size())];
      // Now and then a stretch long enough to push earlier lines out of the window.
      if (round % 10 == 0 && below(20) == 0) text += std::u16string(10'000 + below(25'000), below(2) ? u'w' : u' ');
    }
    for (int probe = 0; probe < 8; ++probe) {
      // The extra 1 lets a probe fall on the very end of the text, past its last unit.
      const auto location = static_cast<int64_t>(below(text.size() + 1));
      ASSERT_EQ(fencedCodeStyleRange(text, location), fencedRangeLineByLine(text, location))
          << "round " << round << ", location " << location;
    }
  }
}

TEST(EditStyleRangesTest, ParagraphCoverAndExpansion) {
  const std::u16string text = u"aa\nbb\ncc\ndd";
  // The range 4 to 7 touches "bb" and "cc", which gives 3 to 9. A location past the end falls back
  // to the last paragraph, and an expansion of 5 stops at the text's ends.
  EXPECT_EQ(paragraphRangeCoveringRange(text, {4, 3}), (Range16{3, 6}));
  EXPECT_EQ(paragraphRangeCoveringRange(text, {50, 0}), (Range16{9, 2}));
  EXPECT_EQ(paragraphRangeExpanded(text, {4, 0}, 1), (Range16{0, 9}));
  EXPECT_EQ(paragraphRangeExpanded(text, {4, 0}, 5), (Range16{0, 11}));
  EXPECT_EQ(caretParagraphRange(u"", {0, 0}), (Range16{0, 0}));
}

TEST(StructuralTypingRoutinesTest, LocationAfterReplacementsAndOutdent) {
  // The last argument is the length that replaces each range. 10 lies inside {8, 4} and goes to
  // that replacement's end, 9; {2, 3} shrinks by 2 and makes it 7. A location before both ranges
  // doesn't move.
  EXPECT_EQ(locationAfterReplacements(10, {{8, 4}, {2, 3}}, 1), 7);
  EXPECT_EQ(locationAfterReplacements(1, {{2, 3}, {8, 4}}, 1), 1);
  EXPECT_EQ(outdentWidth(u"\t  x"), 1);
  // Blanks are removed four at a time at most, so six leave two behind; a tab counts as a full
  // step by itself.
  EXPECT_EQ(outdentWidth(u"      x"), 4);
  EXPECT_EQ(outdentWidth(u"  x"), 2);
  EXPECT_EQ(outdentWidth(u"x"), 0);
  // Ends after the indentation move back by the widths; one inside it stops at its line start.
  EXPECT_EQ(outdentedSelection({6, 7}, {0, 8}, {4, 1}), (Range16{2, 6}));
  // The caret at 2 is inside the four blanks removed, so it stops at 0 instead of going to -2.
  EXPECT_EQ(outdentedSelection({2, 0}, {0}, {4}), (Range16{0, 0}));
}

TEST(CoordinatorSupportRoutinesTest, SignaturesAndLimitedRestyleRange) {
  // The empty field between the two bars is dropped from the head. The tail keeps what follows the
  // last bar, even when that is empty.
  EXPECT_EQ(styleSignatureHead(u"a||b|c"), u"a|b");
  EXPECT_EQ(styleSignatureHead(u"only"), u"only");
  EXPECT_EQ(styleSignatureTail(u"a|b|"), u"");
  EXPECT_EQ(styleSignatureTail(u""), u"");
  EXPECT_EQ(styleSignatureTail(u"18.0|charter|3:10-4"), u"3:10-4");

  struct Case {
    const char* name;
    Range16 range;
    int64_t focus;
    Range16 bounds;
    Range16 expected;
  };
  // A focus of 50,000 gets 1,500 units on each side. At 99,999 that window would run past 100,000,
  // so it is moved back to start at 97,000 and keeps its full length.
  const std::vector<Case> cases = {
      {"small text cut to it", {3000, 5000}, 0, {0, 4000}, {3000, 1000}},
      {"window around the focus", {45'000, 10'000}, 50'000, {0, 100'000}, {48'500, 3000}},
      {"window kept inside the end", {90'000, 10'000}, 99'999, {0, 100'000}, {97'000, 3000}},
      {"short range unchanged", {100, 2000}, 0, {0, 100'000}, {100, 2000}},
  };
  for (const Case& c : cases) EXPECT_EQ(limitedRestyleRange(c.range, c.focus, c.bounds, 3000), c.expected) << c.name;
}

TEST(CoordinatorSupportRoutinesTest, HeadingDescriptionsStopAtTheLimit) {
  const std::u16string text = u"# Title\nbody\n#Tag\n## Second\n### Third\n";
  // "#Tag" is passed over as no heading, and the limit of 2 leaves out "### Third". The end, 27,
  // excludes the line break.
  EXPECT_EQ(headingLineDescriptions(text, {0, static_cast<int64_t>(text.size())}, 2),
            (std::vector<std::u16string>{u"0-7(len:7) \"# Title\"", u"18-27(len:9) \"## Second\""}));
  EXPECT_TRUE(headingLineDescriptions(text, {100, 5}, 5).empty());
}

}  // namespace
}  // namespace wrenloft::editor
