/*
 * Checks which scroll numbers are accepted as sane. A rectangle is judged by its top and height
 * against a tolerance and the furthest top, maxY. The reliable record falls back from the
 * document-visible rectangle to the clip bounds and names its source, while the authority record
 * exists only when the clip bounds are sane. Most tests script the numbers; the last takes them
 * from a real ClipView.
 */
#include "editor/scroll_geometry.h"
#include "editor/scripted_scroll_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace wrenloft {
namespace {

using platform::Rect;

using ScriptedGeometry = testing::ScriptedScrollGeometry;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ScrollGeometry, SanityOfARectangle) {
  struct Case {
    const char* behaviour;
    Rect rect;
    double tolerance;
    double maxY;
    bool sane;
  };
  // The upper limit is maxY plus the tolerance, inclusive: 100 + 64 = 164 passes and 164.5 does
  // not. NaN has a row of its own because ordered comparisons with it are false, so a check
  // written as "reject if greater" would let it through.
  const Case cases[] = {
      {"a top of -1 is sane", {0, -1, 10, 10}, 1, 100, true},
      {"a top of -1.01 is not", {0, -1.01, 10, 10}, 1, 100, false},
      {"height 0 never is", {0, 0, 10, 0}, 1, 100, false},
      {"a top at maxY + tolerance is", {0, 164, 10, 10}, 64, 100, true},
      {"a top past it is not", {0, 164.5, 10, 10}, 64, 100, false},
      {"a top that is not a number is not", {0, kNaN, 10, 10}, 1, 100, false},
      {"an infinite height is not", {0, 0, 10, kInfinity}, 1, 100, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSaneScrollRect(c.rect, c.tolerance, c.maxY), c.sane) << c.behaviour;
}

TEST(ScrollGeometry, ReliableGeometryPrefersTheDocumentVisibleRectangle) {
  struct Case {
    const char* behaviour;
    double viewport;
    double document;
    double clipTop;
    double visibleTop;
    const char16_t* source;
    double maxY;
  };
  // maxY is the document height minus the viewport, but not below 0: 3000 - 500 = 2500, while 200
  // - 500 gives 0. The document-visible tolerance depends on the viewport, giving limits of 2500 +
  // 64 and 2000 + 120. The clip bounds get a tolerance of 1.
  const Case cases[] = {
      {"document-visible tolerance 64 for a 500-point viewport: 2,564 sane", 500, 3000, 0, 2564, u"documentVisible", 2500},
      {"2,565 is not; the clip bounds stand in", 500, 3000, 2501, 2565, u"clipBounds", 2500},
      {"clip bounds past maxY + 1 are not sane either", 500, 3000, 2501.5, 2565, u"invalid", 2500},
      {"tolerance 120 for a 1,000-point viewport", 1000, 3000, 0, 2120, u"documentVisible", 2000},
      {"and 2,121 is past it", 1000, 3000, 0, 2121, u"clipBounds", 2000},
      {"a document shorter than the viewport: maxY 0, top 0 sane", 500, 200, 0, 0, u"documentVisible", 0},
  };
  for (const Case& c : cases) {
    ScriptedGeometry g;
    g.clip = {0, c.clipTop, 300, c.viewport};
    g.documentVisible = {0, c.visibleTop, 300, c.viewport};
    g.height = c.document;
    const std::optional<ReliableScrollGeometry> r = makeReliableScrollGeometry(g);
    // A record comes back even when both rectangles are out of range; it is then marked invalid
    // and carries the clip's rectangle.
    ASSERT_TRUE(r) << c.behaviour;
    EXPECT_EQ(r->source, c.source) << c.behaviour;
    EXPECT_EQ(r->maxY, c.maxY) << c.behaviour;
    EXPECT_EQ(r->visibleRect, r->documentVisibleSane ? g.documentVisible : g.clip) << c.behaviour;
  }
}

TEST(ScrollGeometry, AuthorityGeometryHoldsOnlyForSaneClipBounds) {
  struct Case {
    const char* behaviour;
    double clipTop;
    double clipHeight;
    double document;
    bool exists;
  };
  // There is no second rectangle to fall back on here: a clip top past 2500 + 1 gives no record at
  // all.
  const Case cases[] = {
      {"at maxY + 1", 2501, 500, 3000, true},
      {"at maxY + 1.5", 2501.5, 500, 3000, false},
      {"at -1", -1, 500, 3000, true},
      {"at -1.01", -1.01, 500, 3000, false},
      {"an empty document", 0, 500, 0, false},
      {"a viewport of no height", 0, 0, 3000, false},
      {"a top that is not a number", kNaN, 500, 3000, false},
  };
  for (const Case& c : cases) {
    ScriptedGeometry g;
    g.clip = {0, c.clipTop, 300, c.clipHeight};
    g.height = c.document;
    const std::optional<ScrollAuthorityGeometry> a = makeScrollAuthorityGeometry(g);
    EXPECT_EQ(a.has_value(), c.exists) << c.behaviour;
    if (a) {
      // The rows that yield a record all have height 3000 and viewport 500, so one maxY of 2500
      // serves them.
      EXPECT_EQ(*a, (ScrollAuthorityGeometry{g.clip, 2500, 3000, 500})) << c.behaviour;
    }
  }
}

TEST(ScrollGeometry, NoDocumentViewGivesNoRecords) {
  ScriptedGeometry g;
  g.documentView = false;
  EXPECT_FALSE(makeReliableScrollGeometry(g));
  EXPECT_FALSE(makeScrollAuthorityGeometry(g));
}

TEST(ScrollGeometry, ClipViewAnswersAndTheReportLineReadsIt) {
  platform::ClipView clip;
  clip.setDocumentSize({300, 3000});
  clip.setBoundsSize({300, 500});
  clip.setBoundsOrigin({0, 120});
  // The adapter is a temporary, gone after this statement. The record is read afterwards, so it
  // has to hold its own values.
  const std::optional<ReliableScrollGeometry> r = makeReliableScrollGeometry(ClipViewScrollGeometry(clip));
  ASSERT_TRUE(r);
  EXPECT_EQ(scrollGeometryDescription(*r),
            u"scrollGeometry source=documentVisible clipSane=true documentVisibleSane=true visibleY=120.0 "
            u"visibleH=500.0 maxY=2500.0");
}

}  // namespace
}  // namespace wrenloft
