/*
 * Tests how the preview follows a requested scroll position without fighting the person who
 * scrolls it. A request is carried out on a later turn of the manual queue and followed up for a
 * short while. The synchronizer watches the clip view, so it must tell its own moves from the
 * writer's, and a writer's scroll holds requests back for a time. Tests steer this by advancing
 * the queue and read the outcome from the clip view's position and the log lines.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/core/testing/manual_queue.h"
#include "platform/text/clip_view.h"
#include "platform/ui/event_monitor.h"
#include "preview_test_app.h"
#include "ui/preview_scroll_synchronizer.h"

namespace wrenloft {
namespace {

// The content is 1300 high and 300 of it is visible, which leaves 1000 points to scroll. A
// fraction times 1000 is therefore the expected position.
class SynchronizerTest : public ::testing::Test {
 protected:
  SynchronizerTest() {
    queue.manualClock().set(100);
    clip.setBoundsSize({400, 300});
    clip.setDocumentSize({400, 1300});
    // The callback reads the flag each time it is asked, so a test can change the answer between
    // two steps.
    sync.setScrollTarget(&clip, [this] { return userIsScrolling; });
  }

  void request(double progress) {
    sync.request(progress, [this](const std::string& line) { lines.push_back(line); });
  }
  int applied() const {
    int count = 0;
    for (const auto& line : lines) count += line.starts_with("preview applied") ? 1 : 0;
    return count;
  }
  // The flag is up just while the origin changes. The synchronizer has to ask during the change
  // itself, as a later look would find it down again.
  void writerScrollsTo(double y) {
    userIsScrolling = true;
    clip.setBoundsOrigin({0, y});
    userIsScrolling = false;
  }

  // The synchronizer comes after the queue and the clip view it works with, so it is destroyed
  // before them.
  platform::ManualQueue queue;
  platform::ClipView clip;
  PreviewScrollSynchronizer sync{queue, queue.manualClock()};
  bool userIsScrolling = false;
  std::vector<std::string> lines;
};

TEST_F(SynchronizerTest, FractionsOutsideTheRangeGoToTheEnds) {
  request(1.3);
  queue.runOneTurn();
  EXPECT_EQ(clip.bounds().y(), 1000);
  EXPECT_EQ(lines.back(),
            "preview applied scroll fraction=1.00000 targetY=1000.0 actualY=1000.0 beforeY=0.0 maxY=1000.0 "
            "note=preview-only");
  request(-0.2);
  queue.runOneTurn();
  EXPECT_EQ(clip.bounds().y(), 0);
}

TEST_F(SynchronizerTest, ShortContentAndSmallMovesNeverScroll) {
  // The content is as high as the view, so there is nowhere to scroll. A whole second passes to
  // cover the follow-ups as well.
  clip.setDocumentSize({400, 300});
  request(0.5);
  queue.advance(1);
  EXPECT_EQ(applied(), 0);

  clip.setDocumentSize({400, 1300});
  // The target is 500, and a move needs a distance of more than one point.
  clip.setBoundsOrigin({0, 499});
  request(0.5);  // 1.0 point away: stays
  queue.runOneTurn();
  EXPECT_EQ(clip.bounds().y(), 499);
  clip.setBoundsOrigin({0, 498.5});
  request(0.5);  // 1.5 points away: moves
  queue.runOneTurn();
  EXPECT_EQ(clip.bounds().y(), 500);
}

TEST_F(SynchronizerTest, WritersOwnScrollHoldsRequestsForAWhile) {
  request(0.2);
  queue.runOneTurn();  // observes the clip view from the first apply on
  // Lets the follow-ups of the first request run out, so the scroll below cannot be taken for
  // their echo.
  queue.advance(1);
  writerScrollsTo(700);
  lines.clear();
  request(0.1);
  queue.advance(0.5);
  EXPECT_EQ(clip.bounds().y(), 700);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_EQ(line, "preview ignored update because user is scrolling preview fraction=0.10000");
  // By now 0.7 seconds have passed since the writer's scroll. The hold is over, and a new request
  // moves the view to 0.1 * 1000.
  queue.advance(0.2);
  request(0.1);
  queue.runOneTurn();
  EXPECT_EQ(clip.bounds().y(), 100);
}

TEST_F(SynchronizerTest, OwnScrollsAndTheirEchoAreNotTheWriters) {
  request(0.2);
  userIsScrolling = true;  // even with the writer's event current, the echo is ignored
  queue.runOneTurn();
  queue.advance(0.05);
  // This move comes 0.05 seconds after the synchronizer's own scroll and still counts as its echo,
  // although the flag says that the user is scrolling.
  clip.setBoundsOrigin({0, 250});
  for (const auto& line : lines) EXPECT_FALSE(line.starts_with("preview user scroll")) << line;
  queue.advance(0.3);  // past the follow-up applies and their echo
  clip.setBoundsOrigin({0, 260});
  EXPECT_EQ(lines.back(), "preview user scroll observed visibleY=260.0 maxY=1000.0");
}

TEST_F(SynchronizerTest, NewerRequestsAndDismantlingVoidPendingApplies) {
  request(0.9);
  request(0.3);
  queue.advance(1);
  EXPECT_EQ(clip.bounds().y(), 300);
  // The first request never ran. The follow-ups of the second found the view already in place and
  // logged no further apply.
  EXPECT_EQ(applied(), 1);

  request(0.6);
  queue.runOneTurn();
  // Moves the view off its target so that a follow-up still pending would visibly pull it back to
  // 600. After dismantle() none may.
  clip.setBoundsOrigin({0, 0});
  sync.dismantle();
  queue.advance(1);
  EXPECT_EQ(clip.bounds().y(), 0);
}

TEST(PreviewUserScrollingTest, KeyPressCountsOnlyWithFocusInsideThePreview) {
  testing::previewTestApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // These widgets need no delete: adding them to the layout makes the window their parent, and the
  // window frees them.
  auto* editor = new QLineEdit;
  auto* preview = new QWidget;
  auto* insidePreview = new QLineEdit(preview);
  preview->setMinimumSize(100, 100);
  layout->addWidget(editor);
  layout->addWidget(preview);
  window.resize(300, 300);
  window.show();
  // Positions the children right away, so that the point mapped to the screen below really lies
  // inside the preview.
  layout->activate();
  window.activateWindow();
  QWidget other;
  other.show();

  // A key press carries no useful position, so the focus decides. The window is the same in both
  // checks.
  const platform::InputEventRecord key{platform::InputEventKind::keyDown, &window, {}};
  insidePreview->setFocus();
  EXPECT_TRUE(platform::isUserScrollingIn(key, preview));
  editor->setFocus();
  EXPECT_FALSE(platform::isUserScrollingIn(key, preview));

  const QPointF inside = preview->mapToGlobal(QPointF(50, 50));
  EXPECT_TRUE(platform::isUserScrollingIn(platform::InputEventRecord{platform::InputEventKind::scrollWheel, &window, inside}, preview));
  // The point is the same as for the wheel event, but the event belongs to another window, so it
  // does not count as scrolling in the preview.
  EXPECT_FALSE(platform::isUserScrollingIn(platform::InputEventRecord{platform::InputEventKind::leftMouseDown, &other, inside}, preview));
  EXPECT_FALSE(platform::isUserScrollingIn(std::nullopt, preview));
}

}  // namespace
}  // namespace wrenloft
