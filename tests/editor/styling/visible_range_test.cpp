/*
 * Checks how the visible part of a text is worked out from scroll geometry and glyph queries, and
 * the small text helpers beside it. A scripted view stands in for a real editor: each test sets
 * its text, document height, scroll position and glyph range, then compares the returned ranges
 * with exact numbers. Since paragraphs are 100 units long, rounding to paragraph bounds shows up
 * as multiples of 100. The query count tells a measured answer from one estimated out of the
 * scroll position.
 */
#include "editor/styling/visible_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/scripted_scroll_geometry.h"
#include "editor/scroll_geometry.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/lines.h"

namespace wrenloft {
namespace {

using platform::Range16;
using platform::Rect;

// A text view whose glyph query answers a scripted range and is counted.
struct ScriptedView final : VisibleTextView {
  explicit ScriptedView(std::u16string t) : text(std::move(t)) {}
  const ScrollGeometrySource* scrollGeometry() const override { return inScrollView ? &geometry : nullptr; }
  const std::u16string& string() const override { return text; }
  bool hasLayout() const override { return true; }
  // Returns the scripted range whatever the rectangle, so a wrong rectangle shows only in
  // lastQuery, not in the result.
  Range16 glyphRangeForBoundingRect(const Rect& rect) override {
    ++glyphQueries;
    lastQuery = rect;
    return glyphs;
  }
  // The 20-point offset is not zero so that a query which forgets to convert from view to
  // container coordinates fails the lastQuery check.
  platform::Point textContainerOrigin() const override { return {0, 20}; }

  std::u16string text;
  testing::ScriptedScrollGeometry geometry;
  bool inScrollView = true;
  // Empty unless a test sets it, which is how a test plays a view with nothing laid out.
  Range16 glyphs{0, 0};
  int glyphQueries = 0;
  Rect lastQuery;
};

// Paragraphs of 100 units (99 letters and a line feed), cut to `units`.
std::u16string paragraphs(size_t units) {
  std::u16string one(99, u'a');
  one += u'\n';
  std::u16string text;
  text.reserve(units + one.size());
  while (text.size() < units) text += one;
  // The cut may take the last line feed: 199,999 units end in a paragraph of 99 letters without
  // one.
  text.resize(units);
  return text;
}

TEST(VisibleRange, LargeDocumentsNearTheTopAreEstimatedWithoutLayout) {
  struct Case {
    const char* behaviour;
    size_t length;
    double top;
    double viewport;
    bool measured;
  };
  // The scroll limits in these rows fit the larger of 1,800 points and one and a half viewports:
  // 1.5 x 1,400 gives 2,100, while 1.5 x 1,000 stays below 1,800.
  const Case cases[] = {
      {"199,999 units at the top are measured", 199'999, 0, 1000, true},
      {"200,000 units at the top are estimated", 200'000, 0, 1000, false},
      {"y 1,799 with a 1,000-point viewport is estimated", 300'000, 1799, 1000, false},
      {"y 1,800 with a 1,000-point viewport is measured", 300'000, 1800, 1000, true},
      {"y 2,099 with a 1,400-point viewport is estimated", 300'000, 2099, 1400, false},
      {"y 2,100 with a 1,400-point viewport is measured", 300'000, 2100, 1400, true},
  };
  for (const Case& c : cases) {
    ScriptedView view(paragraphs(c.length));
    view.geometry.height = 1'000'000;
    view.geometry.scrollTo(c.top, c.viewport);
    view.glyphs = {1'050, 10};
    const int64_t n = static_cast<int64_t>(c.length);
    const Range16 r = visibleParagraphRange(view, {0, n});
    EXPECT_EQ(view.glyphQueries, c.measured ? 1 : 0) << c.behaviour;
    if (c.measured) {
      EXPECT_EQ(r, (Range16{1'000, 100})) << c.behaviour << ": the glyphs' paragraphs";
      // The query reaches one viewport above and one below the visible part. At y 1,800 with a
      // 1,000-point viewport it starts at 780 and is 3,000 high; at the top it starts below zero,
      // unclamped.
      EXPECT_EQ(view.lastQuery, (Rect{0, c.top - c.viewport - 20, 400, 3 * c.viewport})) << c.behaviour;
    } else {
      // The share of the scrollable distance is applied to the length: 300,000 x 1,799 / 999,000
      // gives 540, so the range must start in 441 to 540 and end in 12,540 to 12,640.
      const int64_t estimate = static_cast<int64_t>(std::trunc(n * (c.top / (1'000'000 - c.viewport))));
      EXPECT_LE(r.location, estimate) << c.behaviour;
      EXPECT_GT(r.location, estimate - 100) << c.behaviour;
      EXPECT_GE(r.end(), estimate + 12'000) << c.behaviour;
      EXPECT_LE(r.end(), estimate + 12'100) << c.behaviour;
    }
  }
}

TEST(VisibleRange, NothingLaidOutFallsBackByDocumentSize) {
  ScriptedView small(paragraphs(150'000));
  small.geometry.scrollTo(5'000);
  EXPECT_EQ(visibleParagraphRange(small, {0, 150'000}), (Range16{0, 150'000}));
  ScriptedView large(paragraphs(400'000));
  large.geometry.height = 400'000 + 1000;
  large.geometry.scrollTo(200'000);
  EXPECT_EQ(visibleParagraphRange(large, {0, 400'000}), (Range16{200'000, 12'000}));
  ScriptedView outside(paragraphs(1'000));
  // Without scroll geometry the fallback range comes back as given, not widened to its paragraph.
  outside.inScrollView = false;
  EXPECT_EQ(visibleParagraphRange(outside, {10, 20}), (Range16{10, 20}));
}

TEST(VisibleRange, ScrollOffsetEstimates) {
  struct Case {
    const char* behaviour;
    double top;
    double height;  // of the document; the viewport is 1,000
    int64_t atOffset;
    std::optional<int64_t> top_;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"a text that does not scroll reads as its top", 0, 1000, 0, 0},
      {"scrolled to the end: the last unit, and the length", 9'000, 10'000, 999, 1'000},
      {"half way", 4'500, 10'000, 500, 500},
      {"a visible top that is not a number counts as the top", nan, 10'000, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedView view(paragraphs(1'000));
    view.geometry.height = c.height;
    view.geometry.scrollTo(c.top);
    // At the end the share is 9,000 / 9,000, which gives 1,000; this function stops at the last
    // unit, 999, while the next one may return the length itself.
    EXPECT_EQ(estimatedLocationAtScrollOffset(view, 0, 1'000), c.atOffset) << c.behaviour;
    EXPECT_EQ(estimatedTopVisibleLocation(view), c.top_) << c.behaviour;
  }
  ScriptedView notScrolling(paragraphs(300'000));
  notScrolling.geometry.height = 1000;
  EXPECT_EQ(visibleParagraphRange(notScrolling, {0, 300'000}), (Range16{0, 12'000}));
  ScriptedView without(u"abc");
  without.geometry.documentView = false;
  EXPECT_EQ(estimatedLocationAtScrollOffset(without, 0, 3), 0);
  EXPECT_EQ(estimatedTopVisibleLocation(without), std::nullopt);
  ScriptedView empty(u"");
  EXPECT_EQ(estimatedTopVisibleLocation(empty), std::nullopt);
}

TEST(VisibleRange, StableWindowGrowsWithDocumentSize) {
  ScriptedView view(paragraphs(600'000));
  view.geometry.height = 10'000'000;
  view.geometry.scrollTo(5'000'000);
  view.glyphs = {300'000, 3'050};
  // The glyphs' paragraphs span 300,000 to 303,100, with their middle at 301,550. Taking 12,000
  // units to each side gives 289,550 to 313,550, which widens to whole paragraphs at 289,500 and
  // 313,600.
  EXPECT_EQ(stableVisibleStyleRange(view, {0, 600'000}), (Range16{289'500, 24'100}));
  view.glyphs = {598'000, 1'500};
  // Near the end the window moves back and keeps its 24,000 units instead of being cut short.
  EXPECT_EQ(stableVisibleStyleRange(view, {0, 600'000}), (Range16{576'000, 24'000})) << "never past the end";
  ScriptedView small(paragraphs(150'000));
  small.geometry.scrollTo(5'000);
  small.glyphs = {50'000, 10};
  EXPECT_EQ(stableVisibleStyleRange(small, {0, 150'000}), (Range16{50'000, 100}));
}

TEST(VisibleRange, TextFunctions) {
  // Locations outside the text are clamped to it, and a paragraph's range includes its line feed.
  EXPECT_EQ(paragraphRangeAtLocation(u"ab\ncd", 99), (Range16{3, 2}));
  EXPECT_EQ(paragraphRangeAtLocation(u"ab\ncd", -4), (Range16{0, 3}));
  EXPECT_EQ(paragraphRangeAtLocation(u"", 0), (Range16{0, 0}));
  EXPECT_EQ(rangeTrimmingTrailingNewlines({0, 5}, u"ab\r\n\n"), (Range16{0, 2}));
  EXPECT_EQ(rangeTrimmingTrailingNewlines({0, 2}, u"\n\n"), (Range16{0, 0}));
  EXPECT_EQ(lineSnippetAtLocation(3, u"x\n\t  \t\ny"), std::nullopt);
  EXPECT_EQ(lineSnippetAtLocation(0, u""), std::nullopt);
  // Blanks at both ends are dropped and the inner tab becomes a space.
  EXPECT_EQ(lineSnippetAtLocation(4, u"x\n\ta\tb \n"), u"a b");
  const std::u16string family = u"\U0001F469\u200D\U0001F469\u200D\U0001F467";
  const std::u16string line = u"  " + family + std::u16string(80, u'z') + u"\n";
  const std::optional<std::u16string> snippet = lineSnippetAtLocation(10, line);
  ASSERT_TRUE(snippet);
  // The limit counts graphemes, not units: the family is 8 units but one grapheme, so 71 letters
  // fit after it.
  EXPECT_EQ(*snippet, family + std::u16string(71, u'z'));
  EXPECT_EQ(platform::graphemeCount(*snippet), 72u);
}

}  // namespace
}  // namespace wrenloft
