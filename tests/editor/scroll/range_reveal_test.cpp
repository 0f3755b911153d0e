/*
 * Checks two ways of bringing a place in the text into view: following a caret near the end of a
 * long text to the bottom, and revealing a given range. Both give way to a resize that already
 * owns the view. When the precise reveal scrolls, it also leaves a repeat on the queue, which the
 * tests run by advancing the clock by 0.08 seconds.
 */
#include <gtest/gtest.h>

#include "editor/scroll/range_reveal.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_test_support.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Owner = WrenloftTextEditor::ScrollOwner;
using Range = platform::Range16;

TEST(RangeRevealTest, TheBottomAnchorFollowsACaretNearTheEndOfALongText) {
  struct Case {
    const char* name;
    size_t length;
    int64_t caret;
    bool resizeOwns;
    bool scrolls;
  };
  // The caret may be as far from the end as the margin. That is 150 units for a text of 300,000,
  // so 100 away scrolls and 200 does not; for 600,000 it is 240, so 240 scrolls and 241 does not.
  // A text of 199,999 units is not followed even with the caret at its very end.
  const Case cases[] = {
      {"300,000 units, 100 from the end", 300'000, 299'900, false, true},
      {"300,000 units, 200 from the end", 300'000, 299'800, false, false},
      {"600,000 units, 240 from the end", 600'000, 599'760, false, true},
      {"600,000 units, 241 from the end", 600'000, 599'759, false, false},
      {"199,999 units, at the end", 199'999, 199'999, false, false},
      {"a resize owns the view", 300'000, 300'000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f(testing::linesOfProse(c.length));
    f.showWindow();
    f.c().isDebugDisableFullStylePassWhileTyping = true;  // changes nothing here
    f.surface.select(Range{c.caret, 0});
    if (c.resizeOwns) beginScrollOwnership(f.c(), Owner::resize, u"test");
    scrollToDocumentBottomIfStillEditingNearEnd(f.c(), f.surface);
    const double bottom = f.surface.clip.documentSize().height - 400;
    EXPECT_EQ(f.surface.clip.bounds().minY(), c.scrolls ? bottom : 0);
    EXPECT_EQ(f.c().explicitScrollOwner, c.resizeOwns ? Owner::resize : Owner::none);
  }
  EXPECT_EQ(bottomAnchorMargin(300'000), 150);
  EXPECT_EQ(bottomAnchorMargin(600'000), 240);
}

TEST(RangeRevealTest, ThePreciseRevealSelectsTheClampedRangeAndScrollsOnlyWhenItIsOutOfView) {
  ScrollFixture f(testing::linesOfProse(20'000));
  f.showWindow();
  // Shown near the top: selected, nothing scrolled or scheduled.
  scrollPreciseRangeToVisible(f.c(), f.surface, 3 * 26, 4, Owner::search);
  EXPECT_EQ(f.surface.selectedRange(), (Range{3 * 26, 4}));
  EXPECT_EQ(f.queue.pendingCount(), 0u);
  EXPECT_EQ(f.surface.clip.bounds().minY(), 0);

  // On screen but low, where the find panel floats over the editor, or out of view: scrolled to
  // a third of the way down, clear of the panel.
  for (const int64_t line : {int64_t{12}, int64_t{300}}) {
    SCOPED_TRACE(line);
    f.surface.clip.setBoundsOrigin({0, 0});
    scrollPreciseRangeToVisible(f.c(), f.surface, line * 26, 4, Owner::search);
    f.queue.advance(0.08);
    EXPECT_EQ(f.surface.selectedRange(), (Range{line * 26, 4}));
    const platform::Rect visible = f.surface.clip.documentVisibleRect();
    // The glyph box is in container coordinates, so the container's origin is added before it is
    // compared with the visible part of the document.
    platform::Rect box = f.surface.layoutManager().boundingRectForGlyphRange({line * 26, 1});
    box.origin.y += f.surface.textContainerOrigin().y;
    EXPECT_GT(box.minY(), visible.minY());
    EXPECT_LT(box.maxY(), visible.minY() + visible.height() * 0.55) << "clear of the find panel's band";
  }

  // Past the end: cut at the end; the repeat clamps against the text as it is by then.
  scrollPreciseRangeToVisible(f.c(), f.surface, 19'990, 50, Owner::search);
  EXPECT_EQ(f.surface.selectedRange(), (Range{19'990, 10}));
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
  // Half the text goes before the queued repeat runs, so the requested location 19,990 is now cut
  // to 10,000 and no length is left.
  f.surface.textStorage().replaceCharacters({10'000, 10'000}, u"");
  f.queue.advance(0.08);
  EXPECT_EQ(f.surface.selectedRange(), (Range{10'000, 0}));

  // A refused owner selects nothing.
  f.surface.select(Range{1, 0});
  beginScrollOwnership(f.c(), Owner::resize, u"test");
  scrollPreciseRangeToVisible(f.c(), f.surface, 9'000, 0, Owner::search);
  EXPECT_EQ(f.surface.selectedRange(), (Range{1, 0}));

  // An empty range is widened to one unit; at the end of the text that is the unit before, 999. A
  // range that overshoots is cut, 990 + 30 to 10 units, and an empty text gives an empty range.
  struct LookupCase {
    int64_t location, length, textLength;
    Range lookup;
  };
  for (const LookupCase& l : {LookupCase{500, 0, 1'000, {500, 1}}, LookupCase{1'000, 0, 1'000, {999, 1}},
                              LookupCase{990, 30, 1'000, {990, 10}}, LookupCase{0, 0, 0, {0, 0}}}) {
    EXPECT_EQ(preciseRevealLookupRange(l.location, l.length, l.textLength), l.lookup) << l.location;
  }
}

}  // namespace
}  // namespace wrenloft
