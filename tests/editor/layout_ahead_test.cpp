// After the first paint, the text below the screen is laid out ahead in idle turns: nothing shown
// changes, and the page moved to next is drawn from those layouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

struct Shown {
  QImage screen;
  int scrollRange = 0;
  int scrollValue = 0;
  double height = 0;
  bool operator==(const Shown&) const = default;
};

Shown shown(EditorFixture& e) {
  QApplication::processEvents();
  return {e.host->scrollView()->grab().toImage(), e.host->scrollView()->verticalScroller()->maximum(),
          e.host->scrollView()->verticalScroller()->value(), e.view().documentFrameSize().height};
}

TEST(LayoutAheadTest, TextBelowTheScreenIsLaidOutAheadAndServesTheNextPage) {
  const int flashTime = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);  // the caret stays lit: two pictures differ by no blink
  EditorFixture e(proseOfLength(300'000));
  QApplication::processEvents();
  e.harness.queue.runUntilIdle();
  platform::LayoutManager& layout = e.view().layoutManager();
  const Shown painted = shown(e);
  EXPECT_EQ(layout.preparedParagraphCount(), 0u) << "nothing before the idle turns";

  e.harness.queue.advance(10);
  const size_t prepared = layout.preparedParagraphCount();
  EXPECT_GT(prepared, 100u);
  EXPECT_TRUE(shown(e) == painted) << "the same pixels, scroller and height";

  const uint64_t layouts = layout.paragraphLayoutCount();
  e.key(Qt::Key_PageDown);
  QApplication::processEvents();
  EXPECT_LT(layout.preparedParagraphCount(), prepared) << "the next page took prepared layouts";
  EXPECT_EQ(layout.paragraphLayoutCount(), layouts) << "and laid out nothing anew";
  e.host->dismantle();
  QApplication::setCursorFlashTime(flashTime);
}

}  // namespace
}  // namespace wrenloft::testing
