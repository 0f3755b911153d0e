/*
 * Checks that preserveVisiblePosition runs a restyle once and then puts the view back where the
 * reader had it. What is kept is the caret's height in the view when that is asked for, the
 * distance from the end when the view was close to it, and otherwise the top. The tests set sizes,
 * scroll position and selection first, then pass the restyle as a callback that changes the layout
 * or the document height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/editor_test_support.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_test_support.h"
#include "editor/scroll/visible_position.h"
#include "platform/text/attributes.h"
#include "platform/text/paragraph_style.h"

namespace wrenloft {
namespace {

using Owner = WrenloftTextEditor::ScrollOwner;
using platform::Range16;
using testing::linesOfProse;
using testing::ScrollFixture;

// A 1000-point view onto a 3000-point document, counting the scroll writes.
struct PositionFixture : ScrollFixture {
  // The observer is added after the sizes are set, so this setup is not counted. It holds this, so
  // the fixture must stay where it was built.
  PositionFixture() : ScrollFixture(linesOfProse(4'000)) {
    surface.clip.setDocumentSize({400, 3000});
    surface.clip.setBoundsSize({400, 1000});
    surface.clip.addBoundsObserver([this](const platform::ClipView&) { ++writes; });
  }
  // A restyle that only makes the document taller below the view.
  std::function<void()> growBy(double points) {
    return [this, points] {
      ++restyles;
      surface.clip.setDocumentSize({400, surface.clip.documentSize().height + points});
    };
  }
  int writes = 0;
  int restyles = 0;
};

TEST(VisiblePositionTest, TheTopStaysUnlessTheViewWasCloseToTheEnd) {
  struct Case {
    const char* name;
    double top;
    double expectedTop;
  };
  // The furthest top is 3000 - 1000 = 2000 and becomes 2200 after the growth. From 1970 the
  // distance is 30, so the new top is 2200 - 30 = 2170; at 1920 the distance is 80, which no
  // longer counts as close.
  const Case cases[] = {
      {"at the top", 0, 0},
      {"30 points from the end keeps its distance from the new end", 1970, 2170},
      {"exactly 80 points from the end keeps its top", 1920, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PositionFixture f;
    f.surface.clip.setBoundsOrigin({0, c.top});
    // Setting the start position is itself a bounds change, so the count starts again here.
    f.writes = 0;
    preserveVisiblePosition(f.surface, false, &f.c(), Owner::idle, u"test", f.growBy(200));
    EXPECT_EQ(f.restyles, 1);
    EXPECT_DOUBLE_EQ(f.surface.clip.bounds().minY(), c.expectedTop);
    EXPECT_EQ(f.writes, c.expectedTop == c.top ? 0 : 1);
  }
}

TEST(VisiblePositionTest, TheCaretReturnsToItsHeightInTheView) {
  ScrollFixture f(linesOfProse(20'000));
  f.fitDocumentToLayout();
  f.surface.clip.setBoundsSize({400, 600});
  f.surface.clip.setBoundsOrigin({0, 1600});
  // Line 107's middle is 120 points below the top of the view: ratio 0.2.
  const int64_t caret = 107 * 23 + 4;
  f.surface.select({caret, 0});
  ASSERT_DOUBLE_EQ(*selectionCaretMidY(f.surface) - 1600, 120);

  platform::ParagraphStyle spaced;
  spaced.paragraphSpacing = 10;
  preserveVisiblePosition(f.surface, true, &f.c(), Owner::idle, u"test", [&] {
    // The spacing goes on the 107 lines above the caret's line and pushes it down by about 1070
    // points, so the top should move from 1600 to about 2670.
    f.surface.textStorage().addAttribute({0, 107 * 23}, platform::attr::kParagraphStyle, spaced);
    // Laying out and refitting the document inside the pass gives the caret its new height, and
    // the view room to scroll, before the position is restored.
    f.surface.layoutManager().ensureLayout(Range16{0, caret});
    f.fitDocumentToLayout();
  });
  const double caretInView = *selectionCaretMidY(f.surface) - f.surface.clip.bounds().minY();
  EXPECT_NEAR(caretInView, 120, 0.5);
  EXPECT_GT(f.surface.clip.bounds().minY(), 1600 + 1000);
}

TEST(VisiblePositionTest, TheLaunchOwnerLetsThePassRunAndScrollsNothing) {
  PositionFixture f;
  // From this same top the first test scrolls to 2170; with a launch restore configured that write
  // must not happen.
  configureLaunchRestore(f.c(), u"selection", Range16{3, 0}, 0);
  f.surface.clip.setBoundsOrigin({0, 1970});
  f.writes = 0;
  preserveVisiblePosition(f.surface, false, &f.c(), Owner::idle, u"test", f.growBy(200));
  EXPECT_EQ(f.restyles, 1);
  EXPECT_EQ(f.writes, 0);
  EXPECT_DOUBLE_EQ(f.surface.clip.bounds().minY(), 1970);

  // Outside a scroll view the restyle still runs, once.
  f.surface.inScrollView = false;
  preserveVisiblePosition(f.surface, true, &f.c(), Owner::idle, u"test", f.growBy(200));
  EXPECT_EQ(f.restyles, 2);
}

TEST(VisiblePositionTest, OnTheToolkitALargerFontAboveTheCaretLeavesTheCaretWhereItWas) {
  testing::EditorFixture e(testing::proseOfLength(40'000));
  e.harness.queue.runUntilIdle();
  EditorTextSurface& view = e.view();
  platform::ClipView& clip = *view.clipView();
  clip.scrollToPoint({0, 2000});
  const int64_t top = view.layoutManager().characterIndexForPoint({10, 2000 - view.textContainerOrigin().y});
  // The container's origin is subtracted to get from view to container coordinates. The caret lies
  // about 200 points below the top, so the lines between grow by roughly 120 points at 1.6 times
  // the font size.
  const int64_t caret = view.layoutManager().characterIndexForPoint({10, 2200 - view.textContainerOrigin().y});
  ASSERT_GT(caret, top);
  view.setSelectedRange({caret, 0});
  const double topBefore = clip.bounds().minY();
  const double before = *selectionCaretMidY(view) - topBefore;

  platform::FontDescriptor larger = e.view().font();
  larger.pixelSize *= 1.6;
  preserveVisiblePosition(view, true, nullptr, Owner::settings, u"test", [&] {
    view.textStorage().addAttribute({top, caret - top}, platform::attr::kFont, larger);
    view.layoutManager().ensureLayout(Range16{top, caret - top + 1});
  });
  EXPECT_NEAR(*selectionCaretMidY(view) - clip.bounds().minY(), before, 0.5);
  // The taller lines above pushed the caret down; the view followed it.
  EXPECT_GT(clip.bounds().minY(), topBefore + 50);
}

}  // namespace
}  // namespace wrenloft
