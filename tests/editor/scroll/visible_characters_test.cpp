/*
 * Checks how the visible part of the text is read, written down as "start-end" and parsed back.
 * The parsing and nearness tests are tables with no view behind them. The others build a
 * ScrollFixture, give its clip a size and a scroll position, and then read that same surface
 * through a view or geometry adapter, so size and position must be set before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/scroll/scroll_test_support.h"
#include "editor/scroll/visible_characters.h"

namespace wrenloft {
namespace {

using platform::Range16;
using testing::linesOfProse;
using testing::ScrollFixture;

// The two numbers are a start and an end in either order, while Range16 holds a location and a
// length: 460-120 gives location 120 and length 340. Equal ends give an empty range, which differs
// from no range at all.
TEST(VisibleCharactersTest, DescriptionsReadBackAsRangesInEitherOrder) {
  struct Case {
    std::optional<std::u16string> text;
    std::optional<Range16> range;
  };
  const Case cases[] = {
      {u"120-460", Range16{120, 340}},
      {u"460-120", Range16{120, 340}},
      {u"7-7", Range16{7, 0}},
      {u"--5-10", Range16{5, 5}},
      {u"3-+9", Range16{3, 6}},
      {u"120-460(len:340)", std::nullopt},
      {u"abc-12", std::nullopt},
      {u"12", std::nullopt},
      {u"99999999999999999999-1", std::nullopt},
      {u"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string name = c.text ? std::string(c.text->begin(), c.text->end()) : "no text";
    const std::optional<std::u16string_view> text = c.text ? std::optional<std::u16string_view>(*c.text) : std::nullopt;
    EXPECT_EQ(rangeFromDescription(text), c.range) << name;
  }
}

// Both edges are inclusive: 100 - 24 = 76 and 200 + 24 = 224 are in. The lower edge stops at 0, so
// 10-20 does not hold -1 although 10 - 24 is -14. An empty range gets no margin and does not even
// hold its own location.
TEST(VisibleCharactersTest, ADescribedRangeHoldsLocationsWithin24UnitsOfIt) {
  struct Case {
    const char16_t* description;
    int64_t location;
    bool within;
  };
  const Case cases[] = {
      {u"100-200", 76, true}, {u"100-200", 224, true}, {u"100-200", 75, false}, {u"100-200", 225, false},
      {u"10-20", 0, true},    {u"10-20", 44, true},    {u"10-20", -1, false},   {u"10-20", 45, false},
      {u"5-5", 5, false},     {u"5-5", 0, false},      {u"x-5", 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLocationWithinDescribedRange(c.description, c.location), c.within)
        << std::string(c.description, c.description + std::char_traits<char16_t>::length(c.description)) << " @"
        << c.location;
  }
}

TEST(VisibleCharactersTest, ScrollingALargeTextIsEstimatedWithoutLayoutAndAtRestReadExactly) {
  ScrollFixture f(linesOfProse(1'000'000));
  // The furthest top is 1,001,000 - 1000 = 1,000,000, so a top of 998,000 maps to unit 998,000 by
  // proportion alone.
  f.surface.clip.setDocumentSize({400, 1'001'000});
  f.surface.clip.setBoundsSize({400, 1000});
  f.surface.clip.setBoundsOrigin({0, 998'000});
  SurfaceVisibleTextView view(f.surface);
  const uint64_t layoutsBefore = f.surface.layoutManager().paragraphLayoutCount();

  f.c().isActivelyScrolling = true;
  const VisibleRangeReading estimate = visibleCharacterRange(f.c(), view, true);
  EXPECT_EQ(estimate.rangeDescription, u"998000-1000000");
  EXPECT_EQ(estimate.characterLocation, 998'000);
  EXPECT_EQ(estimate.anchorText, u"A line of plain prose.");
  EXPECT_EQ(f.surface.layoutManager().paragraphLayoutCount(), layoutsBefore);

  // At rest, or when the caller does not allow the estimate, the laid-out lines are read.
  f.fitDocumentToLayout();
  const double top = f.surface.layoutManager().paragraphTop(500'000);
  f.surface.clip.setBoundsOrigin({0, top});
  // Each pass withholds one condition for the estimate: first the view is at rest with the
  // estimate allowed, then it scrolls with the estimate refused.
  for (const bool scrolling : {false, true}) {
    f.c().isActivelyScrolling = scrolling;
    const VisibleRangeReading exact = visibleCharacterRange(f.c(), view, !scrolling);
    const std::optional<Range16> range = rangeFromDescription(exact.rangeDescription);
    ASSERT_TRUE(range);
    const int64_t first = f.surface.layoutManager().paragraphRangeForIndex(500'000).location;
    EXPECT_EQ(range->location, first);
    EXPECT_EQ(exact.characterLocation, first);
    // A 1000-point view of 16-point lines of 23 units.
    EXPECT_GT(range->length, 62 * 23);
    // 1000 / 16 is 62.5 lines, so 63 or 64 lines are touched, 1449 or 1472 units; the bounds admit
    // both.
    EXPECT_LT(range->length, 65 * 23);
  }
}

TEST(VisibleCharactersTest, NothingIsReadWithoutTextOrScrollView) {
  ScrollFixture empty;
  SurfaceVisibleTextView emptyView(empty.surface);
  empty.c().isActivelyScrolling = true;
  EXPECT_EQ(visibleCharacterRange(empty.c(), emptyView, true), VisibleRangeReading{});

  ScrollFixture unscrolled(linesOfProse(500));
  unscrolled.surface.inScrollView = false;
  SurfaceVisibleTextView view(unscrolled.surface);
  EXPECT_EQ(visibleCharacterRange(unscrolled.c(), view, false), VisibleRangeReading{});
}

TEST(VisibleCharactersTest, AGlyphBelowTheViewIsVisibleOnlyWithinTheMargin) {
  ScrollFixture f(linesOfProse(2'000));
  f.fitDocumentToLayout();
  f.surface.clip.setBoundsSize({400, 162});
  const ClipViewScrollGeometry geometry(f.surface.clip);
  // Line 12 begins 192 points down: 30 points below the view's bottom edge.
  const int64_t belowTheView = 12 * 23 + 3;
  // The margin reaches down to 162 + 40 = 202, past the line's top at 192; without it the view
  // ends at 162.
  EXPECT_TRUE(isCharacterLocationVisible(belowTheView, f.surface, &geometry, 40));
  EXPECT_FALSE(isCharacterLocationVisible(belowTheView, f.surface, &geometry, 0));
  EXPECT_TRUE(isCharacterLocationVisible(5, f.surface, &geometry, 0));
  // A location past the end tests the last character, far below.
  EXPECT_FALSE(isCharacterLocationVisible(1'000'000, f.surface, &geometry, 40));
  EXPECT_FALSE(isCharacterLocationVisible(5, f.surface, nullptr, 40));

  ScrollFixture empty;
  const ClipViewScrollGeometry emptyGeometry(empty.surface.clip);
  EXPECT_FALSE(isCharacterLocationVisible(0, empty.surface, &emptyGeometry, 40));
}

}  // namespace
}  // namespace wrenloft
